// The designer-set fields of the world and UI components, as scene files name them.
#include <gtest/gtest.h>

#include "ComponentFromFields.h"
#include "TestEngine.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/ShapeRenderer.h"
#include "engine/Text.h"
#include "engine/UiRect.h"
#include "engine/VirtualCamera.h"

// Adds nothing to testutil::EngineTest; the name only groups the tests, and E() gives them the
// engine.
class WorldFieldsTest : public testutil::EngineTest {};

TEST_F(WorldFieldsTest, SceneFieldsReachTheComponents) {
    engine::GameObject& o = E().CreateObject("thing");
    // The fields go in as JSON, and the typed reference that comes back is read at once, with no
    // frame stepped in between.
    auto& shape = testutil::AddFromFields<engine::ShapeRenderer>(
        o, "ShapeRenderer", {{"shape", "capsule"}, {"size", {0.5, 1.2, 0.5}}, {"color", {1, 0.5, 0, 1}}});
    // Enum fields are written as words, so "capsule" has to arrive as ShapeKind::Capsule, and
    // "expand" below as CanvasMatchMode::Expand.
    EXPECT_EQ(shape.Shape(), engine::ShapeKind::Capsule);
    // The comparison is exact, which works because 1.2 from the JSON rounds to the same float as
    // the literal 1.2f.
    EXPECT_EQ(shape.Size(), glm::vec3(0.5f, 1.2f, 0.5f));
    EXPECT_EQ(shape.Color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));

    auto& cam = testutil::AddFromFields<engine::VirtualCamera>(
        o, "VirtualCamera", {{"priority", 20}, {"followOffset", {0, 12, -9}}, {"fieldOfView", 40}});
    EXPECT_EQ(cam.Priority(), 20);
    EXPECT_EQ(cam.FollowOffset(), glm::vec3(0.0f, 12.0f, -9.0f));

    engine::GameObject& ui = E().CreateObject("input canvas");
    // The scaler is added before the Canvas on the same object, so taking its fields must not
    // depend on a canvas being there already.
    auto& scaler = testutil::AddFromFields<engine::CanvasScaler>(
        ui, "CanvasScaler", {{"referenceResolution", {1080, 1920}}, {"matchMode", "expand"}});
    EXPECT_EQ(scaler.ReferenceResolution(), glm::vec2(1080.0f, 1920.0f));
    EXPECT_EQ(scaler.MatchMode(), engine::CanvasMatchMode::Expand);
    auto& canvas = testutil::AddFromFields<engine::Canvas>(ui, "Canvas",
                                                           {{"renderMode", "screenSpace"}, {"sortOrder", 2}});
    EXPECT_EQ(canvas.SortOrder(), 2);

    // Created under the canvas object's transform, so the rect and the text get their fields as
    // part of a canvas hierarchy.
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
