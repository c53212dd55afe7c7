// End to end on the real first level, the player steered only through the gamepad's injected left stick:
// it walks to the cash box, collects the coins parents paid into it, walks back into the hall and buys
// a slot at a pay zone with them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "characters/player/PlayerController.h"
#include "engine/InputSystem.h"
#include "engine/ObjectTemplate.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "frame/GameProcess.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "rooms/CashBox.h"
#include "rooms/SlotPayZone.h"
#include "support/GameFixture.h"

namespace {

using engine::InputSystem;
using Gameplay::Characters::Player::PlayerController;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::SlotPayZone;

class LevelHandsTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeSingletons();
        Enter("Level1");
        player = E().FindObject("Player")->GetComponent<PlayerController>();
        ASSERT_TRUE(player && player->IsInitialized());
        process = E().FindObject("Game")->GetComponent<Gameplay::GameProcess>();
        box = E().FindObject("CashBox")->GetComponent<CashBox>();
        ASSERT_TRUE(process && process->GetMoneyFactory() && box);
    }
    glm::vec3 At() const { return player->GetTransform().Position(); }
    // Pushes the stick toward each point in turn until the player stands within 0.4 of it; false when a
    // point is not reached within `seconds` of game time.
    bool WalkThrough(const std::vector<glm::vec2>& points, double seconds = 20.0) {
        for (const glm::vec2& p : points) {
            int frames = static_cast<int>(seconds * 60);
            for (;; --frames) {
                const glm::vec2 d = p - glm::vec2(At().x, At().z);
                if (glm::length(d) < 0.4f) break;
                if (frames == 0) {
                    ADD_FAILURE() << "not at (" << p.x << ", " << p.y << "), stuck at (" << At().x << ", "
                                  << At().z << ")";
                    InputSystem::QueueLeftStick({0.0f, 0.0f});
                    return false;
                }
                InputSystem::QueueLeftStick(glm::normalize(d));
                E().StepFrame();
            }
        }
        InputSystem::QueueLeftStick({0.0f, 0.0f});
        E().StepFrame();
        return true;
    }
    int ShownBalance() const {
        const auto* shown =
            Services::Events::EventBus<Services::Events::PlayerUpdateBalanceEvent>::CurrentInfoState();
        return shown ? shown->Sum : -1;
    }

    PlayerController* player = nullptr;
    Gameplay::GameProcess* process = nullptr;
    CashBox* box = nullptr;
};

TEST_F(LevelHandsTest, ThePlayerCollectsCoinsAtTheCashBoxAndBuysASlotWithThem) {
    ASSERT_EQ(player->GetBalance(), 20);
    EXPECT_EQ(ShownBalance(), 20) << "the loaded balance is shown at once";

    // Parents have paid ten coins into the box (as the return area does), and a slot in the hall costs
    // more than the player holds.
    auto& factory = *process->GetMoneyFactory();
    box->Init(factory);
    for (int i = 0; i < 10; ++i) {
        auto* coin = factory.Get();
        coin->SetPosition(box->MoneyOrigin().Position() + glm::vec3(0, 2, 0), 0.0f, nullptr);
        box->ReceiveMoney(*coin, 0.0f);
    }
    auto zoneTemplate = Scenes().LoadTemplate("PayZone");
    ASSERT_TRUE(zoneTemplate) << zoneTemplate.Error().ToString();
    engine::GameObject* zoneObject =
        engine::Instantiate(zoneTemplate.Value(), {-8.0f, 0.0f, 9.0f}, {1, 0, 0, 0});
    auto* zone = zoneObject->GetComponent<SlotPayZone>();
    zone->Init(25);
    int purchased = 0;
    zone->SlotPurchasedEvent.Subscribe(this, [&purchased] { ++purchased; });
    E().StepSeconds(0.5);
    ASSERT_EQ(box->MoneyAmount(), 10);

    // Down the corridor into the lobby and east beside the cash box: standing there empties it.
    ASSERT_TRUE(WalkThrough({{0.0f, -13.0f}, {11.0f, -13.0f}}));
    E().StepSeconds(1.0);
    EXPECT_EQ(box->MoneyAmount(), 0);
    EXPECT_EQ(player->GetBalance(), 30);
    EXPECT_EQ(ShownBalance(), 30);
    EXPECT_EQ(zone->Cost(), 25) << "nothing paid on the way";

    // Back into the hall and onto the pay zone: one coin per payment delay until the slot is bought.
    ASSERT_TRUE(WalkThrough({{0.0f, -13.0f}, {0.0f, 9.0f}, {-8.0f, 9.0f}}));
    E().StepSeconds(4.0);
    EXPECT_EQ(zone->Cost(), 0);
    EXPECT_EQ(purchased, 1);
    EXPECT_EQ(player->GetBalance(), 5);
    EXPECT_EQ(ShownBalance(), 5);
    zone->SlotPurchasedEvent.Unsubscribe(this);

    LeaveLevel();
    EXPECT_EQ(Committed("PlayerBank"), "5") << "what is left is saved with the level";
}

}  // namespace
