// The scene list and the resume point: lookups, the stored index, and what is logged.
#include "scenes/SceneDataManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "support/GameFixture.h"

using json = nlohmann::json;

namespace {

// Builds a scene list document. Only the scene at index 1 has its own tutorial flag set, while the
// test level settings have it set too; a false result therefore shows that a scene's own entry was
// used. For {"Level1", "Level2"} the flags are false and true.
json SceneList(std::vector<std::string> names, bool loadAppStart = false, std::string appStart = "") {
    // Made an array explicitly: with no names it must be written as [], whereas a default json
    // value would be written as null.
    json scenes = json::array();
    for (size_t i = 0; i < names.size(); ++i)
        scenes.push_back({{"_sceneName", names[i]}, {"_levelSettings", {{"_isShowTutorial", i == 1}}}});
    return {{"_isLoadAppStartScene", loadAppStart},
            {"_appStartScene", appStart},
            {"_scenes", scenes},
            {"_testLevelSettings", {{"_isShowTutorial", true}}}};
}

class SceneDataManagerTest : public testing_support::GameFixture {
  protected:
    // Writes the list to a file and creates the singletons from it, together with the usual
    // process configuration. The reference is good only until the engine is started again.
    SceneDataManager& Make(const json& list) {
        MakeSingletons("config/GameProcessConfig.json", WriteFile("scenes.json", list.dump()));
        SceneDataManager* m = SceneDataManager::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Returns nullopt when the key is absent, so that "never stored" and index 0 stay distinct.
    std::optional<int> Stored() {
        if (!Store().HasKey("NextSceneName")) return std::nullopt;
        return Store().GetInt("NextSceneName");
    }
};

}  // namespace

// GetNextScene reads the stored index and names the scene after it, without moving the index on.
// With three scenes, 2 gives (2 + 1) wrapped to 0, so Level1; 7 is read as 0 and gives Level2.
// With nothing stored it returns Level1 itself, not the one after, and stores 0.
TEST_F(SceneDataManagerTest, GetNextSceneFollowsTheStoredIndexAndWrapsAfterTheLastLevel) {
    struct Case {
        std::optional<int> stored;
        const char* next;
        int storedAfter;
        engine::LogLine line;
    };
    const Case cases[] = {
        {0, "Level2", 0, {engine::LogLevel::Info, "Return next Level Level2"}},
        {1, "Level3", 1, {engine::LogLevel::Info, "Return next Level Level3"}},
        {2, "Level1", 2, {engine::LogLevel::Info, "Return next Level Level1"}},
        {std::nullopt,
         "Level1",
         0,
         {engine::LogLevel::Warning, "Scene not found!!! Return is default index:0 name: Level1"}},
        // Outside the list (it was shortened): read as 0, with a warning; the stored value stays until the
        // next save of the resume point.
        {7,
         "Level2",
         7,
         {engine::LogLevel::Warning, "Stored scene index 7 is outside the scene list of 3 scenes"}},
        {-1,
         "Level2",
         -1,
         {engine::LogLevel::Warning, "Stored scene index -1 is outside the scene list of 3 scenes"}},
    };
    // One manager serves all the cases; the index is changed underneath it, so it must be read
    // from the store on each call.
    SceneDataManager& m = Make(SceneList({"Level1", "Level2", "Level3"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        // Clears what the previous case left, which the "none" case depends on.
        Store().DeleteKey("NextSceneName");
        if (c.stored) Store().SetInt("NextSceneName", *c.stored);
        // A new capture for each case limits the count to this one call.
        engine::LogCapture log;
        EXPECT_EQ(m.GetNextScene(), c.next);
        EXPECT_EQ(Stored(), c.storedAfter);
        EXPECT_EQ(log.Count(c.line.level, c.line.text), 1u);
    }
}

TEST_F(SceneDataManagerTest, SaveSceneStoresTheIndexOfAListedSceneOnly) {
    // Level2 is listed twice, at 1 and 3, so its name does not identify a single index.
    SceneDataManager& m = Make(SceneList({"Level1", "Level2", "Level3", "Level2"}));
    engine::LogCapture log;
    m.SaveScene("Level3");
    EXPECT_EQ(Stored(), 2);
    EXPECT_TRUE(log.Contains("[SAVE SCENE]: Level3 index: 2"));

    // Not listed (the tutorial), listed twice, or differing in case: nothing stored, one warning each.
    for (const char* name : {"GameTutorial", "Level2", "level3"}) {
        // Drops the previous name's warning, so the count of one applies to this name alone.
        log.Clear();
        m.SaveScene(name);
        EXPECT_EQ(Stored(), 2) << name;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NOT SAVE SCENE: scene name not found!!!"), 1u)
            << name;
        // Starts at a value other than 0 to show that a failed lookup resets the output parameter
        // rather than leaving it alone.
        int index = 5;
        EXPECT_FALSE(m.TryGetSceneIndex(name, index));
        EXPECT_EQ(index, 0);
    }
    // A scene outside the list gets the test level settings.
    EXPECT_TRUE(m.GetCurrentSceneLevelSettings("GameTutorial").IsShowTutorial());
    EXPECT_TRUE(
        m.GetCurrentSceneLevelSettings("Level2").IsShowTutorial());  // the test settings: Level2 is twice
    // Level1's own flag is false and the test settings' flag is true, so this result comes from
    // the list entry.
    EXPECT_FALSE(m.GetCurrentSceneLevelSettings("Level1").IsShowTutorial());
}

TEST_F(SceneDataManagerTest, TheAppStartSceneIsTheConfiguredOneOrTheStoredLevel) {
    {
        SceneDataManager& m = Make(SceneList({"Level1", "Level2"}, true, "Router"));
        // Index 1 would resume Level2, so getting "Router" shows that the configured scene takes
        // precedence over the stored one.
        Store().SetInt("NextSceneName", 1);
        EXPECT_EQ(m.GetAppStartScene(), "Router");
    }
    // Starts over with another store file, so the index stored above is not seen here.
    StartEngine("direct.sqlite");
    SceneDataManager& m = Make(SceneList({"Level1", "Level2"}));
    EXPECT_EQ(m.GetAppStartScene(), "Level1");  // nothing stored: index 0
    // Asking for the start scene writes nothing, unlike GetNextScene, which stores 0 when the key
    // is absent.
    EXPECT_FALSE(Store().HasKey("NextSceneName"));
    Store().SetInt("NextSceneName", 1);
    EXPECT_EQ(m.GetLastSaveScene(), "Level2");
    Store().SetInt("NextSceneName", 9);  // outside: the first level, corrected by the next save
    engine::LogCapture log;
    EXPECT_EQ(m.GetLastSaveScene(), "Level1");
    EXPECT_TRUE(log.Contains("Stored scene index 9 is outside"));
    m.SaveScene("Level2");
    EXPECT_EQ(Stored(), 1);
}

// Each faulty list must leave a manager that exists but has no configuration: one error is logged,
// and scene names come back empty instead of stopping the run.
TEST_F(SceneDataManagerTest, ABrokenSceneListIsReportedWithFileAndPathAndStopsTheProgressionQuietly) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // part of the logged error
    };
    json wrongType = SceneList({"Level1"});
    wrongType["_scenes"][0]["_sceneName"] = 3;
    json unknownKey = SceneList({"Level1"});
    unknownKey["_scenes"][0]["_name"] = "Level1";
    const Case cases[] = {
        {"not JSON", "{\"_scenes\": [", "scenes.json: invalid JSON"},
        {"empty list", SceneList({}).dump(),
         "scenes.json /_scenes: the scene list needs at least one level scene"},
        {"empty name", SceneList({"Level1", ""}).dump(),
         "scenes.json /_scenes/1/_sceneName: a scene name is empty"},
        {"wrong type", wrongType.dump(), "scenes.json /_scenes/0/_sceneName: expected a string"},
        {"unknown key", unknownKey.dump(), "scenes.json /_scenes/0/_name"},
        {"start scene switched on but not named", SceneList({"Level1"}, true, "").dump(),
         "scenes.json /_appStartScene: _isLoadAppStartScene is set but no application start scene"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is a singleton that reads its list when created, so each case needs a new
        // engine.
        StartEngine("case" + std::to_string(++n) + ".sqlite");
        // Must exist before MakeSingletons, since the error is logged while the manager is being
        // set up.
        engine::LogCapture log;
        MakeSingletons("config/GameProcessConfig.json", WriteFile("scenes.json", c.text));
        SceneDataManager* m = SceneDataManager::Instance();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->IsConfigLoaded());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1u);
        EXPECT_EQ(m->GetNextScene(), "");
        EXPECT_EQ(m->GetAppStartScene(), "");
        EXPECT_TRUE(log.Contains("The scene list holds no scene"));
    }
}

TEST_F(SceneDataManagerTest, TheFirstManagerStaysForTheRunALaterOneDestroysItself) {
    MakeSingletons();
    SceneDataManager* first = SceneDataManager::Instance();
    // The start scene brings a second manager. After one frame there must again be a single one,
    // and it must be the first, or references held elsewhere would point to a destroyed object.
    ASSERT_TRUE(Scenes().LoadScene("Start").Succeeded());  // another copy, loaded at once
    E().StepFrame();
    EXPECT_EQ(SceneDataManager::Instance(), first);
    EXPECT_EQ(E().FindObjectsOfType<SceneDataManager>().size(), 1u);
    EXPECT_EQ(first->GetGameObject().SceneId(), 0);
}
