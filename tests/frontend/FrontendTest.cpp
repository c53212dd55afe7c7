// The desktop front-end: camera handedness, meshes, input mapping, UI clicks, and real pictures drawn
// offscreen (SDL_VIDEODRIVER=offscreen; skipped where no GL 3.3 context can be made).
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Camera.h"
#include "DemoScene.h"
#include "GlTestSupport.h"
#include "InfoPanel.h"
#include "InputMapper.h"
#include "Meshes.h"
#include "Overlay.h"
#include "Renderer.h"
#include "RunWindow.h"
#include "ScreenUi.h"
#include "Window.h"
#include "engine/Engine.h"
#include "engine/InputSystem.h"
#include "engine/MathUtil.h"
#include "engine/TestEngine.h"
#include "engine/Transform.h"

namespace {

using namespace frontend;
using engine::TouchPhase;

// ------------------------------------------------------------------------------------------ camera

TEST(Camera, RightIsRightAndUpIsUpForAnyPose) {
    // The expected positions come from the pose itself: each case rotates the engine's FORWARD,
    // RIGHT and UP and steps along them from the camera. No screen coordinate has to be worked out
    // by hand for a tilted camera.
    const glm::ivec2 screen{800, 600};
    const glm::vec2 centre{400.0f, 300.0f};
    struct Case {
        glm::vec3 position;
        glm::vec3 euler;  // degrees, the engine's order
    };
    // The first pose is the identity, the baseline. The others move off the origin, tilt both up
    // and down and turn past 180 degrees, where a swapped sign or axis would no longer cancel out.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{0, 10, -10}, {40, 0, 0}}, {{5, 2, 3}, {0, 90, 0}},
        {{-3, 8, 1}, {30, 200, 0}}, {{1, 1, 1}, {-20, 300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << " " << c.euler.y);
        ViewPose pose;
        pose.position = c.position;
        pose.rotation = engine::math::FromEuler(c.euler);
        const glm::vec3 forward = pose.rotation * engine::math::FORWARD;
        const glm::vec3 right = pose.rotation * engine::math::RIGHT;
        const glm::vec3 up = pose.rotation * engine::math::UP;

        // A point straight ahead has to land on the middle pixel. Its depth is the distance in
        // world units, 5 here, and not a depth-buffer value between 0 and 1.
        const ScreenPoint ahead = WorldToScreen(pose, screen, c.position + forward * 5.0f);
        EXPECT_TRUE(ahead.visible);
        EXPECT_NEAR(ahead.pixel.x, centre.x, 0.01f);
        EXPECT_NEAR(ahead.pixel.y, centre.y, 0.01f);
        EXPECT_NEAR(ahead.depth, 5.0f, 1e-4f);

        // One unit to the side at a distance of five. The margin of 10 pixels makes this a clear
        // step in the right direction, not a rounding error.
        const ScreenPoint r = WorldToScreen(pose, screen, c.position + forward * 5.0f + right);
        EXPECT_GT(r.pixel.x, centre.x + 10.0f);  // not mirrored
        EXPECT_NEAR(r.pixel.y, centre.y, 0.01f);
        const ScreenPoint u = WorldToScreen(pose, screen, c.position + forward * 5.0f + up);
        EXPECT_LT(u.pixel.y, centre.y - 10.0f);  // window y counts down
        EXPECT_NEAR(u.pixel.x, centre.x, 0.01f);

        // A perspective divide also gives a pixel for a point behind the camera, so the flag has
        // to tell the two apart.
        EXPECT_FALSE(WorldToScreen(pose, screen, c.position - forward * 5.0f).visible);
    }
}

// Ties the two halves together: the rotation that the engine's LookAt makes goes unchanged into
// the view pose, so both sides must agree on which way forward and right point.
TEST(Camera, MatchesAnEngineTransformLookingAtAPoint) {
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    engine::Engine e(o);
    engine::Transform& cam = e.CreateObject("Camera").GetTransform();
    cam.SetPosition({2.0f, 7.0f, -8.0f});
    cam.LookAt({0.0f, 0.0f, 0.0f});
    ViewPose pose;
    pose.position = cam.Position();
    pose.rotation = cam.Rotation();
    // Looking roughly along +z from -z: world +x is on the right, world -x on the left.
    const glm::ivec2 screen{1280, 720};
    // 640 is the middle column of the 1280 wide screen. The target of LookAt has to fall on it,
    // with the two side points on either side.
    EXPECT_GT(WorldToScreen(pose, screen, {3.0f, 0.0f, 0.0f}).pixel.x, 640.0f);
    EXPECT_LT(WorldToScreen(pose, screen, {-3.0f, 0.0f, 0.0f}).pixel.x, 640.0f);
    EXPECT_NEAR(WorldToScreen(pose, screen, {0.0f, 0.0f, 0.0f}).pixel.x, 640.0f, 0.01f);
}

// ------------------------------------------------------------------------------------------ meshes

TEST(Meshes, ClosedOutwardMeshesOfTheRequestedSize) {
    struct Case {
        Shape shape;
        glm::vec3 size;
    };
    // The second capsule is wider than it is tall and the plane has no thickness. These are the
    // two sizes that need their own handling in the checks below.
    const Case cases[] = {
        {Shape::Box, {2, 1, 3}},        {Shape::Sphere, {1, 1, 1}},   {Shape::Capsule, {0.8f, 3.0f, 0.8f}},
        {Shape::Capsule, {1, 0.5f, 1}}, {Shape::Cylinder, {2, 1, 2}}, {Shape::Plane, {4, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.shape) << " size y " << c.size.y);
        const MeshData m = BuildMesh(c.shape);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The mesh is built from the shape alone. The size comes in afterwards, through the
        // scaling that ScaledPosition applies to a vertex, so the bounds below test both steps
        // together.
        const ShapeScaling s = ScalingFor(c.shape, c.size);
        // The bounds start inside out, far beyond the sizes used here, so the first vertex
        // replaces both of them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            lo = glm::min(lo, ScaledPosition(v, s));
            hi = glm::max(hi, ScaledPosition(v, s));
        }
        // A capsule is never shorter than its diameter.
        glm::vec3 expected = c.size;
        // For the size {1, 0.5, 1} the expected height becomes 1, so y runs from -0.5 to 0.5. For
        // {0.8, 3, 0.8} it stays 3, from -1.5 to 1.5.
        if (c.shape == Shape::Capsule) expected.y = std::max(c.size.y, c.size.x);
        // Equal extents on both sides also prove that the shape is centred on the origin, which
        // the facing check below relies on.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], -0.5f * expected[i], 1e-4f) << "axis " << i;
            EXPECT_NEAR(hi[i], 0.5f * expected[i], 1e-4f) << "axis " << i;
        }
        // Every triangle faces away from the shape's centre (the plane: up); none is degenerate.
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = ScaledPosition(m.vertices[m.indices[t]], s);
            const glm::vec3 b = ScaledPosition(m.vertices[m.indices[t + 1]], s);
            const glm::vec3 cc = ScaledPosition(m.vertices[m.indices[t + 2]], s);
            // The winding of the three corners decides where the cross product points, and its
            // length is twice the triangle's area. One vector therefore serves both the degenerate
            // check and the facing check.
            const glm::vec3 face = glm::cross(b - a, cc - a);
            // A capsule no taller than wide has a straight side of no height.
            if (c.shape == Shape::Capsule && s.capOffset == 0.0f && glm::length(face) == 0.0f) continue;
            ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t / 3;
            // In a convex shape around the origin, the middle of a surface triangle points
            // outwards. For the plane that vector lies in the surface and the dot product would be
            // 0, so up is used instead.
            const glm::vec3 away = c.shape == Shape::Plane ? glm::vec3(0, 1, 0) : (a + b + cc) / 3.0f;
            EXPECT_GT(glm::dot(face, away), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

// ------------------------------------------------------------------------------------------ input

struct Recorder {
    // One touch callback, stored as it arrived, so that a test can check the order, the position
    // and the finger together.
    struct Touch {
        TouchPhase phase;
        glm::vec2 position;
        int finger;
    };
    std::vector<Touch> touches;
    std::vector<glm::vec2> sticks;
    // The callbacks hold a pointer to this recorder. It has to stay where it is and outlive the
    // mapper that gets them, which is why the tests declare it first.
    FrontendInput Input() {
        FrontendInput in;
        in.onTouch = [this](TouchPhase p, glm::vec2 pos, int f) { touches.push_back({p, pos, f}); };
        in.onStick = [this](glm::vec2 v) { sticks.push_back(v); };
        return in;
    }
};

// The key is set by scancode, its place on the keyboard. The keysym's sym stays zero, so code that
// reads sym would not see these keys.
SDL_Event Key(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL_Event is a union, so the motion and the button fields must be filled through the member that
// matches the type. The button is the left one for a press as well as a release.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

TEST(InputMapper, KeysMakeOneStickReportedOnChange) {
    Recorder rec;
    InputMapper m(rec.Input());
    const glm::ivec2 size{800, 600};
    // About 0.7071, the x and y of a diagonal of length 1: two keys together must not push the
    // stick further than one.
    const float d = std::sqrt(0.5f);
    // The events of one frame and the single report they should lead to.
    struct Step {
        std::vector<SDL_Event> events;
        std::optional<glm::vec2> report;  // none: nothing reported this frame
    };
    // The steps share one mapper, so the held keys carry over from row to row and the order
    // matters. W is held from the first row until its release, which is why Down alone gives (0,
    // -1) only after that. Escape is mixed in to show that it leaves the stick alone.
    const Step steps[] = {
        {{Key(true, SDL_SCANCODE_W)}, glm::vec2(0, 1)},
        {{Key(true, SDL_SCANCODE_W, true)}, std::nullopt},  // key repeat
        {{Key(true, SDL_SCANCODE_D)}, glm::vec2(d, d)},
        {{Key(true, SDL_SCANCODE_RIGHT)}, std::nullopt},  // D and Right are the same direction
        {{Key(false, SDL_SCANCODE_D)}, std::nullopt},     // Right still held
        {{Key(false, SDL_SCANCODE_RIGHT), Key(true, SDL_SCANCODE_DOWN)},
         glm::vec2(0, 0)},  // W and Down cancel
        {{Key(false, SDL_SCANCODE_W)}, glm::vec2(0, -1)},
        {{Key(true, SDL_SCANCODE_LEFT), Key(true, SDL_SCANCODE_ESCAPE)}, glm::vec2(-d, -d)},
        {{Key(false, SDL_SCANCODE_LEFT), Key(false, SDL_SCANCODE_DOWN)}, glm::vec2(0, 0)},
        {{}, std::nullopt},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << i++);
        // Cleared for each step, so the count below covers this frame's reports and no earlier
        // ones.
        rec.sticks.clear();
        for (const SDL_Event& e : s.events) m.Handle(e, size);
        // Closes the frame. In the step that releases Right and presses Down, the stick would pass
        // through (0, 1) on its way to (0, 0), yet one report is expected, with the final value.
        m.EndEvents();
        if (s.report) {
            ASSERT_EQ(rec.sticks.size(), 1u);
            EXPECT_NEAR(rec.sticks[0].x, s.report->x, 1e-5f);
            EXPECT_NEAR(rec.sticks[0].y, s.report->y, 1e-5f);
        } else {
            EXPECT_TRUE(rec.sticks.empty());
        }
    }
    // Keys must not turn up as touches.
    EXPECT_TRUE(rec.touches.empty());
}

TEST(InputMapper, HeldKeysAreReleasedWhenTheWindowLosesFocus) {
    Recorder rec;
    InputMapper m(rec.Input());
    // A key and the mouse button are both down when the focus goes. EndEvents reports the stick
    // for A first, so the reset comes as the second report.
    m.Handle(Key(true, SDL_SCANCODE_A), {800, 600});
    m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), {800, 600});
    m.EndEvents();
    // The key and button releases may go to another window from here on. Without a release made up
    // at this point, the stick and the touch would stay held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    m.Handle(focus, {800, 600});
    m.EndEvents();
    // One report for the press of A and one for the reset. The touches likewise are the press and
    // the end that the focus loss caused.
    ASSERT_EQ(rec.sticks.size(), 2u);
    EXPECT_EQ(rec.sticks[1], glm::vec2(0.0f));
    ASSERT_EQ(rec.touches.size(), 2u);
    EXPECT_EQ(rec.touches[1].phase, TouchPhase::Ended);
    EXPECT_FALSE(m.TouchDown());
}

