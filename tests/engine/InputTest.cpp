// Input: action-map document loading, the press interaction's phases, lookups, the touch screen's slots and
// the on-screen stick, all driven through the input system's queue as the game and the headless player do.
#include "TestEngine.h"
#include "engine/InputActionAsset.h"
#include "engine/InputSystem.h"
#include "engine/OnScreenStick.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>

#include <vector>
#include "engine/JsonDocument.h"

using namespace engine;

namespace {

// Touch and gamepad controls of the form a game ships (two maps, a touch press with a press interaction,
// the primary touch's position, a gamepad stick): the engine's own fixture.
std::string TouchControlsDocument() {
    Result<std::string> text =
        ReadTextFile(std::string(KG_ENGINE_FIXTURE_DIR) + "/Controls.json", "Controls.json");
    // ASSERT cannot be used in a function that returns a value, so a read failure is recorded here
    // and the caller gets an empty string.
    EXPECT_TRUE(text) << text.ErrorText();
    return text ? text.Value() : std::string();
}

// One map "M" with one action "A" bound to `path` with the given binding interactions.
std::string OneActionDocument(const std::string& type, const std::string& path,
                              const std::string& interactions) {
    // The arguments are pasted in without escaping, so none may contain a quote or a backslash.
    // The binding finds its action through the name "A".
    return R"({"name": "Test", "maps": [{"name": "M", "actions": [{"name": "A", "type": ")" + type +
           R"("}], "bindings": [{"path": ")" + path + R"(", "interactions": ")" + interactions +
           R"(", "action": "A"}]}]})";
}

// Moves the asset out of the result, making the caller its sole owner. A document that does not
// load records the error text as a test failure and gives null.
std::unique_ptr<InputActionAsset> Load(const std::string& text) {
    auto result = InputActionAsset::FromJson(text, "test");
    EXPECT_TRUE(result) << result.ErrorText();
    return result ? std::move(result.Value()) : nullptr;
}

// Other phases, such as Waiting, become "?", so an unexpected notification shows in the recorded
// list and is not lost.
const char* Name(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Started:
            return "started";
        case InputActionPhase::Performed:
            return "performed";
        case InputActionPhase::Canceled:
            return "canceled";
        default:
            return "?";
    }
}

// Records an action's notifications as "started", "performed", "canceled".
struct Recorder {
    std::vector<std::string> seen;
    void On(const InputCallbackContext& c) { seen.push_back(Name(c.Phase())); }
    // Puts one method on all three events so that a single list keeps the order between them. The
    // recorder is registered by address and must stay in place while the action can notify.
    void Attach(InputAction& action) {
        action.StartedEvent.Add(this, &Recorder::On);
        action.PerformedEvent.Add(this, &Recorder::On);
        action.CanceledEvent.Add(this, &Recorder::On);
    }
    // Hands the list out and leaves an empty one, so the next call returns only what arrived since
    // this one.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

using Seq = std::vector<std::string>;

// A fresh engine per test: its input starts at rest, with no action enabled.
class InputTest : public testutil::EngineTest {};

}  // namespace

