// The floating virtual stick: shown and placed only while the manager is active, per-frame raw stick
// reports, exactly one zero on Deactivate, clean-up on destruction, and the on-screen stick control
// that turns a drag into the left-stick value. The input canvas comes from a scene document, driven
// through the input devices as the front-end and the headless player drive it.
#include "input/VirtualGamepadInputManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/SceneManager.h"
#include "engine/UiSystem.h"
#include "input/OnScreenStickControl.h"
#include "input/TouchControls.h"
#include "input/VirtualStick.h"
#include "support/TempDir.h"

using namespace Core::Input;
using engine::InputSystem;
using engine::TouchPhase;

namespace {

// Screen 1280 x 720 against a 640 x 360 reference: 2 pixels per canvas unit. A 200 x 200 stick
// rectangle with its pivot at the lower-left corner: _offset = 200 x 0.5 x 2 = (200, 200) pixels.
nlohmann::json InputCanvas(bool acrossScreen) {
    // The ids tie the parts together: _stick points at object 3, _knob at object 4, and
    // _stickImages at the two Image components by their string ids. The flag is spliced in as the
    // JSON word true or false, so both variants share one layout.
    return nlohmann::json::parse(R"({"objects": [
      {"name": "InputCanvas", "id": 1, "components": [
         {"type": "Canvas"},
         {"type": "CanvasScaler", "fields": {"referenceResolution": [640, 360]}},
         {"type": "VirtualGamepadInputManager", "fields": {"_stick": 3, "_isUseAcrossScreen": )" +
                                 std::string(acrossScreen ? "true" : "false") + R"(}}],
       "children": [
         {"name": "Stick", "id": 3, "position": [100, 50, 0], "components": [
            {"type": "UiRect", "fields": {"size": [200, 200], "pivot": [0, 0]}},
            {"type": "Image", "id": "ring"},
            {"type": "VirtualStick", "fields": {"_stickImages": ["ring", "knobImage"]}},
            {"type": "OnScreenStickControl", "fields": {"_movementRange": 100, "_knob": 4}}],
          "children": [
            {"name": "Knob", "id": 4, "position": [100, 100, 0], "components": [
               {"type": "UiRect", "fields": {"size": [80, 80]}},
               {"type": "Image", "id": "knobImage"}]}]}]}]})");
}

// Runs the manager, the stick and the on-screen control together on that canvas. The constructor
// only builds the engine; each test calls Load first to choose the floating or the fixed variant,
// then sends touches through the input system and reads back the images, the transform and the
// collected reports.
class VirtualStickInputTest : public ::testing::Test {
  protected:
    VirtualStickInputTest() {
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;  // the touch controls' action map
        world = std::make_unique<engine::Engine>(o);
    }
    void Load(bool acrossScreen) {
        auto op = world->Scenes().LoadSceneFromJson("Input", InputCanvas(acrossScreen));
        ASSERT_TRUE(op.Succeeded()) << (op.Error() ? op.Error()->ToString() : "");
        manager = world->FindObject("InputCanvas")->GetComponent<VirtualGamepadInputManager>();
        stick = world->FindObject("Stick")->GetComponent<VirtualStick>();
        images = stick->GetGameObject().GetComponentsInChildren<engine::Image>();
        // The ring and the knob. Shown indexes images[0], so the count must hold before a test
        // goes on.
        ASSERT_EQ(images.size(), 2u);
        controls = std::make_shared<TouchControls>();
        // Subscribed before Init, so no report from Init onwards can be missed.
        manager->StickInputEvent.Subscribe(this, [this](glm::vec2 v) { reports.push_back(v); });
        manager->Init(controls);
    }
    // Requires all images to agree before answering, so a stick that is only half hidden fails
    // instead of passing as shown or hidden.
    bool Shown() const {
        const bool first = images[0]->Enabled();
        for (auto* i : images) EXPECT_EQ(i->Enabled(), first) << "every stick image alike";
        return first;
    }
    glm::vec2 StickAt() const {
        const glm::vec3 p = stick->GetTransform().Position();
        EXPECT_EQ(p.z, 0.0f);
        return {p.x, p.y};
    }
    void Touch(TouchPhase phase, glm::vec2 at) {
        // Each phase gets a frame of its own, so a touch-down and its lift are never merged into
        // one step.
        InputSystem::QueueTouch(phase, at);
        world->StepFrame();
    }