TEST(InputMapper, MouseIsFingerZeroWithYCountedFromTheBottom) {
    Recorder rec;
    InputMapper m(rec.Input());
    const glm::ivec2 size{800, 600};
    m.Handle(Mouse(SDL_MOUSEMOTION, 5, 5), size);  // hovering is not touching
    m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), size);
    m.Handle(Mouse(SDL_MOUSEMOTION, 120, 60), size);
    // SDL also sends mouse events for a finger and marks them with this id. Taking them would
    // report the same finger twice, once as finger 0.
    m.Handle(Mouse(SDL_MOUSEMOTION, 300, 300, SDL_TOUCH_MOUSEID), size);  // a finger's mouse echo
    // Window y counts down and touch y counts up: 600 - 590 = 10. In the same way the press at 50
    // becomes 550 and the move to 60 becomes 540.
    m.Handle(Mouse(SDL_MOUSEBUTTONUP, 130, 590), size);
    m.Handle(Mouse(SDL_MOUSEMOTION, 140, 70), size);
    // Six events went in and three come out: the hover, the echo and the motion after the release
    // are dropped.
    ASSERT_EQ(rec.touches.size(), 3u);
    EXPECT_EQ(rec.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(rec.touches[0].position, glm::vec2(100, 550));
    EXPECT_EQ(rec.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(rec.touches[1].position, glm::vec2(120, 540));
    EXPECT_EQ(rec.touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(rec.touches[2].position, glm::vec2(130, 10));
    for (const auto& t : rec.touches) EXPECT_EQ(t.finger, 0);

    // Real fingers: normalised positions, their own ids from 1.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // An arbitrary id from the device. The engine should see finger 1 instead, as 0 belongs to the
    // mouse.
    f.tfinger.fingerId = 77;
    // A quarter of the way from the top left: x is 0.25 * 800 = 200, and y is 600 - 0.25 * 600 =
    // 450.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    m.Handle(f, size);
    f.type = SDL_FINGERUP;
    m.Handle(f, size);
    ASSERT_EQ(rec.touches.size(), 5u);
    EXPECT_EQ(rec.touches[3].finger, 1);
    EXPECT_EQ(rec.touches[3].position, glm::vec2(200, 450));
    EXPECT_EQ(rec.touches[4].phase, TouchPhase::Ended);
}

TEST(Haptics, StrongerPulsesRumbleHarderAndLonger) {
    // Listed from weakest to strongest, as the loop compares neighbours.
    const HapticPulse order[] = {HapticPulse::Selection, HapticPulse::Light, HapticPulse::Medium,
                                 HapticPulse::Heavy};
    for (int i = 1; i < 4; ++i) {
        const RumbleStrength a = RumbleFor(order[i - 1]), b = RumbleFor(order[i]);
        // The two motors are added up, so a stronger pulse may shift its force from one motor to
        // the other as long as the sum grows.
        EXPECT_GT(int(b.low) + int(b.high), int(a.low) + int(a.high));
        EXPECT_GT(b.millis, a.millis);
    }
    EXPECT_FALSE(PlayHapticPulse(HapticPulse::Heavy));  // no window, no controller: nothing, no crash
}

// ------------------------------------------------------------------------------------------ screen UI

TEST(ScreenUi, ClickIsPressAndReleaseInsideOneInteractableButton) {
    auto button = [](std::uint64_t id, glm::vec2 min, glm::vec2 max, bool interactable = true) {
        UiElement e;
        e.kind = UiKind::Button;
        e.min = min;
        e.max = max;
        e.id = id;
        e.interactable = interactable;
        return e;
    };
    UiElement rect;
    rect.kind = UiKind::Rect;
    rect.min = {0, 0};
    rect.max = {800, 600};
    // The order of the list is the drawing order, and the last element under the pointer wins. The
    // full-screen rect at the bottom is not a button and must not count as one.
    const std::vector<UiElement> elements = {
        rect, button(1, {10, 10}, {110, 60}), button(2, {200, 10}, {300, 60}, false),
        button(3, {50, 30}, {150, 80}),  // overlaps button 1, drawn above it
    };
    struct Case {
        const char* name;
        glm::vec2 press, release;
        std::optional<std::uint64_t> click;
    };
    // Button 1 covers x from 10 up to 110 and y from 10 up to 60. The point (60, 40) is also
    // inside button 3, which lies above it. The points (130, 20) and (110, 20) are above button 3,
    // which starts at y 30, so they hit no button.
    const Case cases[] = {
        {"inside", {20, 20}, {30, 25}, 1},
        {"released outside", {20, 20}, {130, 20}, std::nullopt},
        {"pressed outside, released inside", {400, 400}, {20, 20}, std::nullopt},
        {"not interactable", {250, 30}, {250, 30}, std::nullopt},
        {"topmost takes the overlap", {60, 40}, {60, 40}, 3},
        {"max edge is outside", {110, 20}, {110, 20}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that a press left over from one cannot turn into a click
        // in the next.
        ScreenUi ui;
        ui.SetElements(elements);
        // A press by itself is not a click. The id comes back from the Ended call, once it is
        // known where the pointer was let go.
        EXPECT_FALSE(ui.Pointer(TouchPhase::Began, c.press));
        ui.Pointer(TouchPhase::Moved, c.release);
        EXPECT_EQ(ui.Pointer(TouchPhase::Ended, c.release), c.click);
        // The release has to clear the held button whether or not it made a click.
        EXPECT_FALSE(ui.HeldButton());
    }

    // A button that went away while held does not click; a release without a press does nothing.
    ScreenUi ui;
    ui.SetElements(elements);
    ui.Pointer(TouchPhase::Began, {20, 20});
    EXPECT_EQ(ui.HeldButton(), std::optional<std::uint64_t>(1));
    // The elements are replaced while button 1 is held, as happens when the scene changes between
    // two frames. The held id no longer exists, so the release finds nothing to click.
    ui.SetElements({rect});
    EXPECT_FALSE(ui.Pointer(TouchPhase::Ended, {20, 20}));
    EXPECT_FALSE(ui.Pointer(TouchPhase::Ended, {20, 20}));
}

// ------------------------------------------------------------------------------------------ pictures

class Offscreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the driver name when its video part starts, so this has to come before the
        // window is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = 960;
        config.height = 540;
        config.hidden = true;
        config.vsync = false;
        std::string error;
        _window = Window::Create(config, error);
        // Skipping here leaves SetUp at once and the test body does not run. TearDown still does,
        // with both pointers empty, which reset() accepts.
        if (!_window) GTEST_SKIP() << "no GL 3.3 context here: " << error;
        testutil::KeepGlDriverLoaded();
        // Needs the GL context, so it comes after the window.
        _renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(_renderer->Init(error)) << error;
    }
    // The reverse of SetUp: the renderer goes while the window and its GL context still exist.
    void TearDown() override {
        _renderer.reset();
        _window.reset();
    }

    // Draws one whole frame in a fixed order: the scene first, then the overlay on top of it. The
    // overlay gets both the list and _ui, so _ui has to be given the same elements beforehand.
    Image Render(const FrameDrawList& list) {
        _window->PollEvents(nullptr);
        _ui.SetElements(list.ui);
        _window->BeginFrame();
        _renderer->Draw(list, _window->DrawableSize());
        DrawOverlay(list, _window->Size(), _window->GetFonts(), _ui);
        _window->EndFrame();
        // Read before the swap, as the contents of the back buffer are undefined after it.
        Image image = _window->ReadBackBuffer();
        _window->Swap();
        return image;
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    ScreenUi _ui;
};

struct Region {
    int x0, y0, x1, y1;  // pixels, [x0, x1) x [y0, y1)
};

// Counts the matching pixels, with row 0 at the top. The region is not clipped to the image, so
// the caller has to keep it inside.
int Count(const Image& img, Region r, const std::function<bool(glm::ivec3)>& match) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += match(img.At(x, y)) ? 1 : 0;
    return n;
}

// The lower limit on red leaves room for shading, so the darker sides of a red box still count.
bool Reddish(glm::ivec3 c) {
    return c.x > 120 && c.y < 70 && c.z < 70;
}
// Compares the channels with each other instead of using fixed limits, so bright and dim parts of
// the floor both match.
bool Greenish(glm::ivec3 c) {
    return c.y > c.x + 15 && c.y > c.z + 30;
}
bool Yellowish(glm::ivec3 c) {
    return c.x > 140 && c.y > 120 && c.z < 70;
}
// The limit on red keeps the sky out: its colour (135, 181, 219) is blue enough but has too much
// red.
bool Bluish(glm::ivec3 c) {
    return c.z > 120 && c.x < 70 && c.z > c.y + 40;
}

TEST_F(Offscreen, DemoScenePictureIsLitUnmirroredAndLabelled) {
    const Image img = Render(DemoScene::Build(_window->Size()));
    // Exact sizes, because the regions below mix window coordinates with pixels and that works
    // only when the two are the same.
    ASSERT_EQ(img.width, 960);
    ASSERT_EQ(img.height, 540);
    const int w = img.width, h = img.height;

    std::string error;
    testing_support::TempDir dir;  // a folder of this run's own: the same test may run beside itself
    const auto file = dir / "demo_scene.png";
    ASSERT_TRUE(WritePng(img, file, error)) << error;
    int pw = 0, ph = 0, channels = 0;
    // The last argument asks for three channels, the layout of img.rgb. The variable receives the
    // number stored in the file.
    stbi_uc* png = stbi_load(file.string().c_str(), &pw, &ph, &channels, 3);
    ASSERT_NE(png, nullptr) << "not a readable PNG: " << file;
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    EXPECT_EQ(png[0], img.rgb[0]);
    stbi_image_free(png);

    // The floor fills most of the lower half.
    const Region lower{0, h / 2, w, h};
    // Four tenths of the lower half: 960 * 540 / 2 * 4 / 10 = 103680 pixels.
    EXPECT_GT(Count(img, lower, Greenish), w * h / 2 * 4 / 10);
    // The red box stands in the middle, and its faces are lit differently (top, two sides).
    const Region centre{w * 2 / 5, h * 3 / 10, w * 3 / 5, h * 7 / 10};
    // The region is 192 by 216 pixels, and a fifth of it, 8294 pixels, has to be red.
    EXPECT_GT(Count(img, centre, Reddish), (w / 5) * (h * 2 / 5) / 5);
    // Started the wrong way round, so the first red pixel sets both. With no red pixel the
    // difference is -255 and the check below fails as well.
    int darkest = 255, brightest = 0;
    for (int y = centre.y0; y < centre.y1; ++y)
        for (int x = centre.x0; x < centre.x1; ++x)
            if (Reddish(img.At(x, y))) {
                darkest = std::min(darkest, img.At(x, y).x);
                brightest = std::max(brightest, img.At(x, y).x);
            }
    EXPECT_GT(brightest - darkest, 25) << "the box looks flat: no light";
    // Not mirrored: the yellow capsule stands at +x, the blue box at -x.
    const Region left{0, 0, w / 2, h}, right{w / 2, 0, w, h};
    EXPECT_GT(Count(img, right, Yellowish), 300);
    EXPECT_EQ(Count(img, left, Yellowish), 0);
    EXPECT_GT(Count(img, left, Bluish), 300);
    EXPECT_EQ(Count(img, right, Bluish), 0);
    // The sky above the horizon is the clear colour.
    EXPECT_EQ(img.At(w / 2, 70), glm::ivec3(135, 181, 219));
    // Screen UI: the orange button in the lower right with white text on it; white text in the top bar.
    const Region button{w - 200, h - 80, w - 20, h - 20};
    EXPECT_GT(
        Count(img, button, [](glm::ivec3 c) { return c.x > 200 && c.y > 120 && c.y < 200 && c.z < 80; }),
        180 * 60 / 2);
    auto white = [](glm::ivec3 c) { return c.x > 230 && c.y > 230 && c.z > 230; };
    EXPECT_GT(Count(img, button, white), 100);
    EXPECT_GT(Count(img, {0, 0, w / 3, 56}, white), 100);
    // The world label "3$" above the box.
    EXPECT_GT(Count(img, {w * 2 / 5, 0, w * 3 / 5, h / 2}, white), 50);
}

TEST_F(Offscreen, BlendedShapesShowWhatIsBehindThem) {
    FrameDrawList list;
    list.drawGrid = false;
    list.camera.position = {0.0f, 1.0f, -5.0f};
    // A large opaque wall three units behind the glass. Both are centred at the camera's height,
    // so the middle pixel looks through one at the other.
    DrawItem back;
    back.shape = Shape::Box;
    back.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 3.0f));
    back.size = {4.0f, 4.0f, 0.2f};
    back.color = DemoScene::RED;
    // Starts as a copy and keeps the box shape; the place, the size and the colour are then
    // replaced.
    DrawItem glass = back;
    glass.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    glass.size = {1.0f, 1.0f, 0.2f};
    glass.color = {0.0f, 0.0f, 1.0f, 0.5f};
    // If the glass were drawn first and wrote its depth, the wall behind it would fail the depth
    // test and no red would show through.
    list.items = {glass, back};  // the blended one first: the renderer must still draw it last
    const Image img = Render(list);
    const glm::ivec3 c = img.At(img.width / 2, img.height / 2);
    EXPECT_GT(c.x, 40) << "red behind the glass is hidden";
    EXPECT_GT(c.z, 60) << "the glass is missing";
}