// Takes one touch through down, move and lift for each press rule and compares the notifications
// after every update.
TEST_F(InputTest, PressRulesGiveTheirPhaseSequences) {
    struct Case {
        const char* type;
        const char* interactions;
        Seq atPress;
        InputActionPhase whileHeld;
        Seq atRelease;
    };
    // Behavior 0 performs at the press, 1 at the release and 2 at both. With 1 the action
    // therefore stays in Started while held, and in the others in Performed. A button without an
    // interaction acts like behavior 0, and in each row the release ends with "canceled".
    const Case cases[] = {
        {"Button", "Press(behavior=0)", {"started", "performed"}, InputActionPhase::Performed, {"canceled"}},
        {"Button", "Press(behavior=1)", {"started"}, InputActionPhase::Started, {"performed", "canceled"}},
        {"Button",
         "Press(behavior=2)",
         {"started", "performed"},
         InputActionPhase::Performed,
         {"performed", "canceled"}},
        {"Button", "", {"started", "performed"}, InputActionPhase::Performed, {"canceled"}},
        {"PassThrough",
         "Press(behavior=2)",
         {"started", "performed"},
         InputActionPhase::Performed,
         {"performed", "canceled"}},
    };
    for (const Case& c : cases) {
        // The checks below are shared by the rows, so a failure needs the type and interaction to
        // tell which row it came from.
        SCOPED_TRACE(std::string(c.type) + " " + c.interactions);
        auto asset = Load(OneActionDocument(c.type, "<Touchscreen>/touch0/press", c.interactions));
        // Refers into the asset, so it is valid only for this round of the loop.
        InputAction& action = *asset->FindAction("M/A", true);
        Recorder rec;
        rec.Attach(action);
        asset->Enable();

        InputSystem::QueueTouch(TouchPhase::Began, {10, 20});
        EXPECT_TRUE(rec.seen.empty()) << "nothing is delivered before the input phase";
        InputSystem::Update();
        EXPECT_EQ(rec.Take(), c.atPress);
        EXPECT_EQ(action.Phase(), c.whileHeld);
        EXPECT_TRUE(action.IsPressed());

        InputSystem::QueueTouch(TouchPhase::Moved, {30, 40});
        InputSystem::Update();
        EXPECT_EQ(rec.Take(), Seq{}) << "a move does not change the press";

        InputSystem::QueueTouch(TouchPhase::Ended, {30, 40});
        InputSystem::Update();
        EXPECT_EQ(rec.Take(), c.atRelease);
        // Canceled is reported to the handlers but does not last: after the update the action is
        // ready for the next press.
        EXPECT_EQ(action.Phase(), InputActionPhase::Waiting);
    }
}

