// The look, drawn offscreen (SDL_VIDEODRIVER=offscreen, software GL; skipped where no GL 3.3 context can
// be made): fixed scenes compared with reference pictures kept in tests/frontend/reference, walls that
// fade in front of the player, signs kept in view, and the whole first level played by the autopilot
// with the player visible and no sign under the top bar, asked of the renderer's occlusion queries.
//
// A reference picture changes only on purpose: run the suite with KG_UPDATE_REFERENCES=1 to write the
// pictures again, look at them, and commit them with the change that made them.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Camera.h"
#include "DemoScene.h"
#include "GlTestSupport.h"
#include "Overlay.h"
#include "Renderer.h"
#include "SafeArea.h"
#include "SceneAdapter.h"
#include "ScreenUi.h"
#include "Window.h"
#include "autopilot/Autopilot.h"
#include "engine/Engine.h"
#include "engine/InputSystem.h"
#include "engine/MathUtil.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "rooms/SlotPayZone.h"
#include "support/TempDir.h"
#include "ui/TutorialStepHints.h"

namespace {

using namespace frontend;

const std::filesystem::path REFERENCES =
    std::filesystem::path(KG_ASSET_DIR).parent_path() / "tests/frontend/reference";

// How far a picture may drift from its reference (another Mesa or LLVM build rounds a little
// differently): the mean difference over every channel of every pixel, 0..255, and the share of pixels
// with a channel off by more than 48.
constexpr double MAX_MEAN_DIFFERENCE = 1.5;
constexpr double MAX_DIFFERENT_SHARE = 0.005;

// The shipped game with the seed, on a saved game of its own in `dir`.
engine::EngineOptions ShippedGame(const std::filesystem::path& dir, std::uint64_t seed) {
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    o.assetRoot = KG_ASSET_DIR;
    o.seed = seed;
    return o;
}

Image LoadPng(const std::filesystem::path& file) {
    Image img;
    int w = 0, h = 0, channels = 0;
    stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
    if (!png) return img;
    img.width = w;
    img.height = h;
    img.rgb.assign(png, png + size_t(w) * size_t(h) * 3);
    stbi_image_free(png);
    return img;
}

// Compares `img` with the reference `name`.png; with KG_UPDATE_REFERENCES set, writes it instead.
void ExpectMatchesReference(const Image& img, const std::string& name) {
    const auto file = REFERENCES / (name + ".png");
    if (std::getenv("KG_UPDATE_REFERENCES")) {
        std::filesystem::create_directories(REFERENCES);
        std::string error;
        ASSERT_TRUE(WritePng(img, file, error)) << error;
        return;
    }
    const Image ref = LoadPng(file);
    ASSERT_FALSE(ref.Empty()) << "no reference picture " << file << " (KG_UPDATE_REFERENCES=1 writes it)";
    ASSERT_EQ(ref.width, img.width);
    ASSERT_EQ(ref.height, img.height);
    double sum = 0.0;
    long long different = 0;
    for (size_t i = 0; i < img.rgb.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(img.rgb[i + c]) - int(ref.rgb[i + c]));
            sum += d;
            worst = std::max(worst, d);
        }
        different += worst > 48 ? 1 : 0;
    }
    const double mean = sum / double(img.rgb.size());
    const double share = double(different) / double(img.width * img.height);
    if (mean > MAX_MEAN_DIFFERENCE || share > MAX_DIFFERENT_SHARE) {
        std::string error;
        WritePng(img, REFERENCES / (name + ".actual.png"), error);
        ADD_FAILURE() << name << ": mean difference " << mean << " (at most " << MAX_MEAN_DIFFERENCE << "), "
                      << share * 100.0 << "% of pixels differ (at most " << MAX_DIFFERENT_SHARE * 100.0
                      << "%); the picture is in " << (REFERENCES / (name + ".actual.png"));
    }
}

