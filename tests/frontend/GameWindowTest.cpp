// The game in its window, offscreen: the screens of a real level are drawn, the mouse clicks their
// buttons and opens the settings panel, Escape closes it, a press on a button does not reach the stick
// while one in the play area does, and a won level shows its flying coins and loads the next level.
// Everything is scripted by frame number; the run ends by frame count.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "GlTestSupport.h"
#include "RunWindow.h"
#include "SceneAdapter.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/UiRect.h"
#include "frame/GameProcess.h"
#include "input/VirtualStick.h"
#include "rooms/InteractionRoom.h"
#include "rooms/SlotPayZone.h"
#include "support/TempDir.h"
#include "ui/ComfortSettingsView.h"

namespace {

using frontend::FrameDrawList;
using frontend::UiElement;
using frontend::UiKind;

SDL_Event MouseButton(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    return e;
}

SDL_Event Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    return e;
}

// The engine's scene as the window draws it, with a script run before each frame and a look at each
// gathered picture.
class ScriptedGame : public frontend::FrameSource {
  public:
    explicit ScriptedGame(engine::Engine& e) : _engine(e), _adapter(e) {}

    std::function<void(int frame)> beforeFrame;             // frame counts from 1
    std::function<void(const FrameDrawList&)> afterGather;  // every gathered picture

    void BeforeStep(glm::ivec2 screenSize) override {
        if (++_frame == 1) testutil::KeepGlDriverLoaded();
        if (beforeFrame) beforeFrame(_frame);
        _adapter.BeforeStep(screenSize);
    }
    void Gather(glm::ivec2 screenSize, FrameDrawList& out) override {
        _adapter.Gather(screenSize, out);
        if (afterGather) afterGather(out);
    }
    bool HandlesPointer() const override { return true; }
    bool OnPointer(engine::TouchPhase phase, glm::vec2 p) override { return _adapter.OnPointer(phase, p); }
    bool OnCancel() override { return _adapter.OnCancel(); }

  private:
    engine::Engine& _engine;
    frontend::SceneAdapter _adapter;
    int _frame = 0;
};

// A button's centre in window pixels (origin top-left).
glm::vec2 WindowCentre(engine::Engine& e, const char* name, int windowHeight) {
    engine::GameObject* o = e.FindObject(name);
    if (!o) return glm::vec2(-1.0f);
    const glm::vec2 c = o->GetComponent<engine::UiRect>()->ScreenRect().Center();
    return {c.x, float(windowHeight) - c.y};
}

