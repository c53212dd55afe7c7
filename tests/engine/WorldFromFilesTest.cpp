// World and UI components built from scene and template data: field names, references, placement.
#include <gtest/gtest.h>

#include "ComponentFromFields.h"
#include "TestEngine.h"
#include "engine/CameraDirector.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/ObjectTemplate.h"
#include "engine/ShapeRenderer.h"
#include "engine/Text.h"
#include "engine/UiRect.h"
#include "engine/VirtualCamera.h"

// Plain alias of the engine fixture. The tests below go from single components to whole templates,
// where references between objects and the position given to Instantiate matter too.
class WorldFromFilesTest : public testutil::EngineTest {};

// Reads each value back through its getter straight after the component is added, so a renamed
// field or enum word shows up here and not as a misplaced object in the template tests.
TEST_F(WorldFromFilesTest, SceneFieldsReachTheComponents) {
    engine::GameObject& o = E().CreateObject("thing");
    auto& shape = testutil::AddFromFields<engine::ShapeRenderer>(
        o, "ShapeRenderer", {{"shape", "capsule"}, {"size", {0.5, 1.2, 0.5}}, {"color", {1, 0.5, 0, 1}}});
    EXPECT_EQ(shape.Shape(), engine::ShapeKind::Capsule);
    EXPECT_EQ(shape.Size(), glm::vec3(0.5f, 1.2f, 0.5f));
    EXPECT_EQ(shape.Color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));

    auto& cam = testutil::AddFromFields<engine::VirtualCamera>(
        o, "VirtualCamera", {{"priority", 20}, {"followOffset", {0, 12, -9}}, {"fieldOfView", 40}});
    EXPECT_EQ(cam.Priority(), 20);
    EXPECT_EQ(cam.FollowOffset(), glm::vec3(0.0f, 12.0f, -9.0f));

    engine::GameObject& ui = E().CreateObject("input canvas");
    auto& scaler = testutil::AddFromFields<engine::CanvasScaler>(
        ui, "CanvasScaler", {{"referenceResolution", {1080, 1920}}, {"matchMode", "expand"}});
    EXPECT_EQ(scaler.ReferenceResolution(), glm::vec2(1080.0f, 1920.0f));
    // "expand" is matched as a word; the getter has to return the enum value, not the text.
    EXPECT_EQ(scaler.MatchMode(), engine::CanvasMatchMode::Expand);
    auto& canvas = testutil::AddFromFields<engine::Canvas>(ui, "Canvas",
                                                           {{"renderMode", "screenSpace"}, {"sortOrder", 2}});
    EXPECT_EQ(canvas.SortOrder(), 2);

    engine::GameObject& label = E().CreateObject("cost", &ui.GetTransform());
    auto& rect = testutil::AddFromFields<engine::UiRect>(
        label, "UiRect",
        {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"size", {200, 80}}});
    EXPECT_EQ(rect.Size(), glm::vec2(200.0f, 80.0f));
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0.0f, 1.0f));
    auto& text = testutil::AddFromFields<engine::Text>(
        label, "Text", {{"text", "25$"}, {"fontSize", 48}, {"alignment", "left"}});
    EXPECT_EQ(text.GetText(), "25$");
    EXPECT_EQ(text.Alignment(), engine::TextAlignment::Left);
}

TEST_F(WorldFromFilesTest, CameraFollowsTheObjectItsFileNames) {
    // With no blend the main camera has to take the virtual camera's pose within the single frame
    // stepped below; a blend could leave it part of the way there.
    E().System<engine::CameraDirector>().SetBlendTime(0.0f);
    // "follow" holds the id "player", not the name "Player", and points at a sibling in the same
    // template. The reference can therefore only be resolved among the objects built from this
    // document.
    auto rig = engine::ObjectTemplate::FromJson("Rig", nlohmann::json::parse(R"({
        "name": "Rig", "id": "rig",
        "children": [
            {"name": "Player", "id": "player", "position": [3, 0, 1]},
            {"name": "Player Camera", "components": [{"type": "VirtualCamera",
                "fields": {"priority": 20, "follow": "player", "followOffset": [0, 10, -10]}}]}]})"));
    ASSERT_TRUE(rig) << rig.Error().ToString();
    // FromJson only yields the template; the player and its camera exist in the engine from here
    // on.
    ASSERT_NE(engine::Instantiate(rig.Value()), nullptr);
    E().StepFrame();
    // The player's position plus the follow offset: (3, 0, 1) + (0, 10, -10) = (3, 10, -9).
    EXPECT_EQ(E().System<engine::CameraDirector>().MainCameraTransform().Position(),
              glm::vec3(3.0f, 10.0f, -9.0f));
}

TEST_F(WorldFromFilesTest, UiElementInstantiatedAtAPositionStaysThereUnlessItsFileGivesAnAnchoredPosition) {
    engine::GameObject& screen = E().CreateObject("win screen");
    screen.AddComponent<engine::Canvas>();
    engine::GameObject& emitter = E().CreateObject("emitter", &screen.GetTransform());
    // Placed away from the canvas's own origin, so that a coin positioned relative to the wrong
    // parent would end up somewhere else.
    emitter.AddComponent<engine::UiRect>().SetAnchoredPosition({-100.0f, 50.0f});
    // A world position, 7 right of and 3 above the emitter that becomes the coin's parent.
    const glm::vec3 at = emitter.GetTransform().Position() + glm::vec3(7.0f, 3.0f, 0.0f);

    // The fields give a size but no anchoredPosition, so the position passed to Instantiate has to
    // win.
    auto coin = engine::ObjectTemplate::FromJson("Coin", nlohmann::json::parse(R"({"name": "Coin",
        "components": [{"type": "UiRect", "fields": {"size": [40, 40]}}, {"type": "UiCollider2D"}]})"));
    ASSERT_TRUE(coin) << coin.Error().ToString();
    engine::GameObject* c =
        engine::Instantiate(coin.Value(), at, glm::quat(1, 0, 0, 0), &emitter.GetTransform());
    ASSERT_NE(c, nullptr);
    // Gives the UI a frame to run, since the coin must still be in place afterwards and not be
    // moved back by its rect.
    E().StepFrame();
    EXPECT_EQ(c->GetTransform().Position(), at);
    // The same place seen from the parent: the world position less the emitter's leaves (7, 3).
    EXPECT_EQ(c->GetComponent<engine::UiRect>()->AnchoredPosition(), glm::vec2(7.0f, 3.0f));

    // Here the file does give an anchoredPosition, and it takes precedence over the position
    // passed to Instantiate.
    auto pinned = engine::ObjectTemplate::FromJson("Pinned", nlohmann::json::parse(R"({"name": "Pinned",
        "components": [{"type": "UiRect", "fields": {"anchoredPosition": [0, -20]}}]})"));
    ASSERT_TRUE(pinned) << pinned.Error().ToString();
    engine::GameObject* p =
        engine::Instantiate(pinned.Value(), at, glm::quat(1, 0, 0, 0), &emitter.GetTransform());
    // Cut to x and y, so depth is left out of the check. No frame is stepped first: the file's
    // value must hold as soon as Instantiate returns.
    EXPECT_EQ(glm::vec2(p->GetTransform().LocalPosition()), glm::vec2(0.0f, -20.0f));
}
