// The level's screens on the shipped screens template: which screens show when, one press per button,
// the in-game money text, the win count-up (its steps, its timing, its layout at several screen shapes)
// and the win flow of a real level on to the next one; the camera-facing canvas.
#include <gtest/gtest.h>

#include <glm/gtx/vector_angle.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CameraDirector.h"
#include "engine/Engine.h"
#include "engine/MathUtil.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/UiCollider2D.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"
#include "engine/UiTriggerArea2D.h"
#include "frame/EventBus.h"
#include "frame/GameEntityManager.h"
#include "frame/GameEvents.h"
#include "frame/GameProcess.h"
#include "support/GameFixture.h"
#include "ui/CanvasRotatedToCamera.h"
#include "ui/CoinView.h"
#include "ui/GameViewController.h"
#include "ui/MoneyCounter.h"
#include "ui/MoneyEmiter.h"
#include "ui/MoneyView.h"

using namespace Services::Events;
using Gameplay::Level::UI::CanvasRotatedToCamera;
using Gameplay::Level::UI::MoneyCounter;
using Gameplay::Level::UI::MoneyEmiter;
using Gameplay::Level::UI::MoneyView;

namespace {

int g_restarts = 0, g_continues = 0, g_mainMenus = 0, g_pauses = 0;
void CountRestart(const PressRestartEvent&) {
    ++g_restarts;
}
void CountContinue(const PressContinueEvent&) {
    ++g_continues;
}
void CountMainMenu(const PressMainMenuEvent&) {
    ++g_mainMenus;
}
void CountPause(const PressPauseEvent&) {
    ++g_pauses;
}

// The screens template alone in a scene, on a screen of the test's shape.
class ScreensTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_restarts = g_continues = g_mainMenus = g_pauses = 0;
        EventBus<PressRestartEvent>::AddListener(EventListener(&CountRestart), false);
        EventBus<PressContinueEvent>::AddListener(EventListener(&CountContinue), false);
        EventBus<PressMainMenuEvent>::AddListener(EventListener(&CountMainMenu), false);
        EventBus<PressPauseEvent>::AddListener(EventListener(&CountPause), false);
    }
    void TearDown() override {
        EventBus<PressRestartEvent>::RemoveListener(EventListener(&CountRestart));
        EventBus<PressContinueEvent>::RemoveListener(EventListener(&CountContinue));
        EventBus<PressMainMenuEvent>::RemoveListener(EventListener(&CountMainMenu));
        EventBus<PressPauseEvent>::RemoveListener(EventListener(&CountPause));
        GameFixture::TearDown();
    }
    // `step`: one frame after the load, so that every start-up hook has run.
    void LoadScreens(glm::ivec2 screen = {540, 960}, bool step = true) {
        E().System<engine::UiSystem>().SetScreenSize(screen.x, screen.y);
        ASSERT_TRUE(
            Scenes().LoadSceneFromJson("Screens", {{"objects", {{{"template", "Screens"}}}}}).Succeeded());
        if (step) E().StepFrame();
    }
    // The first object of that name in the active scene, shown or hidden.
    engine::GameObject* FindAny(const std::string& name) {
        std::function<engine::GameObject*(engine::GameObject&)> walk = [&](engine::GameObject& o) {
            if (o.Name() == name) return &o;
            for (engine::Transform* child : o.GetTransform().Children())
                if (engine::GameObject* found = walk(child->GetGameObject())) return found;
            return static_cast<engine::GameObject*>(nullptr);
        };
        for (engine::GameObject* root : E().RootObjects(E().ActiveSceneId()))
            if (engine::GameObject* found = walk(*root)) return found;
        return nullptr;
    }
    engine::GameObject& Find(const std::string& name) {
        engine::GameObject* o = FindAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool Shown(const std::string& name) { return Find(name).ActiveInHierarchy(); }
    engine::Button& ButtonOf(const std::string& name) { return *Find(name).GetComponent<engine::Button>(); }
    std::string TextOf(const std::string& name) { return Find(name).GetComponent<engine::Text>()->GetText(); }
    MoneyView& View() { return *Find("WinScreen").GetComponent<MoneyView>(); }
};

