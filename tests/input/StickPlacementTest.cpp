// The shipped floating stick lands centred under the finger on screens of any shape and after a resize,
// and agrees with the per-axis reference formula where that one is right (the canvas's reference aspect).
#include <gtest/gtest.h>

#include <memory>

#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/InputSystem.h"
#include "engine/SceneManager.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"
#include "input/TouchControls.h"
#include "input/VirtualGamepadInputManager.h"
#include "input/VirtualStick.h"
#include "support/TempDir.h"

using namespace Core::Input;
using engine::InputSystem;
using engine::TouchPhase;

namespace {

// Start builds a fresh engine holding only the input canvas for one screen size, and
// CentreAfterTouch plays one whole touch on it. The test compares where the stick lands with where
// the finger went.
class StickPlacementTest : public ::testing::Test {
  protected:
    void Start(glm::ivec2 screen) {
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        world = std::make_unique<engine::Engine>(o);
        // Set before the scene is loaded, so the stick is set up for this screen and not for a
        // default one.
        world->System<engine::UiSystem>().SetScreenSize(screen.x, screen.y);
        auto op = world->Scenes().LoadSceneFromJson("Input", {{"objects", {{{"template", "InputCanvas"}}}}});
        ASSERT_TRUE(op.Succeeded()) << (op.Error() ? op.Error()->ToString() : "");
        world->StepFrame();
        manager = world->FindObjectOfType<VirtualGamepadInputManager>();
        stick = world->FindObjectOfType<VirtualStick>();
        ASSERT_TRUE(manager && stick);
        manager->Init(std::make_shared<TouchControls>());
        manager->Activate();
    }
    // Where the stick's rectangle is centred on screen after a touch-down at `p` (pixels).
    glm::vec2 CentreAfterTouch(glm::vec2 p) {
        // The centre is read while the finger is still down. The release is then stepped through
        // as well, so the next call starts with a new touch.
        InputSystem::QueueTouch(TouchPhase::Began, p);
        world->StepFrame();
        const glm::vec2 centre = stick->GetComponent<engine::UiRect>()->ScreenRect().Center();
        InputSystem::QueueTouch(TouchPhase::Ended, p);
        world->StepFrame();
        return centre;
    }

    // Declared before the engine, so it is destroyed after it.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    // Both belong to the engine in `world`: Start looks them up anew, and they dangle once `world`
    // is reset.
    VirtualGamepadInputManager* manager = nullptr;
    VirtualStick* stick = nullptr;
};

TEST_F(StickPlacementTest, CentredUnderTheFingerAtEveryWindowShape) {
    struct Case {
        glm::ivec2 screen;
        bool referenceAspect;  // the canvas's 1080 x 1920
    };
    const Case cases[] = {{{540, 960}, true}, {{1280, 720}, false}, {{1080, 2400}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Start(c.screen);
        const glm::vec2 ref = manager->GetComponent<engine::CanvasScaler>()->ReferenceResolution();
        ASSERT_LT(ref.x, ref.y) << "the input canvas is laid out for a portrait phone";
        const glm::vec2 size = stick->GetComponent<engine::UiRect>()->Size();
        // Scales each axis by its own ratio. At 540 x 960 both are 0.5 and the formula holds; at
        // 1280 x 720 they are about 1.19 and 0.375, so it misses.
        const glm::vec2 formula = size * VirtualStick::OFFSET_RANGE * glm::vec2(c.screen) / ref;
        if (c.referenceAspect) {
            EXPECT_NEAR(stick->Offset().x, formula.x, 1e-3f);
            EXPECT_NEAR(stick->Offset().y, formula.y, 1e-3f);
        } else {
            EXPECT_GT(glm::length(stick->Offset() - formula), 10.0f) << "where the per-axis formula misses";
        }
        // The middle and two points near opposite corners; for 540 x 960 these are (270, 480),
        // (40, 60) and (510, 930).
        for (glm::vec2 p : {glm::vec2(c.screen) * 0.5f, glm::vec2(40, 60), glm::vec2(c.screen) - 30.0f}) {
            const glm::vec2 centre = CentreAfterTouch(p);
            EXPECT_NEAR(centre.x, p.x, 0.5f) << p.x << "," << p.y;
            EXPECT_NEAR(centre.y, p.y, 0.5f) << p.x << "," << p.y;
        }
        // The window turned to landscape after the level started.
        world->System<engine::UiSystem>().SetScreenSize(c.screen.y, c.screen.x);
        world->StepFrame();
        // The swapped screens are 960 x 540, 720 x 1280 and 2400 x 1080, and this point lies
        // inside each of them.
        const glm::vec2 centre = CentreAfterTouch({300, 200});
        EXPECT_NEAR(centre.x, 300.0f, 0.5f) << "after a resize";
        EXPECT_NEAR(centre.y, 200.0f, 0.5f) << "after a resize";
        // Ends this engine before the next Start opens the same preference file; assigning over it
        // would build the new engine while the old one still lived.
        world.reset();
    }
}

}  // namespace
