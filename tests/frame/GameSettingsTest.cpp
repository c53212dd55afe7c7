// The configuration singleton: one instance for the run, the configuration asset and its errors.
#include "settings/GameSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Log.h"
#include "frame/GameProcess.h"
#include "settings/GameProcessConfigLoader.h"
#include "support/GameFixture.h"

using Services::Data::GameSettings::EngineTemplateCheck;
using Services::Data::GameSettings::GameProcessConfig;
using Services::Data::GameSettings::GameSettings;
using json = nlohmann::json;

namespace {

// Parsed anew on each call, so a caller may change its copy freely. If the file is missing, the
// parse throws and the test fails there.
json ShippedConfig() {
    std::ifstream in(std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json");
    return json::parse(in);
}

// The smallest scene that brings a settings component: one object whose gameProcessConfig field
// names the asset to load.
json SettingsScene(const std::string& configAsset) {
    return {
        {"objects",
         {{{"name", "GameSettings"},
           {"components", {{{"type", "GameSettings"}, {"fields", {{"gameProcessConfig", configAsset}}}}}}}}}};
}

using GameSettingsTest = testing_support::GameFixture;

}  // namespace

TEST_F(GameSettingsTest, TheFirstCopyStaysForTheRunALaterOneDestroysItselfAndBothLogTheConfiguration) {
    // Starts before the singletons are made, so the first copy's configuration line is counted as
    // well.
    engine::LogCapture log;
    MakeSingletons();
    GameSettings* first = GameSettings::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->LoadErrors().empty());
    EXPECT_EQ(first->GetGameObject().SceneId(), 0);  // survives scene loads

    // Loaded at once, outside a frame: switched off now, gone one frame later.
    ASSERT_TRUE(
        Scenes().LoadSceneFromJson("Second", SettingsScene("config/GameProcessConfig.json")).Succeeded());
    // Checked before any frame runs: the later copy must not have replaced the instance, and being
    // switched off it is already missing from the search.
    EXPECT_EQ(GameSettings::Instance(), first);
    EXPECT_EQ(E().FindObjectsOfType<GameSettings>().size(), 1u);
    E().StepFrame();
    // Loaded inside a frame (the start scene again, as the main menu would): destroyed at the frame's end.
    Scenes().LoadSceneAsync("Start");
    // Several frames, because the asynchronous load has to finish and the copy it brings has to be
    // destroyed as well.
    for (int i = 0; i < 3; ++i) E().StepFrame();

    EXPECT_EQ(GameSettings::Instance(), first);
    size_t settingsObjects = 0;
    // Looks through the root objects of the active scene only. The surviving copy has scene id 0
    // and is not among them, so anything found here would be a duplicate left behind.
    for (engine::GameObject* root : E().RootObjects(Scenes().ActiveScene().id))
        settingsObjects += root->GetComponent<GameSettings>() != nullptr;
    EXPECT_EQ(settingsObjects, 0u);
    // One line for each copy that woke up: the first, the one in "Second" and the one in the
    // reloaded start scene.
    EXPECT_EQ(log.Count("GameProcessConfig {\"GameProcessConfig\":"), 3u);
    // The line is the record as the asset form writes it.
    EXPECT_TRUE(log.Contains("GameProcessConfig " + ToJson(first->GameProcessConfig()).dump()));
}