TEST_F(ScreensTest, ScreensFollowTheGameNotices) {
    LoadScreens({540, 960}, false);
    EXPECT_TRUE(Shown("MainMenuScreen")) << "the designer's visibility until the level starts";

    // The player's initialisation, in the scene entry's start-up, shows the balance before the level
    // reports it is ready: the screens listen from their creation, before any start-up hook.
    EventBus<PlayerUpdateBalanceEvent>::RaiseRegistrationInfo(PlayerUpdateBalanceEvent{42});
    EXPECT_EQ(TextOf("MoneyText"), "42");
    E().StepFrame();
    EventBus<GameInitCompleteEvent>::RaiseRegistrationInfo(GameInitCompleteEvent{"Screens"});
    EXPECT_EQ(TextOf("MoneyText"), "42");
    EXPECT_TRUE(Shown("InGameScreen"));
    EXPECT_FALSE(Shown("WinScreen"));
    EXPECT_FALSE(Shown("LoseScreen"));
    EXPECT_FALSE(Shown("PauseBlockPanel"));
    EventBus<StartGameEvent>::RaiseRegistrationInfo(StartGameEvent{});
    EXPECT_FALSE(Shown("MainMenuScreen"));
    EventBus<PlayerUpdateBalanceEvent>::RaiseRegistrationInfo(PlayerUpdateBalanceEvent{-3});
    EXPECT_EQ(TextOf("MoneyText"), "-3");

    EventBus<ChangeGamePauseEvent>::RaiseRegistrationInfo(ChangeGamePauseEvent{true});
    EXPECT_TRUE(Shown("PauseBlockPanel"));
    EventBus<ChangeGamePauseEvent>::RaiseRegistrationInfo(ChangeGamePauseEvent{false});
    EXPECT_FALSE(Shown("PauseBlockPanel"));

    EventBus<GameLoseEvent>::RaiseRegistrationInfo(GameLoseEvent{});
    EXPECT_FALSE(Shown("InGameScreen"));
    EXPECT_TRUE(Shown("LoseScreen"));

    EventBus<GameCompletedEvent>::RaiseRegistrationInfo(GameCompletedEvent{});
    EXPECT_TRUE(Shown("WinScreen"));
    EXPECT_FALSE(Shown("ContinueButton")) << "hidden even though the win screen shows";
    EXPECT_FALSE(Shown("MainMenuButton"));

    // Destroyed, the controller leaves the bus: a later balance reaches no freed text.
    const size_t listeners = EventBus<PlayerUpdateBalanceEvent>::ListenerCount();
    LeaveLevel();
    E().StepFrame();
    EXPECT_EQ(EventBus<PlayerUpdateBalanceEvent>::ListenerCount(), listeners - 1);
    EventBus<PlayerUpdateBalanceEvent>::RaiseRegistrationInfo(PlayerUpdateBalanceEvent{7});
}

TEST_F(ScreensTest, ContinueRestartAndMainMenuTakeOnePressThePauseButtonEvery) {
    LoadScreens();
    EventBus<GameLoseEvent>::RaiseRegistrationInfo(GameLoseEvent{});
    struct Case {
        const char* button;
        int* count;
        int expected;
    };
    // Restart is on the lose screen; continue and main menu are on the win screen, the pause button on
    // the in-game screen: each is shown for its presses.
    Find("WinScreen").SetActive(true);
    const Case cases[] = {{"RestartButton", &g_restarts, 1},
                          {"ContinueButton", &g_continues, 1},
                          {"MainMenuButton", &g_mainMenus, 1},
                          {"PauseButton", &g_pauses, 2}};
    Find("InGameScreen").SetActive(true);
    for (const Case& c : cases) {
        ButtonOf(c.button).Click();
        ButtonOf(c.button).Click();
        EXPECT_EQ(*c.count, c.expected) << c.button;
        EXPECT_EQ(ButtonOf(c.button).Interactable(), c.expected == 2) << c.button;
    }
}