class Look : public ::testing::Test {
  protected:
    void Open(glm::ivec2 size) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = size.x;
        config.height = size.y;
        config.hidden = true;
        config.vsync = false;
        std::string error;
        _window = Window::Create(config, error);
        if (!_window) GTEST_SKIP() << "no GL 3.3 context here: " << error;
        testutil::KeepGlDriverLoaded();
        _renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(_renderer->Init(error)) << error;
    }
    void SetUp() override { Open({540, 960}); }
    void TearDown() override {
        _renderer.reset();
        _window.reset();
    }
    Image Render(const FrameDrawList& list, bool picture = true) {
        _window->PollEvents(nullptr);
        _ui.SetElements(list.ui);
        _window->BeginFrame();
        _renderer->Draw(list, _window->DrawableSize());
        DrawOverlay(list, _window->Size(), _window->GetFonts(), _ui);
        _window->EndFrame();
        Image image = picture ? _window->ReadBackBuffer() : Image{};
        _window->Swap();
        return image;
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    ScreenUi _ui;
};

DrawItem Item(Shape shape, glm::vec3 centre, glm::vec3 size, glm::vec4 color) {
    DrawItem i;
    i.shape = shape;
    i.model = glm::translate(glm::mat4(1.0f), centre);
    i.size = size;
    i.color = color;
    return i;
}

// A room corner as the game frames it: the camera 52 degrees down from the south, a wall between it and
// a player standing just north of the wall, a box and a coin beside it, all on a light floor.
FrameDrawList WallScene(bool wallIsOccluder) {
    FrameDrawList list;
    list.drawGrid = false;
    const glm::vec3 player{0.0f, 0.0f, 0.0f};
    list.camera.position = player + glm::vec3(0.0f, 24.3f, -19.0f);
    list.camera.rotation = engine::math::LookRotation(player - list.camera.position);
    list.camera.verticalFov = VerticalFov(36.0f, 540.0f / 960.0f);
    list.items.push_back(Item(Shape::Box, {0, -0.1f, 0}, {30, 0.2f, 40}, {0.95f, 0.93f, 0.89f, 1}));
    DrawItem wall = Item(Shape::Box, {0, 1.25f, -0.8f}, {12, 2.5f, 0.4f}, {0.55f, 0.56f, 0.65f, 1});
    wall.occluder = wallIsOccluder;
    list.items.push_back(wall);
    DrawItem body =
        Item(Shape::Capsule, player + glm::vec3(0, 0.75f, 0), {0.7f, 1.5f, 0.7f}, {0.95f, 0.5f, 0.2f, 1});
    body.focus = true;
    list.items.push_back(body);
    list.items.push_back(Item(Shape::Box, {3, 0.5f, 3}, {1, 1, 1}, {0.3f, 0.6f, 0.9f, 1}));
    list.items.push_back(
        Item(Shape::Cylinder, {-2.5f, 0.5f, 2}, {0.8f, 0.2f, 0.8f}, {0.96f, 0.77f, 0.26f, 1}));
    return list;
}

TEST_F(Look, FixedScenesMatchTheirReferencePictures) {
    {
        SCOPED_TRACE("demo scene");
        ExpectMatchesReference(Render(DemoScene::Build(_window->Size())), "demo_scene_portrait");
    }
    {
        SCOPED_TRACE("a wall between the camera and the player");
        ExpectMatchesReference(Render(WallScene(true)), "wall_before_player");
    }
}

TEST_F(Look, WhatStandsBetweenTheCameraAndThePlayerFadesAndThePlayerStaysVisible) {
    _renderer->SetMeasureFocus(true);
    _renderer->SetClearTheView(false);
    Render(WallScene(true), false);
    const FocusVisibility hidden = _renderer->LastFocus();
    ASSERT_GT(hidden.total, 100) << "the player was drawn";
    EXPECT_LT(hidden.Share(), 0.1f) << "the wall hides the player standing behind it";
    EXPECT_EQ(_renderer->LastFadedWalls(), 0);

    _renderer->SetClearTheView(true);
    const Image img = Render(WallScene(true));
    EXPECT_EQ(_renderer->LastFadedWalls(), 1);
    EXPECT_GT(_renderer->LastFocus().Share(), 0.95f) << "the faded wall no longer hides the player";
    // The wall's rim stays: the floor right in front of the wall's foot is the wall's grey.
    const ScreenPoint foot = WorldToScreen(WallScene(true).camera, _window->Size(), {4.0f, 0.1f, -0.95f});
    const glm::ivec3 rim = img.At(int(foot.pixel.x), int(foot.pixel.y));
    EXPECT_LT(std::abs(rim.x - rim.z), 40) << "the rim is the wall's grey";
    EXPECT_LT(rim.x, 200) << "the rim is solid";

    // Something else in the way (not a wall: a slide, a door's lintel) fades too.
    Render(WallScene(false), false);
    EXPECT_EQ(_renderer->LastFadedWalls(), 1);
    EXPECT_GT(_renderer->LastFocus().Share(), 0.95f);

    // A wall that is not in the way stays solid.
    FrameDrawList aside = WallScene(true);
    aside.items[1].model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.25f, 6.0f));
    Render(aside, false);
    EXPECT_EQ(_renderer->LastFadedWalls(), 0);
}