TEST(GameWindow, ScreensAreDrawnClickedAndAWonLevelContinues) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    o.assetRoot = KG_ASSET_DIR;
    o.seed = 3;
    engine::Engine e(o);
    e.Prefs().SetInt("ShowGameTutorial", 1);  // a player who has done the tutorial goes to the first level
    ASSERT_TRUE(e.Scenes().LoadStartScene().Succeeded());
    for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "Level1"; ++i) e.StepFrame();
    ASSERT_EQ(e.Scenes().ActiveSceneName(), "Level1");

    const glm::ivec2 size{540, 960};
    ScriptedGame game(e);
    std::map<std::string, int> seenAt;  // what the script saw, by the frame it first saw it
    auto see = [&](const std::string& what, int frame) { seenAt.emplace(what, frame); };
    auto view = [&] { return e.FindObjectOfType<Gameplay::Level::UI::ComfortSettingsView>(); };
    auto stickShown = [&] {
        auto* stick = e.FindObjectOfType<Core::Input::VirtualStick>();
        return stick && stick->GetComponent<engine::Image>()->Enabled();
    };
    int levelTwoAt = 0;
    constexpr int MAX_FRAMES = 900;  // 15 game seconds; the count-up takes about 2
    game.beforeFrame = [&](int frame) {
        const glm::vec2 gear = WindowCentre(e, "SettingsButton", size.y);
        auto push = [](SDL_Event ev) { SDL_PushEvent(&ev); };
        switch (frame) {
            case 3:  // a click on the gear button
                push(MouseButton(SDL_MOUSEBUTTONDOWN, gear));
                push(MouseButton(SDL_MOUSEBUTTONUP, gear));
                break;
            case 6:
                if (view() && view()->IsOpen()) see("panel opened by the mouse", frame);
                push(Escape());
                break;
            case 9:
                if (view() && !view()->IsOpen()) see("panel closed by Escape", frame);
                if (!e.HasQuit()) see("Escape did not close the window", frame);
                push(MouseButton(SDL_MOUSEBUTTONDOWN, gear));  // held on the button
                break;
            case 12:
                if (stickShown()) see("stick under a button press", frame);
                push(MouseButton(SDL_MOUSEBUTTONUP, gear));
                break;
            case 15:
                push(Escape());
                break;
            case 18:
                if (view() && !view()->IsOpen()) see("panel closed again", frame);
                push(MouseButton(SDL_MOUSEBUTTONDOWN, {270, 700}));
                break;
            case 21:
                if (stickShown()) {
                    // Centred under the pointer (window pixels, y down) on this portrait window.
                    const auto* stick = e.FindObjectOfType<Core::Input::VirtualStick>();
                    const glm::vec2 c = stick->GetComponent<engine::UiRect>()->ScreenRect().Center();
                    if (glm::length(glm::vec2(c.x, float(size.y) - c.y) - glm::vec2(270, 700)) < 1.0f)
                        see("stick under a press in the play area", frame);
                }
                push(MouseButton(SDL_MOUSEBUTTONUP, {270, 700}));
                break;
            case 24:
                if (auto* g = e.FindObject("Game"))
                    g->GetComponent<Gameplay::GameProcess>()->LevelCompleted();
                break;
            default:
                break;
        }
        if (levelTwoAt == 0 && e.Scenes().ActiveSceneName() == "Level2") levelTwoAt = frame;
        if ((levelTwoAt != 0 && frame >= levelTwoAt + 3) || frame >= MAX_FRAMES) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    int frames = 0, mostCoins = 0;
    game.afterGather = [&](const FrameDrawList& list) {
        ++frames;
        int coins = 0;
        for (const UiElement& el : list.ui) {
            if (el.kind == UiKind::Text && el.text == "Settings") see("the gear button drawn", frames);
            if (el.kind == UiKind::Text && el.text == "Level complete!") see("the win screen drawn", frames);
            // The flying coins: gold images of 80 canvas units, 40 pixels at this size.
            const glm::vec2 extent = el.max - el.min;
            if (el.kind == UiKind::Image && el.color.x > 0.95f && el.color.y > 0.75f && el.color.z < 0.3f &&
                std::abs(extent.x - 40.0f) < 1.0f)
                ++coins;
        }
        mostCoins = std::max(mostCoins, coins);
    };

    frontend::WindowOptions w;
    w.width = size.x;
    w.height = size.y;
    w.hidden = true;
    w.vsync = false;
    w.maxFps = 0.0;
    w.ticksPerFrame = 1;  // every drawn frame one game tick, however long it takes to draw
    w.source = &game;
    const int rc = frontend::RunWindow(e, w);
    if (rc != 0 && frames == 0) GTEST_SKIP() << "no window here";
    ASSERT_EQ(rc, 0);
    for (const char* expected :
         {"the gear button drawn", "panel opened by the mouse", "panel closed by Escape",
          "Escape did not close the window", "panel closed again", "stick under a press in the play area",
          "the win screen drawn"})
        EXPECT_TRUE(seenAt.count(expected)) << expected;
    EXPECT_FALSE(seenAt.count("stick under a button press")) << "a press on the UI stays the UI's";
    EXPECT_GE(mostCoins, 2) << "the count-up's coins fly on screen";
    EXPECT_GT(levelTwoAt, 24) << "the count-up's end loads the next level";
}