// The count-up's text after each coin and when the callback came, frame by frame.
struct CountUp {
    std::vector<std::string> texts;
    engine::Ticks lastCoinAt = -1, callbackAt = -1;  // frames
    int callbacks = 0;
};

CountUp RunCountUp(engine::Engine& e, MoneyView& view, MoneyCounter& counter, engine::Text& text, int start,
                   int added, int frames = 300) {
    CountUp out;
    view.ShowMoneyWithAnimation(start, added, [&out] {
        ++out.callbacks;
        out.callbackAt = engine::Time::Tick();
    });
    out.texts.push_back(text.GetText());
    // Listening after the counter, so each report sees the text the counter has just set (several
    // coins may arrive in one frame).
    auto& area = *counter.GetComponent<engine::UiTriggerArea2D>();
    area.EnterEvent.Subscribe(&out, [&](engine::UiCollider2D&) {
        out.texts.push_back(text.GetText());
        out.lastCoinAt = engine::Time::Tick();
    });
    for (int i = 0; i < frames && out.callbacks == 0; ++i) e.StepFrame();
    area.EnterEvent.Unsubscribe(&out);
    return out;
}

TEST_F(ScreensTest, CountUpClimbsInTenStepsAndCallsBackATenthOfASecondAfterTheLastCoin) {
    // Every coin's flight ends inside the counter's area, whatever the screen's shape.
    const glm::ivec2 screens[] = {{540, 960}, {1280, 720}, {1080, 2400}};
    for (glm::ivec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        LoadScreens(screen);
        EventBus<GameCompletedEvent>::RaiseRegistrationInfo(GameCompletedEvent{});
        auto& counter = *Find("Counter").GetComponent<MoneyCounter>();
        auto& text = *Find("CounterText").GetComponent<engine::Text>();
        const CountUp run = RunCountUp(E(), View(), counter, text, 0, 95);
        EXPECT_EQ(run.texts,
                  (std::vector<std::string>{"0", "9", "18", "27", "36", "45", "54", "63", "72", "81", "90"}))
            << "coins of 9: the remainder 5 is not shown";
        ASSERT_EQ(run.callbacks, 1);
        EXPECT_EQ(run.callbackAt - run.lastCoinAt, engine::Time::TicksFor(MoneyCounter::CALLBACK_DELAY))
            << "on the frame the delay ends";
        LeaveLevel();
    }
}

TEST_F(ScreensTest, BurstSizesAndWhatTheCounterIgnores) {
    LoadScreens();
    Find("WinScreen").SetActive(true);
    auto& emitter = *Find("Emitter").GetComponent<MoneyEmiter>();
    auto& counter = *Find("Counter").GetComponent<MoneyCounter>();
    auto& text = *Find("CounterText").GetComponent<engine::Text>();
    auto coin = E().Scenes().LoadTemplate("WinCoin");
    ASSERT_TRUE(coin.Ok());

    // A part count of 0 (or below) makes one coin with the whole sum, in one frame.
    struct Case {
        int parts;
        int coins;
        int each;
    };
    for (const Case c : {Case{0, 1, 95}, Case{-4, 1, 95}, Case{3, 3, 31}}) {
        int bursts = 0;
        emitter.OnEmitCoinsEvent.Subscribe(&bursts, [&bursts] { ++bursts; });
        emitter.Emit(coin.Value(), 95, c.parts);
        E().StepFrames(c.coins);
        EXPECT_EQ(bursts, 1) << c.parts;
        emitter.OnEmitCoinsEvent.Unsubscribe(&bursts);
        ASSERT_EQ(emitter.Coins().size(), size_t(c.coins)) << c.parts;
        for (engine::GameObject* made : emitter.Coins()) {
            EXPECT_EQ(made->GetComponent<Gameplay::Level::UI::CoinView>()->GetSum(), c.each) << c.parts;
            EXPECT_FALSE(made->ActiveSelf()) << "made hidden";
        }
    }

    // Without a callback the counter only shows the sum; an object without a CoinView changes nothing.
    counter.Init(5, 1, nullptr);
    engine::GameObject& stranger = E().CreateObject("Stranger", &Find("WinScreen").GetTransform());
    stranger.AddComponent<engine::UiRect>().SetSize({80, 80});
    stranger.AddComponent<engine::UiCollider2D>();
    stranger.GetTransform().SetPosition(Find("Counter").GetTransform().Position());
    E().StepFrames(3);
    EXPECT_EQ(text.GetText(), "5");
    EXPECT_EQ(counter.Parts(), 1);
    EXPECT_TRUE(stranger.ActiveSelf());

    engine::GameObject& last = *emitter.Coins().back();
    last.SetActive(true);
    last.GetTransform().SetPosition(Find("Counter").GetTransform().Position());
    E().StepFrames(12);
    EXPECT_EQ(text.GetText(), "36") << "5 + the coin's 31, and no callback to call";
    EXPECT_EQ(counter.Parts(), 0);
    EXPECT_FALSE(last.ActiveSelf()) << "an arrived coin hides";
}