TEST_F(Look, ShadowsFallAwayFromTheSunAndOnlyThere) {
    FrameDrawList list = WallScene(true);
    list.items.resize(1);  // the floor
    list.items.push_back(Item(Shape::Box, {0, 1.0f, 0}, {1, 2, 1}, {0.9f, 0.2f, 0.2f, 1}));
    const Image img = Render(list);
    const glm::vec3 away =
        -glm::normalize(glm::vec3(Renderer::LIGHT_DIRECTION.x, 0, Renderer::LIGHT_DIRECTION.z));
    auto floorAt = [&](glm::vec3 p) {
        const ScreenPoint s = WorldToScreen(list.camera, _window->Size(), p);
        const glm::ivec3 c = img.At(int(s.pixel.x), int(s.pixel.y));
        return c.x + c.y + c.z;
    };
    const int shadowed = floorAt(away * 1.2f), lit = floorAt(-away * 1.2f), far = floorAt(away * 6.0f);
    EXPECT_LT(shadowed, lit * 8 / 10) << "the floor behind the box, away from the sun, lies in its shadow";
    EXPECT_NEAR(far, lit, lit / 20) << "the shadow ends";
}

// The still shapes' shadows are drawn once and kept while a moving shape's shadow is drawn every frame
// (and taken away where it was): the picture is that of a renderer drawing the frame afresh.
TEST_F(Look, KeptShadowsOfStillShapesMatchAFrameDrawnAfresh) {
    FrameDrawList list = WallScene(true);
    list.items.resize(1);  // the floor
    list.items[0].still = true;
    list.items.push_back(Item(Shape::Box, {-2.5f, 1.0f, 2.0f}, {1, 2, 1}, {0.3f, 0.6f, 0.9f, 1}));
    list.items.back().still = true;
    list.items.push_back(
        Item(Shape::Capsule, {1.5f, 0.75f, -1.0f}, {0.7f, 1.5f, 0.7f}, {0.9f, 0.2f, 0.2f, 1}));
    const std::size_t moving = list.items.size() - 1;
    auto differing = [](const Image& a, const Image& b) {
        long long n = 0;
        for (size_t i = 0; i < a.rgb.size(); i += 3)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > 8) {
                    ++n;
                    break;
                }
        return n;
    };
    auto afresh = [&] {
        std::unique_ptr<Renderer> kept = std::move(_renderer);
        _renderer = std::make_unique<Renderer>();
        std::string error;
        EXPECT_TRUE(_renderer->Init(error)) << error;
        const Image img = Render(list);
        _renderer = std::move(kept);
        return img;
    };
    const Image first = Render(list);
    for (float z : {0.0f, 1.0f, 2.0f}) {
        list.items[moving].model = glm::translate(glm::mat4(1.0f), {1.5f, 0.75f, z});
        Render(list, false);
    }
    const Image kept = Render(list);
    EXPECT_EQ(_renderer->StillShadowRedraws(), 1) << "the camera and the still shapes stayed";
    EXPECT_GT(differing(first, kept), 200) << "the capsule and its shadow moved";
    EXPECT_EQ(differing(kept, afresh()), 0) << "no shadow left where the capsule stood";

    // A still shape that changes after all (moved by a scene, bought again) is drawn afresh.
    list.items[1].model = glm::translate(glm::mat4(1.0f), {-2.5f, 1.0f, 0.5f});
    const Image moved = Render(list);
    EXPECT_EQ(_renderer->StillShadowRedraws(), 2);
    EXPECT_EQ(differing(moved, afresh()), 0);
}

