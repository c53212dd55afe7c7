// The touch and gamepad controls: the carried document as the game ships it, the lookups made at
// creation, receiver attachment through SetCallbacks, and how the bindings follow fingers.
#include "input/TouchControls.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/InputSystem.h"

using Core::Input::TouchControls;
using engine::InputCallbackContext;
using engine::InputSystem;
using engine::TouchPhase;
using nlohmann::ordered_json;

namespace {

// Clears the static input state on both sides of each test, so a finger left down or a stick left
// deflected by one test cannot reach the next one, or a later test of another fixture.
class TouchControlsTest : public ::testing::Test {
  protected:
    void SetUp() override { InputSystem::Reset(); }
    void TearDown() override { InputSystem::Reset(); }
};

// Returns the keys in stored order. ordered_json keeps the order of the document, where plain json
// would sort them, so comparing the result with a list checks the order as well as the names.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

using Strings = std::vector<std::string>;

// Read once during static initialisation, before any test runs. It is const, so a test that needs
// a damaged document edits its own copy.
const std::string DOCUMENT = TouchControls::ReadDocument(KG_ASSET_DIR);

}  // namespace

// Gathers the actions and bindings of both maps into two flat lists and compares them row by row
// with the tables. The tables must therefore follow document order, and any added, removed or
// moved entry has to be changed here as well.
TEST_F(TouchControlsTest, DocumentHasTheShippedLayoutNamesAndIds) {
    const ordered_json doc = ordered_json::parse(DOCUMENT);
    // Parsing and dumping again must reproduce the text byte for byte. This works because the key
    // order survives the parse, and even a trailing newline in DOCUMENT would fail, since dump
    // writes none.
    EXPECT_EQ(doc.dump(4), DOCUMENT) << "4-space indentation, no stray whitespace";
    EXPECT_EQ(Keys(doc), (Strings{"name", "maps", "controlSchemes"}));
    EXPECT_EQ(doc["name"], "TouchControls");
    EXPECT_TRUE(doc["controlSchemes"].is_array() && doc["controlSchemes"].empty());

    struct MapRow {
        const char* name;
        const char* id;
    };
    // The position in this table is the map number used by the rows below: 0 is Touch and 1 is
    // Gamepad.
    const MapRow maps[] = {{"Touch", "552d7ca9-50a8-4d8e-a5da-51cc7abd163c"},
                           {"Gamepad", "d92d359d-7316-44b6-a5bd-beb1fc16352d"}};
    struct ActionRow {
        int map;
        const char* name;
        const char* type;
        const char* expected;
        const char* id;
    };
    // TouchInput is the one action with an empty expected control type.
    const ActionRow actions[] = {
        {0, "TouchInput", "PassThrough", "", "2a0729b2-dbe9-484f-a6ad-75e62adb8be8"},
        {0, "TouchPress", "Button", "Button", "89de6d17-e17d-4335-beb0-0d6ea9824b10"},
        {0, "TouchPosition", "PassThrough", "Vector2", "3c1f5556-e27a-4458-bfa4-85e21e4ab5ff"},
        {1, "MoveStick", "PassThrough", "Vector2", "556f88c3-3853-4c33-87a3-f98f564b33b8"},
    };
    struct BindingRow {
        int map;
        const char* id;
        const char* path;
        const char* interactions;
        const char* action;
    };
    // Bindings are not in the order of the actions: the one for TouchPosition comes before the one
    // for TouchPress. Only the press binding carries an interaction.
    const BindingRow bindings[] = {
        {0, "07985b99-8ed2-4706-92c6-c4171d0bf7e9", "<Touchscreen>/primaryTouch", "", "TouchInput"},
        {0, "fecf0326-46be-4cf1-9ab7-34e1425d2281", "<Touchscreen>/primaryTouch/position", "",
         "TouchPosition"},
        {0, "2482c291-4a52-444f-8987-f7f86f6e4c98", "<Touchscreen>/touch0/press", "Press(behavior=2)",
         "TouchPress"},
        {1, "f07a7238-1808-40bf-9a6b-2d04a5982239", "<Gamepad>/leftStick", "", "MoveStick"},
    };

    ASSERT_EQ(doc["maps"].size(), 2u);
    std::vector<ordered_json> seenActions, seenBindings;
    for (size_t m = 0; m < 2; ++m) {
        const ordered_json& map = doc["maps"][m];
        EXPECT_EQ(Keys(map), (Strings{"name", "id", "actions", "bindings"}));
        EXPECT_EQ(map["name"], maps[m].name);
        EXPECT_EQ(map["id"], maps[m].id);
        for (const auto& a : map["actions"]) {
            EXPECT_EQ(Keys(a),
                      (Strings{"name", "type", "id", "expectedControlType", "processors", "interactions"}));
            seenActions.push_back(a);
            // The copy is tagged with its map number after its keys were compared; an extra "map"
            // key before that would fail the comparison. doc itself stays unchanged.
            seenActions.back()["map"] = m;
        }
        for (const auto& b : map["bindings"]) {
            EXPECT_EQ(Keys(b), (Strings{"name", "id", "path", "interactions", "processors", "groups",
                                        "action", "isComposite", "isPartOfComposite"}));
            seenBindings.push_back(b);
            seenBindings.back()["map"] = m;
        }
    }
    // This has to be an ASSERT, because the loop below indexes seenActions by table row and would
    // read past the end if the document had fewer actions.
    ASSERT_EQ(seenActions.size(), std::size(actions));
    for (size_t i = 0; i < std::size(actions); ++i) {
        SCOPED_TRACE(actions[i].name);
        const auto& a = seenActions[i];
        EXPECT_EQ(a["map"], actions[i].map);
        EXPECT_EQ(a["name"], actions[i].name);
        EXPECT_EQ(a["type"], actions[i].type);
        EXPECT_EQ(a["expectedControlType"], actions[i].expected);
        EXPECT_EQ(a["id"], actions[i].id);
        // Processors and interactions are empty for all four actions, so they are checked here and
        // have no column in the table.
        EXPECT_EQ(a["processors"], "");
        EXPECT_EQ(a["interactions"], "");
    }
    ASSERT_EQ(seenBindings.size(), std::size(bindings));
    for (size_t i = 0; i < std::size(bindings); ++i) {
        SCOPED_TRACE(bindings[i].path);
        const auto& b = seenBindings[i];
        EXPECT_EQ(b["map"], bindings[i].map);
        EXPECT_EQ(b["id"], bindings[i].id);
        EXPECT_EQ(b["path"], bindings[i].path);
        EXPECT_EQ(b["interactions"], bindings[i].interactions);
        EXPECT_EQ(b["action"], bindings[i].action);
        // The remaining fields have the same value in every binding, which is why the table leaves
        // them out.
        EXPECT_EQ(b["name"], "");
        EXPECT_EQ(b["processors"], "");
        EXPECT_EQ(b["groups"], "");
        EXPECT_EQ(b["isComposite"], false);
        EXPECT_EQ(b["isPartOfComposite"], false);
    }
}

