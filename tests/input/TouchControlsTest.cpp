// The touch and gamepad controls: the carried document as the game ships it, the lookups made at
// creation, receiver attachment through SetCallbacks, and how the bindings follow fingers.
#include "input/TouchControls.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/InputActionAsset.h"
#include "engine/InputActionMap.h"
#include "engine/InputSystem.h"
#include "engine/TestEngine.h"

using Core::Input::TouchControls;
using engine::InputCallbackContext;
using engine::InputSystem;
using engine::TouchPhase;
using nlohmann::ordered_json;

namespace {

// A fresh engine per test: its input starts at rest, with no action enabled.
class TouchControlsTest : public testutil::EngineTest {};

using Strings = std::vector<std::string>;

// The text is read once, when static objects are initialised, and the tests below all start from
// it. One that needs a different document edits its own copy.
const std::string DOCUMENT = TouchControls::ReadDocument(KG_ASSET_DIR);

}  // namespace

// A binding needs both ends to resolve: its path to a control and its action name to an action of
// the same map. The maps are walked in both directions, from binding to action and from action
// back to its bindings, so a name that matches nothing on either side shows up.
TEST_F(TouchControlsTest, EveryBindingOfTheDocumentResolvesToAnActionAndTheTextRoundTrips) {
    // Written as the JSON library writes it back (4-space indentation, members in their order).
    EXPECT_EQ(ordered_json::parse(DOCUMENT).dump(4), DOCUMENT);

    auto loaded = engine::InputActionAsset::FromJson(DOCUMENT, "input/TouchControls.json");
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    const engine::InputActionAsset& asset = *loaded.Value();
    // Counted so that a document with no maps or no bindings fails at the end instead of passing
    // through empty loops.
    size_t bindings = 0;
    for (const auto& map : asset.Maps()) {
        SCOPED_TRACE(map->Name());
        for (const engine::InputBinding& binding : map->Bindings()) {
            SCOPED_TRACE(binding.path);
            ++bindings;
            EXPECT_NE(binding.control, nullptr) << "the path names no control of the input system";
            const engine::InputAction* action = map->FindAction(binding.action);
            ASSERT_NE(action, nullptr) << "the binding names no action of its map: " << binding.action;
            const auto& ofAction = action->Bindings();
            // The search compares addresses: the action has to list the very binding object the
            // map holds, and an equal copy would not be found.
            EXPECT_NE(std::find(ofAction.begin(), ofAction.end(), &binding), ofAction.end())
                << "the action does not list the binding";
        }
        for (const auto& action : map->Actions())
            EXPECT_FALSE(action->Bindings().empty()) << action->Name() << " has no binding";
    }
    EXPECT_GT(bindings, 0u);
}

TEST_F(TouchControlsTest, CreationFindsBothMapsAndFourActions) {
    TouchControls controls(DOCUMENT);
    EXPECT_EQ(controls.Touch().Get().Name(), "Touch");
    // The ids tie each accessor to one entry of the document, so two accessors that were swapped
    // would fail here even though both actions exist. Giving an action a new id in the document
    // means changing it here too.
    EXPECT_EQ(controls.Touch().TouchInput().Id(), "2a0729b2-dbe9-484f-a6ad-75e62adb8be8");
    EXPECT_EQ(controls.Touch().TouchPress().Id(), "89de6d17-e17d-4335-beb0-0d6ea9824b10");
    EXPECT_EQ(controls.Touch().TouchPosition().Id(), "3c1f5556-e27a-4458-bfa4-85e21e4ab5ff");
    EXPECT_EQ(controls.Gamepad().Get().Name(), "Gamepad");
    EXPECT_EQ(controls.Gamepad().MoveStick().Id(), "556f88c3-3853-4c33-87a3-f98f564b33b8");
    // Three touch actions and one gamepad action.
    EXPECT_EQ(controls.GetEnumerator().size(), 4u);
    EXPECT_TRUE(controls.Contains(&controls.Gamepad().MoveStick()));
    // With no schemes and no mask there is nothing to filter by, which is why the loop below
    // expects every binding to be active.
    EXPECT_TRUE(controls.controlSchemes().empty());
    EXPECT_FALSE(controls.bindingMask().has_value());
    for (const auto& map : controls.asset->Maps())
        for (const auto& binding : map->Bindings())
            EXPECT_TRUE(controls.asset->BindingActive(binding))
                << binding.path << ": no scheme, every binding active";

    // Creation leaves the maps off. Enable and Disable on the controls act on both maps together.
    EXPECT_FALSE(controls.Touch().enabled());
    controls.Enable();
    EXPECT_TRUE(controls.Touch().enabled());
    EXPECT_TRUE(controls.Gamepad().enabled());
    controls.Disable();
    EXPECT_FALSE(controls.asset->Enabled());
}

