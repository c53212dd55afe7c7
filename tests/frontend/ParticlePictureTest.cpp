// Particles in pictures: thousands drawn in one batch, discs round and squares square, hidden behind
// what stands in front of them; and the win screen's confetti, compared with the same frame of the same
// game with the confetti taken away (the reference): the difference is the confetti, in its colours.
// Also the window's sound going quiet while the window is in the background.
#include <gtest/gtest.h>

#include <SDL.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "GlTestSupport.h"
#include "ParticleRenderer.h"
#include "Renderer.h"
#include "RunWindow.h"
#include "SceneAdapter.h"
#include "Screenshot.h"
#include "Window.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/InputSystem.h"
#include "engine/Particles.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "frame/GameProcess.h"
#include "support/TempDir.h"

#include <stb_image.h>

namespace {

using namespace frontend;

class ParticlePicture : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = 400;
        config.height = 400;
        config.hidden = true;
        config.vsync = false;
        std::string error;
        _window = Window::Create(config, error);
        if (!_window) GTEST_SKIP() << "no GL 3.3 context here: " << error;
        testutil::KeepGlDriverLoaded();
        _renderer = std::make_unique<Renderer>();
        _particles = std::make_unique<ParticleRenderer>();
        ASSERT_TRUE(_renderer->Init(error)) << error;
        ASSERT_TRUE(_particles->Init(error)) << error;
    }
    void TearDown() override {
        _particles.reset();  // while the window's GL context is there
        _renderer.reset();
        _window.reset();
    }

    // A camera at the origin looking along +z, nothing but the clear colour (black) behind.
    static FrameDrawList Empty() {
        FrameDrawList list;
        list.camera.position = {0.0f, 0.0f, 0.0f};
        list.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
        list.drawGrid = false;
        return list;
    }
    Image Render(const FrameDrawList& list) {
        _window->PollEvents(nullptr);
        _window->BeginFrame();
        _renderer->Draw(list, _window->DrawableSize());
        _particles->Draw(list, _window->DrawableSize());
        _window->EndFrame();
        Image image = _window->ReadBackBuffer();
        _window->Swap();
        return image;
    }
    static int Count(const Image& img, const std::function<bool(glm::ivec3)>& match) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += match(img.At(x, y));
        return n;
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<ParticleRenderer> _particles;
};

bool Red(glm::ivec3 c) {
    return c.x > 200 && c.y < 40 && c.z < 40;
}

TEST_F(ParticlePicture, FiveThousandInOneBatchDiscsRoundAndHiddenBehindShapes) {
    FrameDrawList many = Empty();
    for (int i = 0; i < 5000; ++i) {
        ParticleQuad q;
        q.position = {(i % 100) * 0.1f - 5.0f, (i / 100) * 0.1f - 2.5f, 10.0f};
        q.size = 0.05f;
        q.color = {1.0f, 0.0f, 0.0f, 1.0f};
        many.particles.push_back(q);
    }
    const Image all = Render(many);
    EXPECT_EQ(_particles->LastDrawCalls(), 1);
    EXPECT_GT(Count(all, Red), 3000) << "every one of them drawn";

    // One big square, one big disc of the same size: the disc covers a quarter-circle's share less.
    FrameDrawList square = Empty(), disc = Empty();
    ParticleQuad q;
    q.position = {0.0f, 0.0f, 5.0f};
    q.size = 2.0f;
    q.color = {1.0f, 0.0f, 0.0f, 1.0f};
    square.particles.push_back(q);
    q.round = 1.0f;
    disc.particles.push_back(q);
    auto redness = [](const Image& img) {
        double sum = 0.0;
        for (size_t i = 0; i < img.rgb.size(); i += 3) sum += img.rgb[i] / 255.0;
        return sum;
    };
    const double squareRed = redness(Render(square)), discRed = redness(Render(disc));
    ASSERT_GT(squareRed, 10000.0);
    // A disc covers pi/4 of its square, less its rim's fade over the outer 8% of the radius.
    EXPECT_NEAR(discRed / squareRed, 3.14159 / 4.0 * 0.92, 0.03) << "round";

    // A box in front hides the particle; the particle does not hide the box.
    FrameDrawList hidden = square;
    DrawItem box;
    box.shape = Shape::Box;
    box.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 3.0f));
    box.size = glm::vec3(3.0f);
    box.color = {0.0f, 0.0f, 1.0f, 1.0f};
    hidden.items.push_back(box);
    EXPECT_EQ(Count(Render(hidden), Red), 0);
}

// A window run of Level1 won at frame 5; the picture is taken 40 frames later. With `clear`, the
// confetti is taken away the frame after the win (the reference).
class WinSource : public FrameSource {
  public:
    WinSource(engine::Engine& e, bool clear) : _engine(e), _adapter(e), _clear(clear) {}
    void BeforeStep(glm::ivec2 size) override {
        if (++_frame == 1) testutil::KeepGlDriverLoaded();
        if (_frame == 5)
            if (auto* process = _engine.FindObjectOfType<Gameplay::GameProcess>()) process->LevelCompleted();
        if (_frame == 6 && _clear) {
            if (engine::GameObject* confetti = _engine.FindObject("WinConfetti")) _engine.Destroy(*confetti);
            _engine.System<engine::Particles>().Clear();
        }
        _adapter.BeforeStep(size);
    }
    void Gather(glm::ivec2 size, FrameDrawList& out) override { _adapter.Gather(size, out); }
    int Frames() const { return _frame; }