// The same renderer on an OpenGL ES 3.0 context (what WebGL 2 offers): its shaders compile with the ES
// header, and the wall scene looks as it does on desktop GL.
TEST(LookOnOpenGlEs, TheShadersCompileAndDrawTheSamePicture) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.width = 540;
    config.height = 960;
    config.hidden = true;
    config.vsync = false;
    config.openGlEs = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(config, error);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
    testutil::KeepGlDriverLoaded();
    Image img;
    {
        Renderer renderer;
        ASSERT_TRUE(renderer.Init(error)) << error;
        renderer.SetMeasureFocus(true);
        window->PollEvents(nullptr);
        window->BeginFrame();
        renderer.Draw(WallScene(true), window->DrawableSize());
        window->EndFrame();
        img = window->ReadBackBuffer();
        window->Swap();
        EXPECT_EQ(renderer.LastFadedWalls(), 1);
        EXPECT_GT(renderer.LastFocus().visible, 0) << "ES has only any-samples-passed queries: a yes or no";
    }
    window.reset();
    ExpectMatchesReference(img, "wall_before_player");
}

TEST(SafeArea, SignsSlideInsideTheViewAndBelowTheTopBarAndFarOrCoveredOnesGo) {
    FrameDrawList list;
    UiElement bar;  // the money panel
    bar.kind = UiKind::Rect;
    bar.min = {350, 20};
    bar.max = {520, 80};
    list.ui = {bar};
    auto sign = [](int group, glm::vec2 min, glm::vec2 size) {
        UiElement e;
        e.kind = UiKind::Text;
        e.text = "Sign";
        e.keepOnScreen = group;
        e.min = min;
        e.max = min + size;
        return e;
    };
    list.worldUi = {
        sign(1, {-60, 400}, {200, 40}),   // cut by the left edge
        sign(2, {380, 40}, {150, 40}),    // under the money panel
        sign(2, {380, 40}, {150, 40}),    // the same canvas's second element moves with it
        sign(3, {-900, 400}, {200, 40}),  // far outside: its room is not in view
        sign(0, {-60, 600}, {200, 40}),   // a price label: not kept on screen
        sign(4, {100, -30}, {150, 40}),   // its door under the top bar: it would have to move too far
        sign(6, {20, 700}, {150, 40}),    // where it stands
        sign(7, {-20, 710}, {150, 40})};  // slid in, it would cover the one before
    KeepOnScreen(list, {540, 960});
    ASSERT_EQ(list.worldUi.size(), 5u);
    EXPECT_EQ(list.worldUi[0].min, glm::vec2(SAFE_MARGIN, 400));
    EXPECT_EQ(list.worldUi[1].min, glm::vec2(380, 80 + SAFE_MARGIN));
    EXPECT_EQ(list.worldUi[2].min, list.worldUi[1].min);
    EXPECT_EQ(list.worldUi[3].min, glm::vec2(-60, 600));
    EXPECT_EQ(list.worldUi[4].keepOnScreen, 6) << "of two on top of each other the one that moved more goes";
    for (const ScreenRect& r : KeptGroupBounds(list.worldUi))
        EXPECT_FALSE(r.Overlaps(TopBar(list.ui, {540, 960})));
}

// The bar is what hangs from the window's top: in a landscape window the progress strip starts below its
// top 15% and still belongs to it; a panel further down or one over the whole window does not.
TEST(SafeArea, TheTopBarTakesInTheStripsHungUnderIt) {
    auto rect = [](glm::vec2 min, glm::vec2 max) {
        UiElement e;
        e.kind = UiKind::Rect;
        e.min = min;
        e.max = max;
        return e;
    };
    const std::vector<UiElement> ui = {rect({15, 20}, {180, 80}),     // the buttons, in the top 15%
                                       rect({230, 90}, {730, 138}),   // the strip under them
                                       rect({235, 140}, {725, 180}),  // a hint under the strip
                                       rect({300, 300}, {600, 360}),  // a panel far below: not the bar
                                       rect({0, 100}, {960, 540})};   // the window's dimming: not a bar
    const ScreenRect bar = TopBar(ui, {960, 540});
    EXPECT_EQ(bar.min, glm::vec2(15, 20));
    EXPECT_EQ(bar.max, glm::vec2(730, 180));
    EXPECT_EQ(TopBar({ui[3]}, {960, 540}).max.y, 0.0f) << "a panel in the middle is no bar";
}