// Checks what the loader made of the fixture first, then uses the actions the way a game would:
// handlers for the press, polling for the stick, and a disable at the end.
TEST_F(InputTest, TouchControlsDocumentLoadsAndDrivesItsActions) {
    auto asset = Load(TouchControlsDocument());
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Name(), "Controls");
    // Asserted because the lookups that follow make sense only with both maps present.
    ASSERT_EQ(asset->Maps().size(), 2u);
    EXPECT_TRUE(asset->ControlSchemes().empty());

    InputActionMap& touch = *asset->FindActionMap("Touch", true);
    // The same lookup takes a map's id as well as its name. The `true` asks for an exception when
    // nothing matches, so the result can be dereferenced at once.
    InputActionMap& gamepad = *asset->FindActionMap("d92d359d-7316-44b6-a5bd-beb1fc16352d", true);
    EXPECT_EQ(touch.Id(), "552d7ca9-50a8-4d8e-a5da-51cc7abd163c");
    EXPECT_EQ(gamepad.Name(), "Gamepad");
    InputAction& touchInput = *touch.FindAction("TouchInput", true);
    InputAction& press = *touch.FindAction("TouchPress", true);
    InputAction& position = *touch.FindAction("TouchPosition", true);
    InputAction& stick = *gamepad.FindAction("MoveStick", true);
    EXPECT_EQ(press.Type(), InputActionType::Button);
    EXPECT_EQ(stick.Type(), InputActionType::PassThrough);
    EXPECT_EQ(position.ExpectedControlType(), "Vector2");
    EXPECT_EQ(press.Id(), "89de6d17-e17d-4335-beb0-0d6ea9824b10");
    ASSERT_EQ(touch.Bindings().size(), 3u);
    EXPECT_EQ(touch.Bindings()[2].interactions, "Press(behavior=2)");
    ASSERT_EQ(press.Bindings().size(), 1u);
    // Compares addresses: the path in the binding has been resolved to the touchscreen's own press
    // control for slot 0, not to a copy.
    EXPECT_EQ(press.Bindings()[0]->control, &InputSystem::GetTouchscreen().TouchPress(0));
    // The three touch actions and the one gamepad action looked up above, counted across both
    // maps.
    EXPECT_EQ(asset->Actions().size(), 4u);
    EXPECT_TRUE(asset->Contains(&stick));

    // The game's use: started at touch-down (reading the touch position there), canceled at lift, the
    // stick value read each frame.
    std::vector<glm::vec2> positionAtDown;
    int canceled = 0, positionChanges = 0, touchInputChanges = 0;
    // These handlers capture locals by reference, so the asset may notify them only while this
    // test body runs.
    press.StartedEvent.Add(
        [&](const InputCallbackContext&) { positionAtDown.push_back(position.ReadValue<glm::vec2>()); });
    press.CanceledEvent.Add([&](const InputCallbackContext&) { ++canceled; });
    position.PerformedEvent.Add([&](const InputCallbackContext&) { ++positionChanges; });
    touchInput.PerformedEvent.Add([&](const InputCallbackContext&) { ++touchInputChanges; });
    asset->Enable();
    EXPECT_TRUE(asset->Enabled());

    // Three events are queued for a single update to show that they are applied one after another
    // and not merged.
    InputSystem::QueueTouch(TouchPhase::Began, {120, 340});
    InputSystem::QueueTouch(TouchPhase::Moved, {150, 300});
    InputSystem::QueueLeftStick({0.0f, -0.5f});
    InputSystem::Update();
    // When the press starts, only the first event has been applied, so the handler reads (120,
    // 340) although the touch ends the update at (150, 300).
    EXPECT_EQ(positionAtDown, std::vector<glm::vec2>{glm::vec2(120, 340)});
    // One for the touch-down and one for the move; keeping only the last state would give 1.
    EXPECT_EQ(positionChanges, 2);
    EXPECT_EQ(touchInputChanges, 2);
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(150, 300));
    EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0.0f, -0.5f));

    InputSystem::QueueTouch(TouchPhase::Ended, {150, 300});
    InputSystem::Update();
    EXPECT_EQ(canceled, 1);

    // Disabled: no notifications, zero values.
    asset->Disable();
    EXPECT_FALSE(asset->Enabled());
    InputSystem::QueueTouch(TouchPhase::Began, {1, 1});
    InputSystem::Update();
    // Still the single entry from before: the touch queued after Disable did not start the press.
    EXPECT_EQ(positionAtDown.size(), 1u);
    // The last queued stick value was (0, -0.5) and nothing has reset it, so the zero comes from
    // the action being disabled.
    EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0.0f));
}

TEST_F(InputTest, TouchPressFollowsSlotZeroWhilePositionFollowsThePrimaryTouch) {
    auto asset = Load(TouchControlsDocument());
    InputAction& press = *asset->FindAction("Touch/TouchPress", true);
    // A bare action name is found without naming its map, while the "Map/Action" form above picks
    // the map first.
    InputAction& position = *asset->FindAction("TouchPosition", true);
    Recorder rec;
    rec.Attach(press);
    asset->Enable();

    // The third argument is the finger's id, which is separate from the slot it gets: finger 3
    // lands in slot 0 once finger 1 has left it.
    InputSystem::QueueTouch(TouchPhase::Began, {10, 10}, 1);  // slot 0, primary
    InputSystem::QueueTouch(TouchPhase::Began, {20, 20}, 2);  // slot 1
    InputSystem::QueueTouch(TouchPhase::Ended, {10, 10}, 1);  // slot 0 free, no primary until all lift
    InputSystem::QueueTouch(TouchPhase::Began, {30, 30}, 3);  // slot 0 again, not primary
    InputSystem::Update();
    // Finger 1 going down gives "started", "performed"; its lift gives "performed", "canceled",
    // because the fixture's press uses behavior 2; finger 3 in the same slot gives "started",
    // "performed". Finger 2 adds nothing, as it sits in slot 1.
    EXPECT_EQ(rec.Take(), (Seq{"started", "performed", "performed", "canceled", "started", "performed"}));
    // The position stays where finger 1 left it, because neither finger 2 nor finger 3 became the
    // primary touch.
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(10, 10));
    // -1 means no primary touch, here even though two fingers are still down.
    EXPECT_EQ(InputSystem::GetTouchscreen().PrimaryFinger(), -1);
}