TEST_F(Offscreen, ShapesSeenFromEverySideAreSolid) {
    // Culling must keep the outside of every shape, also when the model matrix mirrors it.
    const Shape shapes[] = {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder};
    for (Shape shape : shapes)
        for (float mirror : {1.0f, -1.0f})
            for (float yaw : {0.0f, 90.0f, 180.0f}) {
                SCOPED_TRACE(testing::Message()
                             << "shape " << int(shape) << " mirror " << mirror << " yaw " << yaw);
                FrameDrawList list;
                list.drawGrid = false;
                list.camera.position = {0.0f, 0.0f, -4.0f};
                DrawItem item;
                item.shape = shape;
                // A scale of -1 along x turns the winding of the triangles round. Culling that
                // ignored this would remove the outside and keep the inside.
                item.model = glm::scale(glm::mat4_cast(engine::math::FromEuler({0.0f, yaw, 0.0f})),
                                        glm::vec3(mirror, 1.0f, 1.0f));
                item.size = {1.0f, 1.0f, 1.0f};
                item.color = DemoScene::RED;
                list.items.push_back(item);
                const Image img = Render(list);
                EXPECT_TRUE(Reddish(img.At(img.width / 2, img.height / 2)));
            }
}

// ------------------------------------------------------------------------------------------ the loop