// The first level from its start to the win, the autopilot playing in a portrait window: the renderer's
// occlusion queries find the player visible, and no room sign lies under the top bar or outside the
// window. Every frame is stepped; every 60th (once a game second) is drawn and checked, which keeps
// the sanitizer build's run at a minute or two.
TEST_F(Look, TheWholeFirstLevelKeepsThePlayerInViewAndTheSignsOffTheTopBar) {
    testing_support::TempDir dir;
    engine::Engine e(ShippedGame(dir.Path(), 3));
    e.Prefs().SetInt("ShowGameTutorial", 1);
    ASSERT_TRUE(e.Scenes().LoadStartScene().Succeeded());
    for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "Level1"; ++i) e.StepFrame();
    ASSERT_EQ(e.Scenes().ActiveSceneName(), "Level1");

    SceneAdapter adapter(e);
    Autopilot::Autopilot autopilot;
    _renderer->SetMeasureFocus(true);
    const glm::ivec2 size = _window->Size();
    constexpr int EVERY = 60;
    constexpr int LIMIT = 35 * 60 * 60;  // 35 game minutes
    int checked = 0, fadedFrames = 0, signFrames = 0;
    float leastShare = 1.0f;
    int frame = 0;
    FrameDrawList list;
    for (; frame < LIMIT && e.Scenes().ActiveSceneName() == "Level1"; ++frame) {
        adapter.BeforeStep(size);
        autopilot.Update(e);
        e.StepFrame();
        if (frame % EVERY != 0) continue;
        list = FrameDrawList{};
        adapter.Gather(size, list);
        KeepOnScreen(list, size);
        Render(list, false);
        const FocusVisibility& focus = _renderer->LastFocus();
        if (focus.total == 0) continue;  // no player this frame (the level is being torn down)
        ++checked;
        leastShare = std::min(leastShare, focus.Share());
        EXPECT_GT(focus.Share(), 0.5f) << "game second " << frame / 60.0 << ": " << focus.visible << " of "
                                       << focus.total << " samples of the player in view";
        fadedFrames += _renderer->LastFadedWalls() > 0 ? 1 : 0;
        const ScreenRect bar = TopBar(list.ui, size);
        const std::vector<ScreenRect> signs = KeptGroupBounds(list.worldUi);
        signFrames += signs.empty() ? 0 : 1;
        for (const ScreenRect& s : signs) {
            EXPECT_FALSE(s.Overlaps(bar)) << "game second " << frame / 60.0 << ": a sign under the top bar";
            EXPECT_TRUE(s.min.x >= 0 && s.min.y >= 0 && s.max.x <= size.x && s.max.y <= size.y)
                << "game second " << frame / 60.0 << ": a sign cut by the window's edge";
        }
        if (HasFailure()) break;
    }
    EXPECT_NE(e.Scenes().ActiveSceneName(), "Level1")
        << "the autopilot completed the level in " << frame / 3600.0 << " game minutes";
    EXPECT_GT(checked, 800) << "a drawn frame a game second for the 18-25 minutes the level takes";
    EXPECT_GT(fadedFrames, 10) << "walls stood in the way now and then and were faded";
    EXPECT_GT(signFrames, checked / 2) << "signs were in view";
    std::printf("level frames %d, checked %d, walls faded in %d, least visible share %.2f\n", frame, checked,
                fadedFrames, leastShare);
}