// The same miss gives null by default and an InputLookupError when the caller asks for a throw.
TEST_F(InputTest, LookupOfAMissingNameFails) {
    auto asset = Load(TouchControlsDocument());
    InputActionMap& touch = *asset->FindActionMap("Touch");
    EXPECT_EQ(touch.FindAction("TouchRelease"), nullptr);
    EXPECT_EQ(asset->FindActionMap("Keyboard"), nullptr);
    EXPECT_THROW(touch.FindAction("TouchRelease", true), InputLookupError);
    EXPECT_THROW(asset->FindActionMap("Keyboard", true), InputLookupError);
    // TouchPress exists, but in the map "Touch"; a name with a map in it must not fall back to
    // other maps.
    EXPECT_THROW(asset->FindAction("Gamepad/TouchPress", true), InputLookupError);
    // EXPECT_THROW discards the exception, so the call is repeated to read its message. If nothing
    // is thrown here, the check above has already failed.
    try {
        touch.FindAction("TouchRelease", true);
    } catch (const InputLookupError& e) {
        EXPECT_STREQ(e.what(), "Cannot find action 'TouchRelease' in map 'Touch'");
    }
}

// Each row breaks one thing in a document and expects the load to fail with the place of the fault
// and a telling piece of text.
TEST_F(InputTest, BadDocumentGivesAnErrorNamingThePath) {
    struct Case {
        std::string text;
        // Slash-separated route to the offending value with array indexes from 0, so
        // "/maps/0/actions/1/name" is the name of the second action in the first map.
        std::string path;
        std::string says;
    };
    // Text that does not parse has no place to point to, so its path is empty. A missing member is
    // reported under the path it should have had. The last row shows that action names differing
    // only in case, "A" and "a", count as duplicates.
    const Case cases[] = {
        {"{\"maps\": [", "", "expected a JSON document"},
        {R"({"maps": {}})", "/maps", "expected an array, got object"},
        {R"({"maps": [{"actions": []}]})", "/maps/0/name", "missing"},
        {OneActionDocument("Toggle", "<Gamepad>/leftStick", ""), "/maps/0/actions/0/type", "\"Toggle\""},
        {OneActionDocument("Button", "<Touchscreen>/touch0/pres", ""), "/maps/0/bindings/0/path",
         "\"<Touchscreen>/touch0/pres\""},
        {OneActionDocument("Button", "<Touchscreen>/touch0/press", "Press(behavior=5)"),
         "/maps/0/bindings/0/interactions", "0, 1 or 2"},
        {OneActionDocument("Button", "<Touchscreen>/touch0/press", "Hold"), "/maps/0/bindings/0/interactions",
         "unknown interaction"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}], "bindings": [{"path": "", "action": "B"}]}]})",
         "/maps/0/bindings/0/action", "\"B\""},
        {R"({"maps": [{"name": "M", "actions": [], "bindings": [{"path": "", "isComposite": true}]}]})",
         "/maps/0/bindings/0/isComposite", "not supported"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A"}, {"name": "a"}]}]})", "/maps/0/actions/1/name",
         "duplicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = InputActionAsset::FromJson(c.text, "controls.json");
        // Asserted because Error() is read next, which makes sense only for a failed result.
        ASSERT_FALSE(result);
        // The name comes from the second argument of FromJson; no such file is opened, as the text
        // is passed in directly.
        EXPECT_EQ(result.Error().file, "controls.json");
        EXPECT_EQ(result.Error().path, c.path);
        EXPECT_NE(result.Error().ToString().find(c.says), std::string::npos) << result.Error().ToString();
    }
}

