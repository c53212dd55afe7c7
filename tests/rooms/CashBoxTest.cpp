// The cash box: grid places, counting on landing, coins beyond the grid, taking, and the emptied notice.
#include "rooms/CashBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Collider.h"
#include "engine/MathUtil.h"
#include "engine/Transform.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::GameItems::Money::MoneyFactory;
using LevelEnvironment::GameItems::Money::MoneyItem;
using LevelEnvironment::Room::CashBox;

constexpr double LANDING = 0.4;  // seconds after which a received coin has surely been counted

class CashBoxTest : public testing_support::ItemWorld {
  protected:
    CashBoxTest() {
        // Turned and moved, so the places must follow the box's own axes.
        boxObject.GetTransform().SetPositionAndRotation(
            {10.0f, 0.5f, -4.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        // The collider goes on before the CashBox, and the grid test expects to find it turned
        // into a trigger.
        boxObject.AddComponent<engine::BoxCollider>(glm::vec3(3.0f, 1.0f, 4.0f));
        box = &boxObject.AddComponent<CashBox>();
        box->Init(factory);
        box->BalanceZeroEvent.Subscribe(this, [this] { ++zeroEvents; });
    }
    // The callback captures this fixture, so it is detached before zeroEvents goes away.
    ~CashBoxTest() override { box->BalanceZeroEvent.Unsubscribe(this); }

    // A coin thrown from `from`, as a paying parent does.
    MoneyItem* Throw(const glm::vec3& from = {0.0f, 1.0f, 0.0f}) {
        // The returned coin is still on its way: the balance rises only once later frames have
        // landed it.
        MoneyItem* coin = factory.Get();
        coin->SetPosition(from, 0.0f, nullptr);
        box->ReceiveMoney(*coin, 0.01f);
        return coin;
    }
    // Throws all the coins within one frame and then waits once, so they fly together and their
    // landing order is left open. Tests that need a known order throw one at a time.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) Throw();
        Seconds(LANDING);
    }
    // Works out a place from the box's axes without asking the box, as a check on PlacePosition.
    // Column, row and layer count from 0, and rows grow backwards, against Forward.
    glm::vec3 Place(int column, int row, int layer) const {
        const engine::Transform& t = boxObject.GetTransform();
        return t.Position() + t.Right() * (column * 0.86f) - t.Forward() * (row * 0.6f) +
               t.Up() * (layer * 0.3f);
    }

    // Members are built in declaration order: the factory needs the transform of process, and the
    // constructor body needs the factory and boxObject.
    engine::GameObject& process = Make("process");
    MoneyFactory factory{Template("Coin"), process.GetTransform()};
    engine::GameObject& boxObject = Make("cash box");
    CashBox* box = nullptr;
    int zeroEvents = 0;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << what;
}

// Three columns by six rows make 18 coins a layer, and five layers make 90. Coin 19 has index 18
// and so opens layer 1; coin 90 has index 89 = 4 x 18 + 5 x 3 + 2, which is layer 4, row 5, column
// 2.
TEST_F(CashBoxTest, CoinsLandLayerByLayerRowByRowColumnByColumn) {
    ASSERT_EQ(box->MaxViewCapacity(), 90);
    EXPECT_TRUE(boxObject.GetComponent<engine::BoxCollider>()->IsTrigger());
    struct Case {
        int coin;  // 1-based
        int column, row, layer;
        const char* what;
    } cases[] = {
        {1, 0, 0, 0, "1st at the origin"},
        {3, 2, 0, 0, "3rd two columns right (1.72)"},
        {4, 0, 1, 0, "4th one row behind (0.6)"},
        {19, 0, 0, 1, "19th on the second layer (0.3 up)"},
        {90, 2, 5, 4, "90th at the far corner of the fifth layer"},
    };
    std::vector<MoneyItem*> coins;
    for (int i = 0; i < 90; ++i) {
        coins.push_back(Throw());
        Seconds(LANDING);  // one at a time, so landing order is throwing order
    }
    EXPECT_EQ(box->MoneyAmount(), 90);
    EXPECT_EQ(box->ShownCoinCount(), 90u);
    for (const Case& c : cases) {
        ExpectNear(box->PlacePosition(c.coin - 1), Place(c.column, c.row, c.layer), c.what);
        MoneyItem* coin = coins[static_cast<size_t>(c.coin - 1)];
        ExpectNear(coin->MyPosition(), Place(c.column, c.row, c.layer), c.what);
        EXPECT_TRUE(coin->View()->ActiveSelf()) << c.what;
        EXPECT_EQ(coin->GetTransform().Parent(), &boxObject.GetTransform());
    }
    EXPECT_NEAR(glm::distance(Place(2, 0, 0), Place(0, 0, 0)), 1.72f, 1e-4f);
    EXPECT_EQ(zeroEvents, 0) << "receiving never announces an empty box";
}

TEST_F(CashBoxTest, ACoinIsCountedWhenItsTurnAfterLandingEndsNotBefore) {
    MoneyItem* coin = Throw({-3.0f, 1.0f, 2.0f});
    const glm::vec3 target = boxObject.GetTransform().Position();
    int frames = 0;
    // The first coin flies to place 0, which is the box's own position. The limit of 60 frames
    // turns a coin that does not land into a failure instead of an endless loop.
    while (glm::distance(coin->MyPosition(), target) > 1e-5f && frames < 60) {
        Frames(1);
        ++frames;
        // Asked again after the step, because the frame that lands the coin is checked separately
        // below the loop.
        if (glm::distance(coin->MyPosition(), target) > 1e-5f) {
            EXPECT_EQ(box->MoneyAmount(), 0);
        }
    }
    ASSERT_LT(frames, 60);
    EXPECT_EQ(box->MoneyAmount(), 0) << "landed, still turning";
    Frames(1);
    EXPECT_EQ(box->MoneyAmount(), 1);
}

TEST_F(CashBoxTest, CoinsBeyondTheGridAreCountedButGoBackToThePool) {
    Fill(90);
    MoneyItem* extra = Throw();
    Seconds(LANDING);
    EXPECT_EQ(box->MoneyAmount(), 91);
    EXPECT_EQ(box->ShownCoinCount(), 90u);
    EXPECT_FALSE(extra->GetGameObject().ActiveSelf());
    EXPECT_FALSE(extra->View()->ActiveSelf());
    // Pool size less free coins gives the coins in use, so the 91st must have been returned and
    // not merely hidden.
    EXPECT_EQ(factory.GetPool().Size() - factory.GetPool().FreeCount(), 90u)
        << "only the shown coins are out";
}

TEST_F(CashBoxTest, TakingAboveTheGridHandsOutAFreshCoinAboveTheStackAtTheGridPopsTheTop) {
    Fill(108);
    ASSERT_EQ(box->MoneyAmount(), 108);
    // The heights fit the full layers in the balance before the take, at 0.3 each: 108 / 18 = 6
    // gives 1.8, while 107 and 91 both hold 5 full layers and give 1.5.
    struct Case {
        int balance;
        float height;
    } above[] = {{108, 1.8f}, {107, 1.5f}, {91, 1.5f}};
    // Each pass first drains down to its balance and then takes one more, so the balances must be
    // listed in falling order. The last pass goes from 91 to 90, where the grid test below begins.
    for (const Case& c : above) {
        while (box->MoneyAmount() > c.balance) box->GetMoney()->DestroyItem();
        MoneyItem* coin = box->GetMoney();
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->GetTransform().Parent(), &boxObject.GetTransform());
        ExpectNear(coin->GetTransform().LocalPosition(), glm::vec3(0.0f, c.height, 0.0f), "above the stack");
        EXPECT_FALSE(coin->View()->ActiveSelf()) << "the caller shows it";
        EXPECT_EQ(box->ShownCoinCount(), 90u);
        EXPECT_EQ(box->MoneyAmount(), c.balance - 1);
        coin->DestroyItem();
    }
    ASSERT_EQ(box->MoneyAmount(), 90);
    MoneyItem* top = box->GetMoney();
    ExpectNear(top->MyPosition(), box->PlacePosition(89), "taking at 90 pops the 90th coin");
    EXPECT_EQ(box->ShownCoinCount(), 89u);
    EXPECT_EQ(box->MoneyAmount(), 89);
    EXPECT_EQ(zeroEvents, 0);
}

