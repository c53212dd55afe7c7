// The three levels: each loads with a floor of its own (rooms, lobby and hall placed differently, more
// beds and baths later) and plays with the economy its level settings give (prices, reception size,
// spawn pace); a broken level setting is an error naming where; the levels come round again at prices
// raised by the round factor, and the HUD shows the round.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "frame/GameProcess.h"
#include "lobby/ChildrenReceptionArea.h"
#include "rooms/InteractionRoom.h"
#include "scenes/SceneDataManager.h"
#include "scenes/ScenesDataConfig.h"
#include "support/GameFixture.h"

namespace {

using LevelEnvironment::Room::VisitRoomType;

// Parses the shipped scene configuration afresh on each call. A file that can't be opened makes
// the parse throw, which fails the calling test there.
nlohmann::json ShippedLevels() {
    std::ifstream in(std::string(KG_ASSET_DIR) + "/config/ScenesDataConfig.json");
    return nlohmann::json::parse(in);
}

class LevelLayoutsTest : public testing_support::GameFixture {
  protected:
    Gameplay::GameProcess& Process() { return *E().FindObjectOfType<Gameplay::GameProcess>(); }
    // An absent label gives an empty string, so a comparison fails with a readable difference
    // instead of following a null pointer.
    std::string LevelText() {
        engine::GameObject* text = E().FindObject("LevelText");
        return text ? text->GetComponent<engine::Text>()->GetText() : "";
    }
};

// Works in two passes: the first loop enters the levels in turn, checks each one's economy and
// notes its floor; the comparisons after it need the notes of several levels at once, and only one
// level is loaded at a time.
TEST_F(LevelLayoutsTest, EachLevelHasItsOwnFloorAndTheEconomyOfItsSettings) {
    MakeSingletons();
    const nlohmann::json levels = ShippedLevels();
    // Expected prices and desk sizes come from the raw JSON, not from the settings objects of the
    // game, so a mistake in reading the configuration can't hide on both sides of a comparison.
    const nlohmann::json config =
        nlohmann::json::parse(std::ifstream(std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json"));
    // Holds copies of positions and slot counts rather than room pointers, because it is read
    // after the levels it describes have been left.
    struct Seen {
        std::map<VisitRoomType, glm::vec3> rooms;
        glm::vec3 reception{0.0f};
        std::map<VisitRoomType, size_t> slots;
    };
    std::vector<Seen> seen;
    for (size_t i = 0; i < 3; ++i) {
        const std::string name = levels["_scenes"][i]["_sceneName"];
        SCOPED_TRACE(name);
        Enter(name);
        Seen s;
        for (auto* room : Process().Rooms()) {
            // Keyed by room type, so two levels can be compared room by room whatever order
            // Rooms() lists them in.
            s.rooms[room->RoomType()] = room->GetTransform().Position();
            s.slots[room->RoomType()] = room->InteractionSlots().size();
        }
        auto* reception = E().FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReceptionArea>();
        s.reception = reception->GetTransform().Position();
        seen.push_back(s);

        // The economy: the level's records where it gives them, else the configuration's.
        const nlohmann::json& settings = levels["_scenes"][i]["_levelSettings"];
        // The fallback is for the whole record, not field by field: a level that gives
        // _slotPriceSettings replaces the configuration's record entirely, and one without it uses
        // the configuration's as it stands.
        const nlohmann::json prices =
            settings.value("_slotPriceSettings", config["GameProcessConfig"]["_slotPriceSettings"]);
        const nlohmann::json desk =
            settings.value("_receptionSettings", config["GameProcessConfig"]["_receptionSettings"]);
        EXPECT_EQ(Process().Economy().prices.MinSlotPrice(), prices["_minSlotPrice"].get<int>());
        EXPECT_EQ(reception->ChildrenReceiveCapacity(), desk["_maxChildrenCount"].get<int>());
        EXPECT_FLOAT_EQ(Process().Economy().reception.NextRequestTime(),
                        desk["_nextRequestTime"].get<float>());
        // Slot 1 of every room is for sale at the level's minimum price.
        for (auto* room : Process().Rooms())
            EXPECT_EQ(room->GetRoomData()[1].Price, prices["_minSlotPrice"].get<int>());
        // The saved round counts from 0 and the label from 1, so a store with no completed round
        // reads "Round 1".
        EXPECT_EQ(LevelText(), "Round 1");
        LeaveLevel();
        // Each level as a new kindergarten (as a completion leaves it), not with the last one's rooms.
        Store().DeleteKey("RoomData");
        // The keys are deleted after LeaveLevel(), since a level's teardown saves; deleted before
        // it, they could be written again.
        Store().DeleteKey("SaveRoomDataExist");
        MakeSingletons();
    }
    // Compares each pair once: with three levels that is 0-1, 0-2 and 1-2.
    for (size_t a = 0; a < seen.size(); ++a)
        for (size_t b = a + 1; b < seen.size(); ++b) {
            // The distance is between positions in each level's own coordinates. More than 5 m
            // means the lobby was really placed elsewhere, not nudged.
            EXPECT_GT(glm::length(seen[a].reception - seen[b].reception), 5.0f) << "the lobby elsewhere";
            for (auto type : {VisitRoomType::BATHROOM, VisitRoomType::BEDROOM})
                EXPECT_GT(glm::length(seen[a].rooms[type] - seen[b].rooms[type]), 5.0f)
                    << "rooms placed differently";
        }
    // Beds are compared between the first and second level, baths between the second and third;
    // the other steps are left open, so a layout may keep those counts equal.
    EXPECT_LT(seen[0].slots[VisitRoomType::BEDROOM], seen[1].slots[VisitRoomType::BEDROOM])
        << "more beds later";
    EXPECT_LT(seen[1].slots[VisitRoomType::BATHROOM], seen[2].slots[VisitRoomType::BATHROOM])
        << "more baths later";
    // Later levels cost more and bring more families, sooner.
    auto unit = [&](size_t i) {
        // Applies the same whole-record fallback as the loop above, so a level without prices of
        // its own counts with the configuration's.
        const auto& s = levels["_scenes"][i]["_levelSettings"];
        return s
            .value("_slotPriceSettings", config["GameProcessConfig"]["_slotPriceSettings"])["_minSlotPrice"]
            .get<int>();
    };
    EXPECT_LT(unit(0), unit(1));
    EXPECT_LT(unit(1), unit(2));
}

// Feeds small documents straight to the parser, with no engine or level. Each case breaks one
// value, and the error's path must be the JSON pointer to exactly that value.
TEST_F(LevelLayoutsTest, ABrokenLevelSettingIsAnErrorNamingItsPlace) {
    const struct {
        const char* name;
        nlohmann::json settings;
        const char* where;
    } cases[] = {
        {"negative price",
         {{"_slotPriceSettings", {{"_minSlotPrice", -1}, {"_slotPriceMultiplier", 1}}}},
         "/_scenes/0/_levelSettings/_slotPriceSettings/_minSlotPrice"},
        {"no families",
         {{"_receptionSettings", {{"_maxChildrenCount", 0}}}},
         "/_scenes/0/_levelSettings/_receptionSettings/_maxChildrenCount"},
        {"pace of text",
         {{"_receptionSettings", {{"_nextRequestTime", "soon"}}}},
         "/_scenes/0/_levelSettings/_receptionSettings/_nextRequestTime"},
        {"unknown field", {{"_prices", 3}}, "/_scenes/0/_levelSettings/_prices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The brace depth matters: a list of string-led pairs becomes a JSON object, and the extra
        // pair of braces around it makes _scenes an array of one scene. That is why the expected
        // paths contain /_scenes/0.
        const nlohmann::json document = {
            {"_scenes", {{{"_sceneName", "Level1"}, {"_levelSettings", c.settings}}}}};
        const auto loaded =
            Services::Data::Scene::ParseScenesDataConfig(document, "config/ScenesDataConfig.json");
        // Has to be an ASSERT: the next line reads Error(), which has meaning only when loading
        // failed.
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.Error().path, c.where) << loaded.Error().ToString();
    }
    const nlohmann::json low = {{"_scenes", {{{"_sceneName", "Level1"}}}}, {"_roundPriceFactor", 0.5}};
    EXPECT_FALSE(Services::Data::Scene::ParseScenesDataConfig(low, "config/ScenesDataConfig.json"))
        << "a round never makes prices fall";
}

// Plays Level1 in the second round and then in the first, and checks that the two minimum prices
// differ by exactly the shipped factor.
TEST_F(LevelLayoutsTest, AfterTheLastLevelTheRoundGoesUpAndPricesRiseByTheFactor) {
    const double factor = ShippedLevels()["_roundPriceFactor"].get<double>();
    // With a factor of 1 the price comparison at the end would hold even if the round were
    // ignored, so the shipped value must be above it.
    ASSERT_GT(factor, 1.0);
    MakeSingletons();
    // Despite its name the key holds an index. 2 is the last of three levels, so asking for the
    // next one wraps to index 0, Level1.
    Store().SetInt("NextSceneName", 2);
    EXPECT_EQ(SceneDataManager::Instance()->GetNextScene(), "Level1");
    // The default of -1 tells a key that was never written from a round of 0.
    EXPECT_EQ(Store().GetInt("LevelRound", -1), 1) << "wrapping past the last level starts round 2";

    Enter("Level1");
    // This is the raised price, read in round index 1. It is kept in a local because the process
    // it came from goes with the level.
    const int unit = Process().Economy().prices.MinSlotPrice();
    EXPECT_EQ(Process().Economy().round, 1);
    EXPECT_EQ(LevelText(), "Round 2");
    LeaveLevel();
    Store().DeleteKey("RoomData");
    Store().DeleteKey("SaveRoomDataExist");
    // Back to the first round, so the next Enter() gives the unraised price of the same level.
    Store().SetInt("LevelRound", 0);
    MakeSingletons();
    Enter("Level1");
    // The process now holds the base price, and the earlier one must be base times factor,
    // rounded. With a base of 15 and a factor of 1.5, 22.5 rounds to 23, where a bare cast would
    // cut it to 22.
    EXPECT_EQ(unit, static_cast<int>(std::round(Process().Economy().prices.MinSlotPrice() * factor)));
}

}  // namespace