// The demo scene, plus a script of SDL events pushed at given frames (as if a user did them).
class ScriptedDemo : public DemoScene {
  public:
    std::vector<std::pair<int, SDL_Event>> script;  // (frame, event)
    // Counts the Gather calls. During a call it is the number of the current frame, from 0; after
    // a run it is the number of frames gathered.
    int frames = 0;
    glm::ivec2 screen{0};
    void Gather(glm::ivec2 screenSize, FrameDrawList& out) override {
        screen = screenSize;
        if (frames == 0) testutil::KeepGlDriverLoaded();
        // SDL copies the event into its queue, so the script can keep its own. The events then
        // take the same way through the window as real input.
        for (auto& [frame, e] : script)
            if (frame == frames) SDL_PushEvent(&e);
        ++frames;
        DemoScene::Gather(screenSize, out);
    }
};

TEST(RunWindow, FeedsTheEngineClicksButtonsAndWritesTheScreenshot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    engine::Engine e(o);

    ScriptedDemo demo;
    // Frame 1: press and release on the Continue button (lower right of 800x450), then a drag elsewhere.
    demo.script = {
        {1, Mouse(SDL_MOUSEBUTTONDOWN, 700, 400)}, {1, Mouse(SDL_MOUSEBUTTONUP, 700, 400)},
        {2, Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)}, {3, Mouse(SDL_MOUSEMOTION, 150, 120)},
        {4, Key(true, SDL_SCANCODE_UP)},
    };
    WindowOptions w;
    w.width = 800;
    w.height = 450;
    w.hidden = true;
    w.vsync = false;
    // Only a pointer is handed over, so the demo has to outlive the run.
    w.source = &demo;
    w.screenshot = dir / "run_window.png";
    // Frames enough for the script and the frame after it; the window closes with the picture.
    w.screenshotFrame = 6;
    w.ticksPerFrame = 1;
    w.maxFps = 0.0;

    const int rc = RunWindow(e, w);
    // A failure before the first frame means that no window could be opened here. A failure after
    // that is a real one and is caught by the next check.
    if (rc != 0 && demo.frames == 0) GTEST_SKIP() << "no window here";
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(std::filesystem::exists(w.screenshot));
    EXPECT_TRUE(e.HasQuit()) << "closing the window ends the application";
    EXPECT_EQ(demo.frames, 6) << "the screenshot is taken on the frame it names, then the window closes";
    // The press at (100, 100) is not on a button, so the one on Continue is the only click.
    EXPECT_EQ(demo.Clicks(), 1);
    // The mouse reached the engine's touch screen as finger 0, y counted from the bottom, and is still down.
    const auto& touch = engine::InputSystem::GetTouchscreen();
    // The last motion was to (150, 120), and 450 - 120 = 330.
    EXPECT_EQ(touch.PrimaryPosition().Value(), glm::vec2(150, 450 - 120));
    EXPECT_EQ(touch.PrimaryPress().Actuation(), 1.0f);
    EXPECT_EQ(engine::InputSystem::GetGamepad().LeftStick().Value(), glm::vec2(0, 1));
}