// The notice belongs to the step from one coin to none. Asking an empty box again gives null and
// no second notice, but refilling and emptying it gives a new one.
TEST_F(CashBoxTest, TakingTheLastCoinAnnouncesTheEmptyBoxOnce) {
    Fill(3);
    box->GetMoney();
    box->GetMoney();
    EXPECT_EQ(zeroEvents, 0);
    box->GetMoney();
    EXPECT_EQ(box->MoneyAmount(), 0);
    EXPECT_EQ(zeroEvents, 1);
    EXPECT_EQ(box->GetMoney(), nullptr) << "nothing to take from an empty box";
    EXPECT_EQ(zeroEvents, 1);
    Fill(1);
    box->GetMoney();
    EXPECT_EQ(zeroEvents, 2);
}

TEST_F(CashBoxTest, PaymentArrivingWhileCoinsAreTakenKeepsShownCoinsAtMinOfBalanceAndGrid) {
    struct Case {
        int startBalance;
        // In the second case the first coin has landed by frame 24, so the balance is above 90
        // before the first take at frame 25. The last of the 93 coins goes at frame 25 + 92 x 8 =
        // 761, inside the 900 frames.
        int firstTake, takeEvery;          // frames
    } cases[] = {{5, 0, 2}, {90, 25, 8}};  // the second crosses the grid's edge both ways
    for (const Case& c : cases) {
        while (box->MoneyAmount() > 0) box->GetMoney()->DestroyItem();
        Fill(c.startBalance);
        // Cleared after the drain and the fill, so that a notice from emptying the previous case
        // is not counted.
        zeroEvents = 0;
        // Three coins a quarter of a second apart, while the player takes coins.
        int thrown = 0, taken = 0, maxBalance = 0;
        for (int frame = 0; frame < 900; ++frame) {
            if (thrown < 3 && frame % 15 == 0) {
                Throw();
                ++thrown;
            }
            // The balance is checked first because GetMoney returns null on an empty box.
            if (frame >= c.firstTake && (frame - c.firstTake) % c.takeEvery == 0 && box->MoneyAmount() > 0) {
                box->GetMoney()->DestroyItem();
                ++taken;
            }
            Frames(1);
            maxBalance = std::max(maxBalance, box->MoneyAmount());
            // Checked after every frame, since a landing and a take can fall close together and
            // the shown stack must agree with the balance after each.
            EXPECT_EQ(box->ShownCoinCount(),
                      static_cast<size_t>(std::clamp(box->MoneyAmount(), 0, box->MaxViewCapacity())))
                << "start " << c.startBalance << ", frame " << frame;
        }
        EXPECT_EQ(box->MoneyAmount() + taken, c.startBalance + 3)
            << "each landing adds one, each take removes one";
        EXPECT_EQ(box->MoneyAmount(), 0);
        // More than one notice is right here: in the first case the starting coins run out before
        // the second coin is thrown at frame 15, and the box empties again later.
        EXPECT_GE(zeroEvents, 1);
        if (c.startBalance == 90) {
            EXPECT_GT(maxBalance, 90);
        }
    }
}

}  // namespace