TEST_F(GameSettingsTest, ABadConfigurationIsReportedWithFileAndPathAndTheCreationValuesAreUsed) {
    struct Case {
        const char* name;
        std::string text;    // the asset's text; empty: no file
        const char* path;    // JSON path named by the first error
        const char* reason;  // part of its reason
    };
    // Changes a single place in a fresh copy of the shipped configuration, so the rest stays as
    // shipped and the error can be put down to that place.
    auto with = [](const json::json_pointer& at, json value) {
        json doc = ShippedConfig();
        doc[at] = std::move(value);
        return doc.dump();
    };
    const Case cases[] = {
        {"no file", "", ".json: file not found", "not found"},
        {"not JSON", "{\"GameProcessConfig\": ", ".json: invalid JSON", ""},
        {"negative delay",
         with("/GameProcessConfig/playerSettings/_statsSettings/_paymentDelay"_json_pointer, -1),
         "/GameProcessConfig/playerSettings/_statsSettings/_paymentDelay", ""},
        {"unknown template",
         with("/GameProcessConfig/characterSettings/_childPrefabs/1"_json_pointer, "ChildNobody"),
         "/GameProcessConfig/characterSettings/_childPrefabs/1", "ChildNobody"},
        {"task list not ending with EXIT",
         with("/GameProcessConfig/characterSettings/_childValueTasks"_json_pointer,
              json::array({{{"_roomType", "BATHROOM"}, {"_maxProgress", 5}}})),
         "/GameProcessConfig/characterSettings/_childValueTasks", "EXIT"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine and its own store, so no settings instance or saved value
        // carries over. The counter names both files: the second case uses case2.sqlite and
        // config2.json.
        StartEngine("case" + std::to_string(++n) + ".sqlite");
        const std::string file = c.text.empty() ? (_dir / "missing.json").string()
                                                : WriteFile("config" + std::to_string(n) + ".json", c.text);
        engine::LogCapture log;
        MakeSingletons(file);
        GameSettings* settings = GameSettings::Instance();
        ASSERT_NE(settings, nullptr);
        // Has to stop the case here, as front() on an empty list is undefined.
        ASSERT_FALSE(settings->LoadErrors().empty());
        const auto& error = settings->LoadErrors().front();
        EXPECT_EQ(error.file, file);
        // Searches the whole printed error, since a fragment such as ".json: file not found" spans
        // the end of the file name and the start of the message.
        EXPECT_NE(error.ToString().find(c.path), std::string::npos) << error.ToString();
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        EXPECT_TRUE(log.Contains("Configuration error: " + error.ToString()));
        EXPECT_TRUE(log.Contains("the creation-time configuration is used"));
        // Compares the whole record with a default-built one: a single bad value discards the
        // entire asset, and its good values are not mixed in.
        EXPECT_TRUE(settings->GameProcessConfig() == GameProcessConfig{});
    }
    // A level still starts on the creation-time configuration.
    ASSERT_TRUE(Scenes().LoadScene("Level1").Succeeded());
    // The engine and settings are still those of the last case, the task list without EXIT.
    auto* process = E().FindObjectOfType<Gameplay::GameProcess>();
    // The level's start-up runs in this frame and sets the run flag.
    E().StepFrame();
    EXPECT_TRUE(process->IsGameRun());
}

// The check answers whether a template can be used where a given component is needed. The template
// must load in any case; the component is only looked for when its type is registered.
TEST_F(GameSettingsTest, TheTemplateCheckAsksOnlyForRegisteredComponentTypes) {
    struct Case {
        const char* templateName;
        const char* component;
        bool ok;
    };
    const Case cases[] = {
        {"ChildBoy", "NavMeshAgent", true},  // registered and carried
        {"Coin", "NavMeshAgent", false},     // registered, not carried
        {"Coin", "NotYetAComponent", true},  // not registered: the template need only load
        {"NoSuchTemplate", "NotYetAComponent", false},
        {"NoSuchTemplate", "NavMeshAgent", false},
    };
    engine::LogCapture log;
    // Bound to the running engine, whose registered types decide the answers, and reused for all
    // the cases.
    auto check = EngineTemplateCheck(E());
    for (const Case& c : cases)
        EXPECT_EQ(check(c.templateName, c.component), c.ok) << c.templateName << " / " << c.component;
    // A failed load also leaves a line with the template's name and its file path, so the cause
    // can be found without the caller reporting it.
    EXPECT_TRUE(log.Contains("Template 'NoSuchTemplate' cannot be used: templates/NoSuchTemplate.json"));
}