TEST_F(ScreensTest, CameraFacingCanvasTurnsOnlyWhileEnabled) {
    LoadScreens();
    engine::Transform& camera = E().System<engine::CameraDirector>().MainCameraTransform();
    engine::GameObject& label = E().CreateObject("PriceCanvas");
    auto& facing = label.AddComponent<CanvasRotatedToCamera>();
    Gameplay::Level::GameEntity::GameEntityManager ticks;

    auto look = [&](glm::vec3 euler) {
        camera.SetRotation(engine::math::FromEuler(euler));
        ticks.OnLateUpdate();
    };
    auto facesCamera = [&] { return glm::angle(label.GetTransform().Forward(), camera.Forward()) < 1e-3f; };
    look({50, 30, 0});
    EXPECT_TRUE(facesCamera());
    EXPECT_NEAR(label.GetTransform().Right().y, 0.0f, 1e-4f) << "upright: the world's up stays up";

    facing.SetEnabled(false);
    const glm::quat before = label.GetTransform().Rotation();
    look({20, -70, 0});
    EXPECT_EQ(label.GetTransform().Rotation(), before) << "a disabled canvas stops turning";
    facing.SetEnabled(true);
    look({20, -70, 0});
    EXPECT_TRUE(facesCamera()) << "and turns again once enabled";
    E().Destroy(label);
    E().StepFrame();
    ticks.OnLateUpdate();  // unregistered with its object
    EXPECT_EQ(Gameplay::Level::GameEntity::GameEntityManager::TickLateCount(), 0u);
}

// The real level: completion shows the win screen, the count-up runs and the next level loads.
TEST_F(ScreensTest, AWonLevelCountsUpAndContinuesToTheNextLevel) {
    MakeSingletons();
    Enter("Level1");
    EXPECT_TRUE(Shown("InGameScreen"));
    EXPECT_FALSE(Shown("MainMenuScreen"));
    auto* process = E().FindObject("Game")->GetComponent<Gameplay::GameProcess>();
    ASSERT_NE(process, nullptr);
    process->LevelCompleted();
    EXPECT_TRUE(Shown("WinScreen"));
    EXPECT_FALSE(Shown("ContinueButton"));
    EXPECT_FALSE(Shown("InGameScreen"));
    const auto* saved = EventBus<SaveMoneyEvent>::CurrentInfoState();
    ASSERT_NE(saved, nullptr);
    const int expected =
        saved->CurrentSum + saved->AddedSum / MoneyView::PARTS_COUNT * MoneyView::PARTS_COUNT;
    std::string last;
    for (int i = 0; i < 300 && Scenes().ActiveSceneName() == "Level1"; ++i) {
        if (engine::GameObject* t = FindAny("CounterText")) last = t->GetComponent<engine::Text>()->GetText();
        E().StepFrame();
    }
    EXPECT_EQ(last, std::to_string(expected)) << "the count-up reached its end before the level changed";
    EXPECT_EQ(g_continues, 1) << "the count-up's end is the one continue";
    EXPECT_TRUE(StepUntilActive("Level2"));
}

}  // namespace