namespace {

// Kept apart from CashBoxTest, whose constructor already builds a box with the default grid.
class CashBoxFieldsTest : public testing_support::ItemWorld {};

TEST_F(CashBoxFieldsTest, SceneFilesSetTheGridAndItsSpacingAndNameWhatIsWrong) {
    auto good = engine::ObjectTemplate::FromJson(
        "SmallBox",
        {{"name", "Box"},
         {"components",
          {{{"type", "BoxCollider"}},
           {{"type", "CashBox"},
            {"fields",
             {{"_capacity", {{"x", 2}, {"y", 2}, {"z", 1}}}, {"_itemOffsetDistance", {1.0, 0.5, 2.0}}}}}}}});
    ASSERT_TRUE(good) << good.Error().ToString();
    auto* box = engine::Instantiate(good.Value())->GetComponent<CashBox>();
    engine::GameObject& process = Make("process");
    MoneyFactory factory(Template("Coin"), process.GetTransform());
    box->Init(factory);
    EXPECT_EQ(box->MaxViewCapacity(), 4);
    // Two columns and one row make two coins a layer, so index 1 is one step of 1.0 along x and
    // index 2 already starts the second layer, 0.5 up. The z spacing of 2.0 has no second row to
    // show in.
    EXPECT_EQ(box->PlacePosition(1), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(box->PlacePosition(2), glm::vec3(0.0f, 0.5f, 0.0f));

    // The numbers are those of the default grid, so it is the form that is refused: _capacity
    // wants named x, y and z, while _itemOffsetDistance above is accepted as a plain list.
    auto bad = engine::ObjectTemplate::FromJson(
        "BadBox",
        {{"name", "Box"}, {"components", {{{"type", "CashBox"}, {"fields", {{"_capacity", {3, 5, 6}}}}}}}});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().path, "/components/0/fields/_capacity");
}

}  // namespace