// Follows one drag from touch-down to lift and reads the outcome through an action bound to the
// left stick, so the whole way from touch to action value is covered.
TEST_F(InputTest, OnScreenStickTurnsADragIntoTheLeftStickClampedToTheUnitCircle) {
    auto asset = Load(TouchControlsDocument());
    InputAction& stickAction = *asset->FindAction("MoveStick", true);
    asset->Enable();
    OnScreenStick stick(100.0f);
    // From here on the queued touch events drive the stick; the test makes no pointer calls on it.
    stick.FollowPrimaryTouch(true);

    InputSystem::QueueTouch(TouchPhase::Began, {200, 200});
    InputSystem::Update();
    EXPECT_TRUE(stick.IsHeld());
    // The touch-down point becomes the origin from which the drag is measured.
    EXPECT_EQ(stick.StartPosition(), glm::vec2(200, 200));

    struct Case {
        glm::vec2 pointer;
        glm::vec2 value;
    };
    // Offsets count from the touch-down point (200, 200), not from the previous row. (500, 600)
    // gives the offset (300, 400) of length 500, which becomes (0.6, 0.8); (190, 210) gives (-10,
    // 10), divided by the range of 100.
    const Case cases[] = {
        {{250, 200}, {0.5f, 0.0f}},   // inside the range: offset / range
        {{200, 100}, {0.0f, -1.0f}},  // exactly the range
        {{500, 600}, {0.6f, 0.8f}},   // beyond: back onto the unit circle, direction kept
        {{190, 210}, {-0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        InputSystem::QueueTouch(TouchPhase::Moved, c.pointer);
        InputSystem::Update();
        const glm::vec2 value = stickAction.ReadValue<glm::vec2>();
        EXPECT_NEAR(value.x, c.value.x, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(value.y, c.value.y, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        // The small allowance covers rounding when a long drag is scaled back to length 1.
        EXPECT_LE(glm::length(value), 1.0f + 1e-6f);
    }

    InputSystem::QueueTouch(TouchPhase::Ended, {190, 210});
    InputSystem::Update();
    EXPECT_FALSE(stick.IsHeld());
    // Lifting the finger sends the stick back to rest; the last drag value does not linger.
    EXPECT_EQ(stickAction.ReadValue<glm::vec2>(), glm::vec2(0.0f));

    // A touch that begins outside the stick's area leaves it alone.
    stick.SetArea({0, 0}, {100, 100});
    // x = 300 is outside the area's 0 to 100 although y = 50 is inside. The move that follows must
    // not pick the stick up later either.
    InputSystem::QueueTouch(TouchPhase::Began, {300, 50});
    InputSystem::QueueTouch(TouchPhase::Moved, {400, 50});
    InputSystem::Update();
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(stickAction.ReadValue<glm::vec2>(), glm::vec2(0.0f));
}

// A handler is identified by the pair of object and method. The same pair may be added more than
// once, and one Remove takes off one registration.
TEST_F(InputTest, HandlersAreRemovedByObjectAndMethod) {
    struct Receiver {
        int presses = 0, others = 0;
        void OnPress(const InputCallbackContext&) { ++presses; }
        void OnOther(const InputCallbackContext&) { ++others; }
    } a, b;
    auto asset = Load(OneActionDocument("Button", "<Touchscreen>/touch0/press", ""));
    InputActionEvent& started = asset->FindAction("A", true)->StartedEvent;
    started.Add(&a, &Receiver::OnPress);
    // A second registration of the same pair, which is kept next to the first.
    started.Add(&a, &Receiver::OnPress);
    started.Add(&b, &Receiver::OnPress);
    EXPECT_FALSE(started.Remove(&a, &Receiver::OnOther)) << "same object, other method";
    EXPECT_TRUE(started.Remove(&a, &Receiver::OnPress));
    asset->Enable();
    InputSystem::QueueTouch(TouchPhase::Began, {1, 1});
    InputSystem::Update();
    // Two registrations less one removal leave a single call.
    EXPECT_EQ(a.presses, 1);
    EXPECT_EQ(b.presses, 1);
    EXPECT_TRUE(started.Remove(&a, &Receiver::OnPress));
    // The removal just above took the last one for this pair, so there is nothing left to find.
    EXPECT_FALSE(started.Remove(&a, &Receiver::OnPress));
    // Only b's handler remains.
    EXPECT_EQ(started.Count(), 1u);
}
