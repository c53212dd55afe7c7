// The slot pay zone: paying down to zero, the purchase notice and the label.
#include "rooms/SlotPayZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::Room::SlotPayZone;

class SlotPayZoneTest : public testing_support::ItemWorld {
  protected:
    SlotPayZoneTest() {
        // The shipped pay zone: its floating label on a world-space canvas.
        auto t = E().Scenes().LoadTemplate("PayZone");
        EXPECT_TRUE(t) << (t ? "" : t.Error().ToString());
        engine::GameObject* o = engine::Instantiate(t.Value());
        zone = o->GetComponent<SlotPayZone>();
        label = o->GetComponentInChildren<engine::Text>();
        zone->SlotPurchasedEvent.Subscribe(this, [this] {
            ++purchases;
            labelAtNotice.push_back(label->GetText());
        });
    }

    SlotPayZone* zone = nullptr;
    engine::Text* label = nullptr;
    int purchases = 0;
    std::vector<std::string> labelAtNotice;
};

TEST_F(SlotPayZoneTest, PriceTwentyFivePaidTwentyFourThenTwentyFiveCoins) {
    zone->Init(25);
    EXPECT_TRUE(zone->GetComponent<engine::SphereCollider>()->IsTrigger());
    EXPECT_EQ(label->GetText(), "25$");
    for (int i = 0; i < 24; ++i) zone->TryAddMoney(1);
    EXPECT_EQ(zone->Cost(), 1);
    EXPECT_EQ(label->GetText(), "1$");
    EXPECT_EQ(purchases, 0);

    zone->TryAddMoney(1);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(zone->Cost(), 0);
    EXPECT_EQ(label->GetText(), "0$");
    ASSERT_EQ(labelAtNotice.size(), 1u);
    EXPECT_EQ(labelAtNotice[0], "1$") << "the label is refreshed after the notice";

    // A bought zone stays bought: later payments announce nothing.
    zone->TryAddMoney(1);
    zone->TryAddMoney(0);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(zone->Cost(), 0);
}

TEST_F(SlotPayZoneTest, CostNeverGoesBelowZeroAndNothingPaidOnlyRefreshesTheLabel) {
    struct Case {
        int price;
        std::vector<int> payments;
        int cost, purchases;
        const char* text;
    } cases[] = {
        {3, {2, 3}, 0, 1, "0$"},  // more than is missing
        {4, {0}, 4, 0, "4$"},     // the player has no money left
        {0, {0, 1}, 0, 0, "0$"},  // a free zone can never be bought
        {-5, {}, 0, 0, "0$"},     // a negative price counts as 0
    };
    for (const Case& c : cases) {
        purchases = 0;
        zone->Init(c.price);
        label->SetText("stale");
        for (int pay : c.payments) zone->TryAddMoney(pay);
        if (c.payments.empty()) zone->Init(c.price);
        EXPECT_EQ(zone->Cost(), c.cost) << "price " << c.price;
        EXPECT_EQ(purchases, c.purchases) << "price " << c.price;
        EXPECT_EQ(label->GetText(), c.text) << "price " << c.price;
    }
}

}  // namespace