// A whole level played in the window: a rich player (the saved balance) walks with the stick from room
// to room and stands on every pay zone in turn until the last slot is bought; the level is won, the win
// screen counts up and the next level loads. The stick is steered the way a controller would.
TEST(GameWindow, ALevelIsPlayedToItsWinScreenAndTheNextLevelLoads) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    o.assetRoot = KG_ASSET_DIR;
    o.seed = 4;
    engine::Engine e(o);
    e.Prefs().SetInt("PlayerBank", 9999);
    e.Prefs().SetInt("ShowGameTutorial", 1);  // a player who has done the tutorial goes to the first level
    ASSERT_TRUE(e.Scenes().LoadStartScene().Succeeded());
    for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "Level1"; ++i) e.StepFrame();
    ASSERT_EQ(e.Scenes().ActiveSceneName(), "Level1");

    constexpr float HALL_Z = 9.0f;  // Level 1's hall, between the two rows of rooms
    auto ground = [](const engine::Transform& t) { return glm::vec2(t.Position().x, t.Position().z); };
    std::deque<glm::vec2> route;
    LevelEnvironment::Room::InteractionRoom* lastRoom = nullptr;
    engine::WeakRef<LevelEnvironment::Room::SlotPayZone> zone;
    int bought = 0, winAt = 0, levelTwoAt = 0;
    bool countedUp = false;
    ScriptedGame game(e);
    constexpr int MAX_FRAMES = 20 * 240;  // four game minutes
    game.beforeFrame = [&](int frame) {
        if (frame >= MAX_FRAMES || (levelTwoAt != 0 && frame >= levelTwoAt + 3)) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        if (e.Scenes().ActiveSceneName() == "Level2") {
            if (levelTwoAt == 0) levelTwoAt = frame;
            return;
        }
        if (e.FindObject("WinScreen")) {
            if (winAt == 0) winAt = frame;
            engine::InputSystem::QueueLeftStick({0.0f, 0.0f});
            if (engine::GameObject* t = e.FindObject("CounterText"))
                countedUp = countedUp || t->GetComponent<engine::Text>()->GetText() != "0";
            return;
        }
        auto* process = e.FindObjectOfType<Gameplay::GameProcess>();
        auto* player = e.FindObject("Player");
        if (!process || !player) return;
        const glm::vec2 at = ground(player->GetTransform());
        while (!route.empty() && glm::length(route.front() - at) < 0.4f) route.pop_front();
        if (route.empty()) {
            if (auto* z = zone.Get(); z && z->Cost() > 0) {
                engine::InputSystem::QueueLeftStick({0.0f, 0.0f});  // paying, coin by coin
                return;
            }
            if (zone.Get()) ++bought;
            zone.Reset();
            for (auto* room : process->Rooms()) {
                engine::Transform* slot = room->NextPurchasedSlot();
                if (!slot) continue;
                zone = slot->GetGameObject().GetComponentInChildren<LevelEnvironment::Room::SlotPayZone>();
                const glm::vec2 door = ground(room->EnterPoint());
                if (lastRoom != room) {
                    if (lastRoom) route.push_back(ground(lastRoom->EnterPoint()));
                    if (lastRoom) route.push_back({ground(lastRoom->EnterPoint()).x, HALL_Z});
                    route.push_back({door.x, HALL_Z});
                }
                route.push_back(door);
                if (zone.Get()) route.push_back(ground(zone.Get()->GetTransform()));
                lastRoom = room;
                break;
            }
            if (route.empty()) return;
        }
        engine::InputSystem::QueueLeftStick(glm::normalize(route.front() - at));
    };
    int frames = 0;
    game.afterGather = [&](const FrameDrawList&) { ++frames; };

    frontend::WindowOptions w;
    w.width = 270;  // a small portrait window: the run is about the game, not the picture
    w.height = 480;
    w.hidden = true;
    w.vsync = false;
    w.maxFps = 0.0;
    w.ticksPerFrame = 3;  // three ticks a drawn frame: the same game, a third of the pictures
    w.source = &game;
    const int rc = frontend::RunWindow(e, w);
    if (rc != 0 && frames == 0) GTEST_SKIP() << "no window here";
    ASSERT_EQ(rc, 0);
    EXPECT_GT(bought, 3) << "slots bought on the way";
    ASSERT_GT(winAt, 0) << "the last purchase wins the level (bought " << bought << " slots in " << frames
                        << " frames)";
    EXPECT_TRUE(countedUp) << "the win screen counted the money up";
    EXPECT_GT(levelTwoAt, winAt) << "and the next level loaded";
}

}  // namespace