// Looks up every map and action through the typed accessors and compares ids, so an accessor wired
// to the wrong action is caught even if a name was mistyped in the same way on both sides.
TEST_F(TouchControlsTest, CreationFindsBothMapsAndFourActions) {
    TouchControls controls(DOCUMENT);
    EXPECT_EQ(controls.Touch().Get().Name(), "Touch");
    EXPECT_EQ(controls.Touch().TouchInput().Id(), "2a0729b2-dbe9-484f-a6ad-75e62adb8be8");
    EXPECT_EQ(controls.Touch().TouchPress().Id(), "89de6d17-e17d-4335-beb0-0d6ea9824b10");
    EXPECT_EQ(controls.Touch().TouchPosition().Id(), "3c1f5556-e27a-4458-bfa4-85e21e4ab5ff");
    EXPECT_EQ(controls.Gamepad().Get().Name(), "Gamepad");
    EXPECT_EQ(controls.Gamepad().MoveStick().Id(), "556f88c3-3853-4c33-87a3-f98f564b33b8");
    // Three actions from the Touch map and one from the Gamepad map.
    EXPECT_EQ(controls.GetEnumerator().size(), 4u);
    EXPECT_TRUE(controls.Contains(&controls.Gamepad().MoveStick()));
    EXPECT_TRUE(controls.controlSchemes().empty());
    EXPECT_FALSE(controls.bindingMask().has_value());
    for (const auto& map : controls.asset->Maps())
        for (const auto& binding : map->Bindings())
            EXPECT_TRUE(controls.asset->BindingActive(binding))
                << binding.path << ": no scheme, every binding active";

    // Creation leaves the maps disabled. Enable on the controls switches both maps on together,
    // and Disable switches the whole asset off again.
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
    // The quotes are part of the search text, so only whole strings match: "Gamepad" is renamed
    // while the path <Gamepad>/leftStick stays as it is.
    const Case cases[] = {
        {"\"Gamepad\"", "\"Pad\"", "Cannot find action map 'Gamepad'"},
        {"\"TouchPosition\"", "\"Where\"", "Cannot find action 'TouchPosition'"},
    };
    for (const Case& c : cases) {
        std::string doc(DOCUMENT);
        // Replaces every occurrence, so TouchPosition is renamed in the action and in the binding
        // that refers to it. The document stays consistent and only the lookup at creation can
        // fail. The loop ends because no replacement contains its own search text.
        for (size_t at; (at = doc.find(c.from)) != std::string::npos;)
            doc.replace(at, std::string(c.from).size(), c.to);
        // Caught by hand and not with EXPECT_THROW, because the message has to name the missing
        // map or action.
        try {
            TouchControls controls(doc);
            ADD_FAILURE() << c.from << ": no exception";
        } catch (const engine::InputLookupError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // nlohmann's parse_error does not derive from std::runtime_error, so this passes only if the
    // parse failure is reported as another exception type.
    EXPECT_THROW(TouchControls("{ not json"), std::runtime_error);
}

namespace {
// Implements both interfaces and writes to one list, so a test can check the order of calls across
// the two maps.
struct Receiver : TouchControls::ITouchActions, TouchControls::IGamepadActions {
    std::vector<std::string> calls;
    void OnTouchInput(const InputCallbackContext&) override { calls.push_back("input"); }
    void OnTouchPress(const InputCallbackContext& c) override {
        // The press callback serves all three phases, so the phase is read from the context;
        // whatever is neither started nor canceled is logged as performed.
        calls.push_back(c.Started() ? "press started" : c.Canceled() ? "press canceled" : "press performed");
    }
    void OnTouchPosition(const InputCallbackContext&) override { calls.push_back("position"); }
    void OnMoveStick(const InputCallbackContext&) override { calls.push_back("stick"); }
};

// One attached receiver counts as 3, one listener for each phase. Attaching it twice would give 6.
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

    // Setting the same receiver again must leave the count at 3 per action, so a repeated call may
    // not stack listeners.
    touch.SetCallbacks(&r);
    touch.SetCallbacks(&r);
    pad.SetCallbacks(&r);
    pad.SetCallbacks(&r);
    for (auto* a : controls.GetEnumerator()) EXPECT_EQ(ListenerCount(*a), 3u) << a->Name();

    // The touch and the stick are queued together and handled by one Update. The press yields two
    // calls, started and performed, and the three pass-through actions yield one each, five in
    // all.
    InputSystem::QueueTouch(TouchPhase::Began, {5, 5});
    InputSystem::QueueLeftStick({0.5f, 0.0f});
    InputSystem::Update();
    EXPECT_EQ(r.calls, (Strings{"input", "press started", "press performed", "position", "stick"}))
        << "each notification reaches the receiver once";

    // Replacing the receiver moves every attachment; none detaches all of them.
    touch.SetCallbacks(&other);
    // Still 3 and not 6, which shows that the listeners of r were removed when other took its
    // place.
    EXPECT_EQ(ListenerCount(touch.TouchPress()), 3u);
    touch.SetCallbacks(nullptr);
    pad.SetCallbacks(nullptr);
    for (auto* a : controls.GetEnumerator()) EXPECT_EQ(ListenerCount(*a), 0u) << a->Name();
    r.calls.clear();
    // A lift would cancel the press, so with listeners left behind at least one list would fill.
    // No Update ran while other was attached, so its list must be empty as well.
    InputSystem::QueueTouch(TouchPhase::Ended, {5, 5});
    InputSystem::Update();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(other.calls.empty());
}

// The press action is bound to touch0 and the position action to primaryTouch, so the two can
// follow different fingers once the first one lifts while another is still down.
TEST_F(TouchControlsTest, PressFollowsFirstSlotWhilePositionFollowsPrimaryTouch) {
    TouchControls controls(DOCUMENT);
    controls.Enable();
    std::vector<std::string> press;
    controls.Touch().TouchPress().StartedEvent.Add(
        [&](const InputCallbackContext&) { press.push_back("started"); });
    controls.Touch().TouchPress().CanceledEvent.Add(
        [&](const InputCallbackContext&) { press.push_back("canceled"); });
    auto position = [&] { return controls.Touch().TouchPosition().ReadValue<glm::vec2>(); };

    InputSystem::QueueTouch(TouchPhase::Began, {10, 10}, 1);  // primary, slot 0
    InputSystem::QueueTouch(TouchPhase::Began, {50, 50}, 2);  // slot 1
    InputSystem::QueueTouch(TouchPhase::Ended, {10, 10}, 1);  // slot 0 free, no primary until all lift
    InputSystem::QueueTouch(TouchPhase::Began, {90, 90}, 3);  // takes slot 0
    // All four events are handled in this single Update, so the press has to go through each
    // change in the batch. Finger 1 starts and cancels, then finger 3 starts it again from slot 0,
    // while finger 2 in slot 1 adds nothing.
    InputSystem::Update();
    EXPECT_EQ(press, (Strings{"started", "canceled", "started"}));
    EXPECT_EQ(position(), glm::vec2(10, 10)) << "the primary touch is still the first finger's last point";

    press.clear();
    // Finger 3 still holds slot 0 at this point, so the press stays down while finger 2 lifts.
    InputSystem::QueueTouch(TouchPhase::Ended, {50, 50}, 2);
    InputSystem::Update();
    EXPECT_TRUE(press.empty()) << "lifting a finger outside slot 0 cancels nothing";
}