// The application's panel is drawn over the picture, below the top bar, on every frame it is filled,
// and not at all when it is left empty.
TEST(RunWindow, DrawsTheApplicationsPanelBelowTheTopBar) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempDir dir;

    struct TopBarDemo : ScriptedDemo {
        // Taken from the elements of the frame just gathered, so the checks follow the top bar
        // wherever the layout puts it. -1 means that no frame has been gathered yet.
        float top = -1.0f;
        void Gather(glm::ivec2 screenSize, FrameDrawList& out) override {
            ScriptedDemo::Gather(screenSize, out);
            top = BelowTopBar(out.ui, screenSize);
        }
    };
    // Runs the window once and returns the screenshot as read back from its file. An empty image
    // stands for any failure on the way; the number of panel calls and the top bar's edge come
    // back through the references.
    auto run = [&](bool withPanel, int& calls, float& top) -> Image {
        TopBarDemo demo;
        WindowOptions w;
        w.width = 540;
        w.height = 960;
        w.hidden = true;
        w.vsync = false;
        w.source = &demo;
        // A name for each run, so the second cannot read the picture that the first one left.
        w.screenshot = dir / (withPanel ? "panel.png" : "plain.png");
        w.screenshotFrame = 3;
        w.ticksPerFrame = 1;
        w.maxFps = 0.0;
        w.panel = [&](InfoPanel& panel) {
            // Counted before the early return, so the run without a panel also shows that the
            // callback was asked once a frame.
            ++calls;
            if (!withPanel) return;
            panel.title = "Stations";
            panel.rows = {{"room", "queue"}, {"bathroom", "2"}, {"bedroom", "0"}};
            panel.footer = "B hides";
        };
        engine::EngineOptions o;  // an engine a run: the window's close ends it
        o.prefsFile = dir / "prefs.sqlite";
        engine::Engine e(o);
        if (RunWindow(e, w) != 0 || demo.frames == 0) return {};
        top = demo.top;
        int pw = 0, ph = 0, channels = 0;
        stbi_uc* png = stbi_load(w.screenshot.c_str(), &pw, &ph, &channels, 3);
        Image img;
        if (!png) return img;
        img.width = pw;
        img.height = ph;
        // Copies three bytes a pixel, so stb's buffer can be freed right after. The product is
        // worked out in size_t so that it cannot overflow an int.
        img.rgb.assign(png, png + size_t(pw) * size_t(ph) * 3);
        stbi_image_free(png);
        return img;
    };
    int panelCalls = 0, plainCalls = 0;
    float top = 0.0f, plainTop = 0.0f;
    const Image panel = run(true, panelCalls, top);
    // Only the first run may skip. Once it has made a picture, a window is known to work, and an
    // empty second picture is a failure.
    if (panel.Empty()) GTEST_SKIP() << "no window here";
    const Image plain = run(false, plainCalls, plainTop);
    ASSERT_FALSE(plain.Empty());
    EXPECT_EQ(panelCalls, 3) << "once a frame";
    EXPECT_EQ(plainCalls, 3);

    auto dark = [](glm::ivec3 c) { return c.x < 90 && c.y < 90 && c.z < 90; };
    // A strip inside the box's left edge, below its rounded corner and left of the text.
    const int y0 = int(top) + 16;
    // Four pixels wide and 40 high. All 160 have to be dark with the panel and none without it, so
    // a box that is shifted or partly drawn fails.
    const Region strip{10, y0, 14, y0 + 40};
    EXPECT_EQ(Count(panel, strip, dark), 4 * 40) << "the panel's box below the top bar at " << top << " px";
    EXPECT_EQ(Count(plain, strip, dark), 0) << "no panel when the application leaves it empty";
    // Above the box the picture is the plain one.
    const Region above{10, std::max(0, int(top) - 6), 14, std::max(1, int(top) - 2)};
    // Compared with the plain picture and not with 0, as what lies above the box may have dark
    // pixels of its own.
    EXPECT_EQ(Count(panel, above, dark), Count(plain, above, dark));
}

}  // namespace