TEST_F(TouchControlsTest, DocumentMissingANameFailsAtCreationWithTheFacilityError) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // The search texts include the JSON quotes, so just whole strings are renamed and a longer
    // string that contains the word is left alone.
    const Case cases[] = {
        {"\"Gamepad\"", "\"Pad\"", "Cannot find action map 'Gamepad'"},
        {"\"TouchPosition\"", "\"Where\"", "Cannot find action 'TouchPosition'"},
    };
    for (const Case& c : cases) {
        std::string doc(DOCUMENT);
        // Replaces every occurrence, so a binding that refers to the action is renamed along with
        // it and the lookup by name is what fails. The search restarts at the beginning each time,
        // so a replacement must not contain its own search text or the loop would not end.
        for (size_t at; (at = doc.find(c.from)) != std::string::npos;)
            doc.replace(at, std::string(c.from).size(), c.to);
        // Caught by hand rather than with EXPECT_THROW because the message is checked too: it has
        // to name the missing map or action.
        try {
            TouchControls controls(doc);
            ADD_FAILURE() << c.from << ": no exception";
        } catch (const engine::InputLookupError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(TouchControls("{ not json"), std::runtime_error);
}

namespace {
// One object implements both interfaces, so touch and stick notifications land in a single list
// and their relative order can be checked.
struct Receiver : TouchControls::ITouchActions, TouchControls::IGamepadActions {
    std::vector<std::string> calls;
    void OnTouchInput(const InputCallbackContext&) override { calls.push_back("input"); }
    void OnTouchPress(const InputCallbackContext& c) override {
        // Just the press records its phase. Whatever is neither started nor canceled counts as
        // performed.
        calls.push_back(c.Started() ? "press started" : c.Canceled() ? "press canceled" : "press performed");
    }
    void OnTouchPosition(const InputCallbackContext&) override { calls.push_back("position"); }
    void OnMoveStick(const InputCallbackContext&) override { calls.push_back("stick"); }
};

// Sums the three phases: an action with one receiver attached gives 3, and one attached twice
// would give 6.
size_t ListenerCount(const engine::InputAction& a) {
    return a.StartedEvent.Count() + a.PerformedEvent.Count() + a.CanceledEvent.Count();
}
}  // namespace

TEST_F(TouchControlsTest, SetCallbacksAttachesOnceAndDetachesWithNone) {
    TouchControls controls(DOCUMENT);
    controls.Enable();
    Receiver r, other;
    auto touch = controls.Touch();
    auto pad = controls.Gamepad();

    // Setting the same receiver again must not add a second set of listeners, so the count below
    // stays at 3 per action.
    touch.SetCallbacks(&r);
    touch.SetCallbacks(&r);
    pad.SetCallbacks(&r);
    pad.SetCallbacks(&r);
    for (auto* a : controls.GetEnumerator()) EXPECT_EQ(ListenerCount(*a), 3u) << a->Name();

    // Queued input takes effect in Update, so the receiver's calls are complete once it returns.
    InputSystem::QueueTouch(TouchPhase::Began, {5, 5});
    InputSystem::QueueLeftStick({0.5f, 0.0f});
    InputSystem::Update();
    EXPECT_EQ(r.calls, (Strings{"input", "press started", "press performed", "position", "stick"}))
        << "each notification reaches the receiver once";

    // Replacing the receiver moves every attachment; none detaches all of them.
    touch.SetCallbacks(&other);
    // Still 3 and not 6: the old receiver was detached before the new one was attached.
    EXPECT_EQ(ListenerCount(touch.TouchPress()), 3u);
    touch.SetCallbacks(nullptr);
    pad.SetCallbacks(nullptr);
    for (auto* a : controls.GetEnumerator()) EXPECT_EQ(ListenerCount(*a), 0u) << a->Name();
    r.calls.clear();
    // The actions are still enabled and the finger is still down, so lifting it would notify any
    // receiver that had stayed attached.
    InputSystem::QueueTouch(TouchPhase::Ended, {5, 5});
    InputSystem::Update();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(other.calls.empty());
}

// The two actions track different things. The press belongs to whichever finger holds slot 0,
// while the position belongs to the primary touch, which does not pass to another finger when the
// first one lifts.
TEST_F(TouchControlsTest, PressFollowsFirstSlotWhilePositionFollowsPrimaryTouch) {
    TouchControls controls(DOCUMENT);
    controls.Enable();
    std::vector<std::string> press;
    controls.Touch().TouchPress().StartedEvent.Add(
        [&](const InputCallbackContext&) { press.push_back("started"); });
    controls.Touch().TouchPress().CanceledEvent.Add(
        [&](const InputCallbackContext&) { press.push_back("canceled"); });
    auto position = [&] { return controls.Touch().TouchPosition().ReadValue<glm::vec2>(); };

    // The last argument is the finger's id. All four events are handled in order within one
    // Update, so the press reports started for finger 1, canceled when it lifts and started again
    // for finger 3; finger 2 adds nothing.
    InputSystem::QueueTouch(TouchPhase::Began, {10, 10}, 1);  // primary, slot 0
    InputSystem::QueueTouch(TouchPhase::Began, {50, 50}, 2);  // slot 1
    InputSystem::QueueTouch(TouchPhase::Ended, {10, 10}, 1);  // slot 0 free, no primary until all lift
    InputSystem::QueueTouch(TouchPhase::Began, {90, 90}, 3);  // takes slot 0
    InputSystem::Update();
    EXPECT_EQ(press, (Strings{"started", "canceled", "started"}));
    EXPECT_EQ(position(), glm::vec2(10, 10)) << "the primary touch is still the first finger's last point";

    press.clear();
    // Finger 2 still sits in slot 1, so its end leaves the press held by finger 3 untouched.
    InputSystem::QueueTouch(TouchPhase::Ended, {50, 50}, 2);
    InputSystem::Update();
    EXPECT_TRUE(press.empty()) << "lifting a finger outside slot 0 cancels nothing";
}