  private:
    engine::Engine& _engine;
    SceneAdapter _adapter;
    bool _clear;
    int _frame = 0;
};

Image WinPicture(bool clear, const testing_support::TempDir& dir) {
    engine::EngineOptions o;
    o.prefsFile = dir / (clear ? "reference.sqlite" : "confetti.sqlite");
    o.assetRoot = KG_ASSET_DIR;
    o.seed = 3;
    engine::Engine e(o);
    engine::InputSystem::Reset();
    e.Prefs().SetInt("ShowGameTutorial", 1);
    if (!e.Scenes().LoadStartScene().Succeeded()) return {};
    for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "Level1"; ++i) e.StepFrame();
    WinSource source(e, clear);
    WindowOptions w;
    w.width = 360;
    w.height = 640;
    w.hidden = true;
    w.vsync = false;
    w.maxFps = 0.0;
    w.ticksPerFrame = 1;  // one game frame a picture, however long it takes to draw
    w.source = &source;
    w.screenshot = dir / (clear ? "reference.png" : "confetti.png");
    w.screenshotFrame = 45;
    if (RunWindow(e, w) != 0) return {};
    engine::InputSystem::Reset();
    Image img;
    int channels = 0;
    stbi_uc* png = stbi_load(w.screenshot.string().c_str(), &img.width, &img.height, &channels, 3);
    if (!png) return {};
    img.rgb.assign(png, png + size_t(img.width) * size_t(img.height) * 3);
    stbi_image_free(png);
    return img;
}

TEST(WinConfetti, TheWinScreensPictureHasConfettiWhereTheReferenceHasNone) {
    testing_support::TempDir dir;
    const Image confetti = WinPicture(false, dir), reference = WinPicture(true, dir);
    if (confetti.Empty() || reference.Empty()) GTEST_SKIP() << "no window here";
    ASSERT_EQ(confetti.width, reference.width);
    int changed = 0, colourful = 0, upper = 0;
    for (int y = 0; y < confetti.height; ++y)
        for (int x = 0; x < confetti.width; ++x) {
            const glm::ivec3 a = confetti.At(x, y), b = reference.At(x, y);
            const glm::ivec3 d = glm::abs(a - b);
            if (std::max({d.x, d.y, d.z}) < 30) continue;
            ++changed;
            // Bright paper under the screen's dim: one channel well above another.
            colourful += std::max({a.x, a.y, a.z}) - std::min({a.x, a.y, a.z}) > 50;
            upper += y < confetti.height / 2;
        }
    const int pixels = confetti.width * confetti.height;
    EXPECT_GT(changed, pixels / 100) << "confetti over at least a hundredth of the picture";
    EXPECT_LT(changed, pixels / 2) << "the rest is the same picture";
    EXPECT_GT(colourful, changed * 8 / 10) << "in the confetti's colours";
    EXPECT_GT(upper, changed / 10) << "thrown up over the player, not only at its feet";
    std::printf("confetti: %d of %d pixels differ from the reference, %d colourful, %d in the upper half\n",
                changed, pixels, colourful, upper);
}

// The window losing the focus (another window in front) or minimised silences the game; back in front,
// it plays again.
TEST(WindowSound, QuietWhileTheWindowIsInTheBackground) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    engine::Engine e(o);
    auto& audio = e.System<engine::Audio>();
    struct Source : FrameSource {
        engine::Audio* audio = nullptr;
        std::vector<bool> background;  // InBackground() before each frame
        void BeforeStep(glm::ivec2) override {
            if (background.empty()) testutil::KeepGlDriverLoaded();
            background.push_back(audio->InBackground());
            auto push = [](Uint8 what) {
                SDL_Event ev{};
                ev.type = SDL_WINDOWEVENT;
                ev.window.event = what;
                SDL_PushEvent(&ev);
            };
            if (background.size() == 2) push(SDL_WINDOWEVENT_FOCUS_LOST);
            if (background.size() == 4) push(SDL_WINDOWEVENT_FOCUS_GAINED);
            if (background.size() == 6) push(SDL_WINDOWEVENT_MINIMIZED);
            if (background.size() == 8) push(SDL_WINDOWEVENT_RESTORED);
        }
        void Gather(glm::ivec2, FrameDrawList&) override {}
    } source;
    source.audio = &audio;
    WindowOptions w;
    w.width = 200;
    w.height = 200;
    w.hidden = true;
    w.vsync = false;
    w.maxFps = 0.0;
    w.ticksPerFrame = 1;  // one game frame a picture, however long it takes to draw
    w.quitAfterFrames = 10;
    w.source = &source;
    if (RunWindow(e, w) != 0 && source.background.empty()) GTEST_SKIP() << "no window here";
    ASSERT_GE(source.background.size(), 10u);
    const std::vector<bool> expected{false, false, true, true, false, false, true, true, false, false};
    EXPECT_EQ(source.background, expected);
}

}  // namespace