// Two seconds of a busy first level drawn frame by frame, as the window draws it, the still shapes'
// shadows kept: the last picture is the one a renderer drawing that frame afresh makes, below the top
// bar. (A fresh renderer's sun's box sits elsewhere: shadow edges may move a little, and the far edge of
// the view, under the top bar, may lie inside one box and outside the other.)
TEST_F(Look, KeptShadowsInABusyLevelMatchAFrameDrawnAfresh) {
    testing_support::TempDir dir;
    engine::Engine e(ShippedGame(dir.Path(), 3));
    e.Prefs().SetInt("ShowGameTutorial", 1);
    ASSERT_TRUE(e.Scenes().LoadStartScene().Succeeded());
    for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "Level1"; ++i) e.StepFrame();
    Autopilot::Autopilot autopilot;
    for (int i = 0; i < 10 * 60 * 60 && e.Scenes().ActiveSceneName() == "Level1"; ++i) {
        autopilot.Update(e);
        e.StepFrame();
    }
    ASSERT_EQ(e.Scenes().ActiveSceneName(), "Level1");
    SceneAdapter adapter(e);
    const glm::ivec2 size = _window->Size();
    FrameDrawList list;
    Image kept;
    for (int frame = 0; frame < 120; ++frame) {
        adapter.BeforeStep(size);
        autopilot.Update(e);
        e.StepFrame();
        list = FrameDrawList{};
        adapter.Gather(size, list);
        kept = Render(list, frame == 119);
    }
    EXPECT_LT(_renderer->StillShadowRedraws(), 20) << "the still shadows were kept most frames";
    _renderer = std::make_unique<Renderer>();
    std::string error;
    ASSERT_TRUE(_renderer->Init(error)) << error;
    const Image afresh = Render(list);
    long long different = 0;
    const size_t below = size_t(TopBar(list.ui, size).max.y) * size_t(kept.width) * 3;
    for (size_t i = below; i < kept.rgb.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(kept.rgb[i + c]) - int(afresh.rgb[i + c])));
        different += worst > 48 ? 1 : 0;
    }
    EXPECT_LT(different, 60) << "pixels that differ: a shadow left behind or missing";
    if (HasFailure() || std::getenv("KG_WRITE_KEPT")) {
        WritePng(kept, "/tmp/kept_shadows_kept.png", error);
        WritePng(afresh, "/tmp/kept_shadows_afresh.png", error);
    }
}

// A new player's tutorial, the autopilot at the stick: the screen at three of its steps (the coins to
// collect, the first purchase, the first child to pick up), half a second after each step's words came
// up, against reference pictures: the words, the arrow and the marker, the HUD, as a player sees them.
TEST_F(Look, ThreeStepsOfTheTutorialMatchTheirReferencePictures) {
    testing_support::TempDir dir;
    engine::Engine e(ShippedGame(dir.Path(), 2));
    ASSERT_TRUE(e.Scenes().LoadStartScene().Succeeded());
    for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "GameTutorial"; ++i) e.StepFrame();
    ASSERT_EQ(e.Scenes().ActiveSceneName(), "GameTutorial");
    e.StepFrame();
    auto* hints = e.FindObjectOfType<Gameplay::UI::Tutorial::TutorialStepHints>();
    ASSERT_NE(hints, nullptr);

    SceneAdapter adapter(e);
    Autopilot::Autopilot autopilot;
    const glm::ivec2 size = _window->Size();
    const std::string wanted[] = {"TAKE_MONEY", "BUY_SLOT_0", "TAKE_CHILDREN"};
    size_t next = 0;
    int stepBegan = -1;
    std::string lastStep;
    for (int frame = 0; frame < 6 * 60 * 60 && next < std::size(wanted); ++frame) {
        adapter.BeforeStep(size);
        autopilot.Update(e);
        e.StepFrame();
        if (hints->CurrentStep() != lastStep) {
            lastStep = hints->CurrentStep();
            if (lastStep == wanted[next]) stepBegan = frame;
        }
        if (stepBegan < 0 || frame != stepBegan + 30) continue;
        FrameDrawList list;
        adapter.Gather(size, list);
        KeepOnScreen(list, size);
        ExpectMatchesReference(Render(list), "tutorial_" + wanted[next]);
        stepBegan = -1;
        ++next;
    }
    EXPECT_EQ(next, std::size(wanted)) << "the autopilot reached every step in six game minutes";
}
}  // namespace

// ------------------------------------------------------------------------------------------ the gallery