    // Must stay above world, so that the engine is destroyed before the directory holding its
    // prefs file.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    VirtualGamepadInputManager* manager = nullptr;
    VirtualStick* stick = nullptr;
    std::vector<engine::Image*> images;
    std::shared_ptr<TouchControls> controls;
    std::vector<glm::vec2> reports;
};

}  // namespace

TEST_F(VirtualStickInputTest, AcrossScreenStickAppearsUnderTouchesOnlyWhileActive) {
    Load(true);
    EXPECT_EQ(stick->Offset(), glm::vec2(200, 200));
    EXPECT_TRUE(controls->asset->Enabled()) << "Init enables the whole asset";
    EXPECT_FALSE(Shown()) << "hidden right after Init";
    // Taken before any touch, so the check below can tell an untouched stick from one placed by an
    // inactive manager.
    const glm::vec2 home = StickAt();

    Touch(TouchPhase::Began, {500, 300});
    EXPECT_FALSE(Shown()) << "a touch while inactive neither shows";
    EXPECT_EQ(StickAt(), home) << "nor moves the stick";
    Touch(TouchPhase::Ended, {500, 300});

    manager->Activate();
    Touch(TouchPhase::Began, {500, 300});
    EXPECT_TRUE(Shown());
    // (500, 300) minus (200, 200). The pivot is the lower-left corner and the rectangle is 400
    // pixels wide and high, so its centre lies exactly under the finger.
    EXPECT_EQ(StickAt(), glm::vec2(300, 100)) << "touch point minus _offset";
    Touch(TouchPhase::Moved, {560, 340});
    EXPECT_EQ(StickAt(), glm::vec2(300, 100)) << "the stick stays where the finger came down";
    Touch(TouchPhase::Ended, {560, 340});
    EXPECT_FALSE(Shown());
}

TEST_F(VirtualStickInputTest, DeactivateWhileShownKeepsItUntilTheFirstLiftAfterTheNextActivate) {
    Load(true);
    manager->Activate();
    Touch(TouchPhase::Began, {400, 400});
    // The finger is still down here. The images are hidden by a lift seen while active, so one
    // that comes after Deactivate leaves them on screen.
    manager->Deactivate();
    EXPECT_TRUE(Shown()) << "Deactivate does not touch the images";
    Touch(TouchPhase::Ended, {400, 400});
    EXPECT_TRUE(Shown()) << "the lift came while inactive";
    manager->Activate();
    // Frames without a touch show that activating does not hide the leftover stick by itself. It
    // takes the next lift, and the touch-down before it already moves the stick to (700, 500)
    // minus the offset.
    world->StepFrames(3);
    EXPECT_TRUE(Shown());
    Touch(TouchPhase::Began, {700, 500});
    EXPECT_EQ(StickAt(), glm::vec2(500, 300));
    Touch(TouchPhase::Ended, {700, 500});
    EXPECT_FALSE(Shown());
}

// With _isUseAcrossScreen off, touches have no say over the stick's images or position, even while
// the manager is active.
TEST_F(VirtualStickInputTest, FixedStickIsShownByInitAndNeverHiddenOrMoved) {
    Load(false);
    EXPECT_TRUE(Shown());
    const glm::vec2 home = StickAt();
    manager->Activate();
    Touch(TouchPhase::Began, {900, 600});
    Touch(TouchPhase::Ended, {900, 600});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(StickAt(), home);
}

