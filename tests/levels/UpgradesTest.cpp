// The player's upgrades at a level's upgrade station: each adds its step up to its maximum at rising
// prices, the levels bought are saved under keys of their own and applied in the next level after a
// restart, a broken saved level is kept under its corrupt key while the others read on, and the tutorial
// applies none.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/player/PlayerController.h"
#include "characters/player/PlayerStats.h"
#include "data/PlayerUpgrades.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "frame/GameProcess.h"
#include "rooms/SlotPayZone.h"
#include "rooms/UpgradeStation.h"
#include "settings/GameSettings.h"
#include "support/GameFixture.h"

namespace {

using LevelEnvironment::Room::UpgradeStation;
using Services::Data::Player::UpgradeKind;

class UpgradesTest : public testing_support::GameFixture {
  protected:
    // Looked up anew on each call, because entering a level or restarting the engine makes another
    // player. Don't hold the reference across LeaveLevel(), Quit() or StartEngine().
    Gameplay::Characters::Player::PlayerController& Player() {
        return *E().FindObject("Player")->GetComponent<Gameplay::Characters::Player::PlayerController>();
    }
    UpgradeStation& Station() { return *E().FindObjectOfType<UpgradeStation>(); }
    const Services::Data::GameSettings::UpgradeSettings& Settings() {
        return Services::Data::GameSettings::GameSettings::Instance()->GameProcessConfig().UpgradeSettings();
    }
    // Pays the full current cost in one go, which completes one purchase. The cost is read at the
    // time of the call, so calling it twice buys two levels, the second at the second price.
    void Buy(UpgradeKind kind) {
        auto* zone = Station().Zone(kind);
        zone->TryAddMoney(zone->Cost());
    }
    // What each upgrade changes, as the game reads it.
    float Stat(UpgradeKind kind) {
        // Capacities are read from the player's stats and speed from the controller. The
        // whole-number capacity is cast to float so one comparison serves the three kinds. SPEED
        // breaks out to the return below, which also gives the function a value after the switch.
        switch (kind) {
            case UpgradeKind::CHILDREN_CAPACITY:
                return static_cast<float>(Player().Stats()->MaxChildrenCapacity());
            case UpgradeKind::HAND_CAPACITY:
                return Player().Stats()->MaxHandCapacity();
            case UpgradeKind::SPEED:
                break;
        }
        return Player().WalkingSpeed();
    }
    // Both capacities grow by one a level; the speed step is taken from the settings.
    float Step(UpgradeKind kind) { return kind == UpgradeKind::SPEED ? Settings().SpeedStep() : 1.0f; }
    const Services::Data::GameSettings::UpgradeTrack& Track(UpgradeKind kind) {
        return kind == UpgradeKind::CHILDREN_CAPACITY ? Settings().ChildrenCapacity()
               : kind == UpgradeKind::HAND_CAPACITY   ? Settings().HandCapacity()
                                                      : Settings().Speed();
    }
    Gameplay::GameProcess* Process() { return E().FindObjectOfType<Gameplay::GameProcess>(); }
    // The named text must exist in the level: nothing here checks for null.
    std::string Sign(const char* name) {
        return E().FindObject(name)->GetComponent<engine::Text>()->GetText();
    }
};

// Buys each track from level 0 to its maximum in one level, checking price, effect and sign as it
// goes.
TEST_F(UpgradesTest, EachUpgradeAddsItsStepUpToItsMaximumAtRisingPrices) {
    MakeSingletons();
    Enter("Level1");
    const struct {
        UpgradeKind kind;
        const char* sign;
    } cases[] = {{UpgradeKind::CHILDREN_CAPACITY, "ChildrenSign"},
                 {UpgradeKind::HAND_CAPACITY, "HandSign"},
                 {UpgradeKind::SPEED, "SpeedSign"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        const auto& track = Track(c.kind);
        ASSERT_GT(track.MaxLevel(), 0) << "the shipped station sells it";
        // Measured before the first purchase, so the expectations below are relative and don't
        // depend on the configured starting stats.
        const float base = Stat(c.kind);
        // Starting from 0 also requires the first price to be above zero.
        int lastPrice = 0;
        for (int level = 0; level < track.MaxLevel(); ++level) {
            auto* zone = Station().Zone(c.kind);
            ASSERT_TRUE(zone->GetGameObject().ActiveSelf());
            // PriceAt takes the level already owned: PriceAt(0) is the price of the first
            // purchase, PriceAt(1) of the second.
            EXPECT_EQ(zone->Cost(), track.PriceAt(level));
            EXPECT_GT(zone->Cost(), lastPrice) << "each level costs more than the one before";
            lastPrice = zone->Cost();
            Buy(c.kind);
            // Compared with the base, not with the previous value, so a step applied twice or lost
            // shows up. After the purchase at level 2, three are owned and the stat must be base
            // plus three steps.
            EXPECT_FLOAT_EQ(Stat(c.kind), base + Step(c.kind) * static_cast<float>(level + 1));
        }
        // The sold-out zone is switched off, not removed, so Zone() can still return it here.
        EXPECT_FALSE(Station().Zone(c.kind)->GetGameObject().ActiveSelf()) << "nothing more for sale";
        EXPECT_NE(Sign(c.sign).find("MAX"), std::string::npos) << Sign(c.sign);
        EXPECT_EQ(Process()->Upgrades().Level(c.kind), track.MaxLevel());
    }
}

// Buys in Level1, closes the engine, starts another on the saved store and checks the stats in
// Level2.
TEST_F(UpgradesTest, BoughtLevelsAreSavedUnderTheirKeysAndCarryOverToTheNextLevelAfterARestart) {
    MakeSingletons();
    Enter("Level1");
    // Taken before buying, as the reference for Level2. This relies on the player having the same
    // starting stats in both levels.
    const float children = Stat(UpgradeKind::CHILDREN_CAPACITY), hand = Stat(UpgradeKind::HAND_CAPACITY),
                speed = Stat(UpgradeKind::SPEED);
    // One, two and no purchases: the different counts would reveal levels saved under each other's
    // keys.
    Buy(UpgradeKind::CHILDREN_CAPACITY);
    Buy(UpgradeKind::SPEED);
    Buy(UpgradeKind::SPEED);
    E().Quit();  // the window closes: the level's teardown saves
    EXPECT_EQ(Committed("UpgradeChildren"), "1");
    EXPECT_EQ(Committed("UpgradeSpeed"), "2");
    EXPECT_EQ(Committed("UpgradeHand"), std::nullopt) << "a track never bought keeps no key";

    // The restart drops what was held in memory, so what Level2 shows can only come from the
    // store. Singletons and level have to be made again, in this order.
    StartEngine();
    MakeSingletons();
    Enter("Level2");
    EXPECT_FLOAT_EQ(Stat(UpgradeKind::CHILDREN_CAPACITY), children + 1.0f);
    EXPECT_FLOAT_EQ(Stat(UpgradeKind::HAND_CAPACITY), hand);
    EXPECT_FLOAT_EQ(Stat(UpgradeKind::SPEED), speed + 2.0f * Settings().SpeedStep());
    // Two speed levels are owned, so the station goes on with the third price instead of starting
    // over.
    EXPECT_EQ(Station().Zone(UpgradeKind::SPEED)->Cost(), Settings().Speed().PriceAt(2));
}

// Breaks the hand capacity in three ways while the other two tracks hold usable numbers, to show
// that one bad value neither stops the loading nor spoils its neighbours.
TEST_F(UpgradesTest, ABrokenSavedLevelIsKeptUnderItsCorruptKeyWhileTheOthersReadOn) {
    const struct {
        const char* name;
        std::function<void(engine::PreferenceStore&)> write;
        // Text even for the float and the negative number: the corrupt key is read back as a
        // string whatever type was saved.
        std::string kept;
    } cases[] = {{"text", [](auto& s) { s.SetString("UpgradeHand", "lots"); }, "lots"},
                 {"float", [](auto& s) { s.SetFloat("UpgradeHand", 1.5f); }, "1.5"},
                 {"negative", [](auto& s) { s.SetInt("UpgradeHand", -2); }, "-2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A store file for each case, so a corrupt key left by one can't satisfy the check of the
        // next.
        StartEngine(std::string(c.name) + ".sqlite");
        c.write(Store());
        Store().SetInt("UpgradeChildren", 1);
        Store().SetInt("UpgradeSpeed", 99);  // above the maximum: read as the maximum
        Store().Save();
        MakeSingletons();
        Enter("Level1");
        // Checked before the level is left: the broken value is moved aside while loading, not
        // first at the save.
        EXPECT_EQ(Store().GetString("UpgradeHandCorrupt"), c.kept);
        EXPECT_EQ(Process()->Upgrades().Level(UpgradeKind::HAND_CAPACITY), 0);
        EXPECT_EQ(Process()->Upgrades().Level(UpgradeKind::CHILDREN_CAPACITY), 1);
        EXPECT_EQ(Process()->Upgrades().Level(UpgradeKind::SPEED), Settings().Speed().MaxLevel());
        LeaveLevel();
        EXPECT_EQ(Committed("UpgradeHandCorrupt"), c.kept) << "the broken text survives the save";
        // The key was present when the level started, so the teardown writes the level in use, 0.
        // This differs from a track that was never bought or saved, which has no key.
        EXPECT_EQ(Committed("UpgradeHand"), "0");
    }
}

// Saves levels that would change the stats in a normal level, then expects the tutorial's player
// to match the configuration exactly.
TEST_F(UpgradesTest, TheTutorialAppliesNone) {
    Store().SetInt("UpgradeChildren", 2);
    Store().SetInt("UpgradeSpeed", 2);
    Store().Save();
    MakeSingletons();
    Enter("GameTutorial");
    // The plain configured values, with no upgrade step added, are what the player must show here.
    const auto& stats =
        Services::Data::GameSettings::GameSettings::Instance()->GameProcessConfig().PlayerSettings();
    EXPECT_EQ(Player().Stats()->MaxChildrenCapacity(), stats.StatsSettings().MaxChildrenCapacity());
    EXPECT_FLOAT_EQ(Player().WalkingSpeed(), stats.MovingSettings().Speed());
    // There is no station in the tutorial either, so upgrades can't be bought there.
    EXPECT_EQ(E().FindObjectOfType<UpgradeStation>(), nullptr);
}

}  // namespace