// Not a check: writes the README's gallery (docs/gallery/*.png) from the game as it plays, the autopilot
// at the stick. Run by hand after a change of the look:
//   SDL_VIDEODRIVER=offscreen ./build/release/tests_frontend --gtest_also_run_disabled_tests
//     --gtest_filter='*DISABLED_WritesTheGallery*'   (one command line)
// Each picture is taken at the first moment that shows what it is named for: the player by the
// reception (the lobby),
// the player standing for a second and a half inside each room (children in its working slots), on a
// pay zone that is part paid, the win screen after the level's last purchase, and a landscape window.
TEST(Gallery, DISABLED_WritesTheGallery) {
    const auto out = std::filesystem::path(KG_ASSET_DIR).parent_path() / "docs/gallery";
    std::filesystem::create_directories(out);
    auto play = [&](glm::ivec2 size, const std::function<std::string(engine::Engine&, int)>& wanted,
                    int limit) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        testing_support::TempDir dir;
        engine::Engine e(ShippedGame(dir.Path(), 3));
        e.Prefs().SetInt("ShowGameTutorial", 1);
        ASSERT_TRUE(e.Scenes().LoadStartScene().Succeeded());
        for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "Level1"; ++i) e.StepFrame();
        WindowConfig config;
        config.width = size.x;
        config.height = size.y;
        config.hidden = true;
        config.vsync = false;
        std::string error;
        std::unique_ptr<Window> window = Window::Create(config, error);
        if (!window) GTEST_SKIP() << error;
        testutil::KeepGlDriverLoaded();
        {
            Renderer renderer;
            ASSERT_TRUE(renderer.Init(error)) << error;
            SceneAdapter adapter(e);
            ScreenUi ui;
            Autopilot::Autopilot autopilot;
            for (int frame = 0; frame < limit; ++frame) {
                adapter.BeforeStep(size);
                autopilot.Update(e);
                e.StepFrame();
                const std::string name = wanted(e, frame);
                if (name.empty()) continue;
                FrameDrawList list;
                adapter.Gather(size, list);
                KeepOnScreen(list, size);
                ui.SetElements(list.ui);
                window->PollEvents(nullptr);
                window->BeginFrame();
                renderer.Draw(list, window->DrawableSize());
                DrawOverlay(list, size, window->GetFonts(), ui);
                window->EndFrame();
                ASSERT_TRUE(WritePng(window->ReadBackBuffer(), out / (name + ".png"), error)) << error;
                std::printf("%s at game second %.1f\n", name.c_str(), frame / 60.0);
                window->Swap();
            }
        }
        window.reset();
    };

    std::set<std::string> taken;
    std::map<std::string, int> inside;  // frames the player has stood in each room so far
    int winShown = 0;                   // frames the win screen has been up
    auto once = [&](const std::string& name) { return taken.insert(name).second ? name : std::string(); };
    play(
        {540, 960},
        [&](engine::Engine& e, int frame) -> std::string {
            const engine::GameObject* player = e.FindObject("Player");
            if (!player) return "";
            const glm::vec3 p = player->GetTransform().Position();
            if (const engine::GameObject* reception = e.FindObject("Reception");
                reception && frame > 20 * 60) {
                inside["Reception"] = glm::length(reception->GetTransform().Position() - p) < 5.0f
                                          ? inside["Reception"] + 1
                                          : 0;
                if (inside["Reception"] == 30) return once("lobby");
            }
            if (frame > 60 * 60)
                for (const char* room : {"Bathroom", "Playground", "DiningRoom", "Bedroom"}) {
                    const engine::GameObject* r = e.FindObject(room);
                    const glm::vec3 c = r ? r->GetTransform().Position() : glm::vec3(1e9f);
                    const bool in = std::abs(p.x - c.x) < 6.0f && std::abs(p.z - c.z) < 4.0f;
                    inside[room] = in ? inside[room] + 1 : 0;
                    if (inside[room] == 90) return once(std::string("room-") + room);
                }
            for (auto* zone : e.FindObjectsOfType<LevelEnvironment::Room::SlotPayZone>()) {
                const float share = zone->PaidShare();
                if (share > 0.3f && share < 0.8f && glm::length(zone->GetTransform().Position() - p) < 1.5f &&
                    frame > 30 * 60)
                    return once("pay-zone-filling");
            }
            if (e.FindObject("Game") && !taken.count("win")) {
                const engine::GameObject* win = e.FindObject("WinScreen");
                winShown = win && win->ActiveInHierarchy() ? winShown + 1 : 0;
                if (winShown == 50) return once("win");  // the count-up takes about 1.3 s
            }
            return "";
        },
        30 * 60 * 60);
    play(
        {960, 540},
        [&](engine::Engine&, int frame) -> std::string { return frame == 100 * 60 ? once("landscape") : ""; },
        100 * 60 + 1);
    for (const char* name : {"lobby", "room-Bathroom", "room-Playground", "room-DiningRoom", "room-Bedroom",
                             "pay-zone-filling", "win", "landscape"})
        EXPECT_TRUE(taken.count(name)) << name << " was never seen";
}