TEST_F(VirtualStickInputTest, ReportsRawValueEveryFrameWhileActiveAndOneZeroOnDeactivate) {
    Load(true);
    // Queued once and never repeated. The device keeps the value, so Activate can still report it
    // below without a new event.
    InputSystem::QueueLeftStick({0.3f, 0.4f});
    world->StepFrame();
    EXPECT_TRUE(reports.empty()) << "inactive: no reports";

    manager->Activate();
    ASSERT_EQ(reports.size(), 1u) << "the first report comes inside Activate";
    EXPECT_EQ(reports[0], glm::vec2(0.3f, 0.4f)) << "raw: neither normalised nor dead-zoned";
    manager->Activate();  // a second Activate restarts the sequence, it does not add one
    world->StepFrames(3);
    // Each Activate reports once at once, and the three frames add one each, so five. A second
    // sequence running beside the first would give eight.
    EXPECT_EQ(reports.size(), 2u + 3u);

    // A value this small would be swallowed by a dead zone, so seeing it unchanged shows that none
    // is applied.
    InputSystem::QueueLeftStick({-0.05f, 0.0f});
    world->StepFrame();
    EXPECT_EQ(reports.back(), glm::vec2(-0.05f, 0.0f));

    reports.clear();
    // The device still holds (-0.05, 0), so the zero comes from Deactivate and not from the stick,
    // and the three frames after it must add nothing.
    manager->Deactivate();
    world->StepFrames(3);
    EXPECT_EQ(reports, std::vector<glm::vec2>{glm::vec2(0.0f)}) << "exactly one zero";
}

TEST_F(VirtualStickInputTest, OnScreenStickTurnsADragIntoTheLeftStick) {
    Load(true);
    manager->Activate();
    auto* knob = &world->FindObject("Knob")->GetTransform();
    // The rest position is recorded and not written as a number, since the knob must return to
    // exactly this point after the lift.
    const glm::vec3 knobRest = knob->LocalPosition();
    Touch(TouchPhase::Began, {500, 300});
    Touch(TouchPhase::Moved, {600, 300});
    EXPECT_NEAR(reports.back().x, 0.5f, 1e-5f) << "100 of 200 pixels of drag (100 units at 2 pixels each)";
    EXPECT_NEAR(reports.back().y, 0.0f, 1e-5f);
    EXPECT_NEAR(knob->LocalPosition().x - knobRest.x, 50.0f, 1e-3f) << "100 pixels at 2 pixels per unit";
    // Measured from the touch-down at (500, 300) this is 200 pixels straight down, which equals
    // the range of 100 units at 2 pixels each, so y reaches -1.
    Touch(TouchPhase::Moved, {500, 100});
    EXPECT_NEAR(reports.back().y, -1.0f, 1e-5f) << "a drag past the range is full deflection";
    Touch(TouchPhase::Ended, {500, 100});
    // The manager is still active and goes on reporting, so this zero is the released stick's own
    // value.
    EXPECT_EQ(reports.back(), glm::vec2(0.0f));
    EXPECT_EQ(knob->LocalPosition(), knobRest);
}

TEST_F(VirtualStickInputTest, DestructionAfterInitStopsListeningAndDisablesTheControls) {
    Load(true);
    manager->Activate();
    // Usable after the manager is gone, because the test holds its own shared pointer to the
    // controls.
    auto& press = controls->Touch().TouchPress();
    EXPECT_EQ(press.StartedEvent.Count(), 1u);
    world->Destroy(manager->GetGameObject());
    // The frame lets the destruction take effect before the listeners are counted.
    world->StepFrame();
    EXPECT_EQ(press.StartedEvent.Count(), 0u);
    EXPECT_EQ(press.CanceledEvent.Count(), 0u);
    EXPECT_FALSE(controls->asset->Enabled());

    // Never initialised: nothing to undo.
    auto& go = world->CreateObject("spare");
    // Destroyed without Init, so it has neither controls nor listeners. There is no expectation
    // here; getting through the frame is the check.
    go.AddComponent<VirtualGamepadInputManager>();
    world->Destroy(go);
    world->StepFrame();
}
