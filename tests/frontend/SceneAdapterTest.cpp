// The engine's scene as a draw list: which components are drawn and where, the camera, the screen UI in
// window pixels, button clicks back into the engine, and one real picture of such a scene.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <string>

#include "Camera.h"
#include "GlTestSupport.h"
#include "RunWindow.h"
#include "SceneAdapter.h"
#include "Screenshot.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/MainCamera.h"
#include "engine/MathUtil.h"
#include "engine/SceneManager.h"
#include "engine/ShapeRenderer.h"
#include "engine/TestEngine.h"
#include "engine/Text.h"
#include "engine/TextLabel.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"
#include "engine/VirtualCamera.h"

namespace {

using engine::GameObject;
using frontend::FrameDrawList;
using frontend::SceneAdapter;
using glm::vec2;
using glm::vec3;

// The picture test judges these two by channel, not by exact value. RED must leave red above 120
// with green and blue under 60, and GREEN must keep green more than 40 ahead of blue, so a new
// shade here can mean new bounds there.
constexpr glm::vec4 RED{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 GREEN{0.4f, 0.8f, 0.3f, 1.0f};

// SetUp builds one small world for the tests on this fixture: a camera, five shapes, a price label
// and a canvas with one button. Each test then puts its own SceneAdapter or window on top. The
// expected list indices and pixel positions follow from the numbers in SetUp, so moving or
// reordering anything there changes what the tests must expect.
class SceneAdapterTest : public testutil::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& cam = E().CreateObject("Main Camera");
        cam.GetTransform().SetPosition({0.0f, 5.0f, -8.0f});
        cam.GetTransform().LookAt({0.0f, 0.5f, 0.0f});
        camera = &cam.AddComponent<engine::MainCamera>();
        camera->SetFieldOfView(50.0f);

        // Floor, Box and Ball are made in the order in which the gather test looks them up as
        // items 0, 1 and 2. The height of 5 given to the plane is there to be ignored: the list
        // must report 0.
        Shape("Floor", {0, 0, 0}, engine::ShapeKind::Plane, {20, 5, 20}, GREEN);
        box = &Shape("Box", {0, 0, 0}, engine::ShapeKind::Box, {1.5f, 1.5f, 1.5f}, RED);
        // Half the box's height of 1.5, so its underside rests on the floor at y = 0 and the
        // camera's aim at y = 0.5 falls inside it.
        box->SetOffset({0.0f, 0.75f, 0.0f});
        Shape("Ball", {3, 0, 0}, engine::ShapeKind::Sphere, {0.5f, 9, 9}, {1, 1, 1, 1});
        // The two ways of not being drawn: here the renderer is disabled while its object stays
        // active, and in the next shape the object itself is inactive.
        Shape("Hidden", {0, 0, 0}, engine::ShapeKind::Box, {1, 1, 1}, {0, 0, 0, 1}).SetEnabled(false);
        Shape("Gone", {0, 0, 0}, engine::ShapeKind::Box, {1, 1, 1}, {0, 0, 0, 1})
            .GetGameObject()
            .SetActive(false);

        // The label hangs on the box's transform, which stays at the origin because SetOffset
        // moves only the drawn shape. Its height is therefore 2.0 + 0.5 = 2.5, without the box's
        // 0.75.
        GameObject& tag = E().CreateObject("Price", &box->GetTransform());
        tag.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
        auto& label = tag.AddComponent<engine::TextLabel>();
        label.SetText("3$");
        label.SetOffset({0.0f, 0.5f, 0.0f});

        // The HUD: 800 x 600 units on a 1280 x 720 screen follow the width (1.6 pixels per unit).
        GameObject& hud = E().CreateObject("Hud");
        hud.AddComponent<engine::CanvasScaler>().SetReferenceResolution({800.0f, 600.0f});
        canvas = &hud.AddComponent<engine::Canvas>();
        // At 1.6 pixels per unit the button is 320 x 80 pixels. Its centre is 400 right of and 240
        // below the middle of the screen, which is (1040, 600) in window pixels.
        button = &Element("Continue", *canvas, {200, 50}, {250, -150})
                      .GetGameObject()
                      .AddComponent<engine::Button>();
        button->GetGameObject().AddComponent<engine::Image>().SetColor({1.0f, 0.6f, 0.1f, 1.0f});
        auto& caption =
            Element("Caption", *button, {200, 50}, {0, 0}).GetGameObject().AddComponent<engine::Text>();
        caption.SetText("Continue");
        caption.SetFontSize(20.0f);
        button->ClickEvent.Subscribe(this, [this] { ++clicks; });
        // The two click tests read the button's rectangle without stepping a frame of their own
        // first; this frame has run by then.
        E().StepFrame();
    }
    void TearDown() override { EngineTest::TearDown(); }

    // The position goes to the object's transform, not to the renderer's offset. The renderer is
    // returned so that the caller can shift or disable it, or reach its object.
    engine::ShapeRenderer& Shape(const char* name, vec3 position, engine::ShapeKind kind, vec3 size,
                                 glm::vec4 colour) {
        GameObject& o = E().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& r = o.AddComponent<engine::ShapeRenderer>();
        r.SetShape(kind);
        r.SetSize(size);
        r.SetColor(colour);
        return r;
    }
    // Size and position are in canvas units, not pixels. The parent may be the canvas or another
    // element: the caption sits in the button with the same size and no shift, so both cover the
    // same rectangle.
    engine::UiRect& Element(const char* name, engine::Component& parent, vec2 size, vec2 position) {
        GameObject& o = E().CreateObject(name, &parent.GetTransform());
        auto& rect = o.AddComponent<engine::UiRect>();
        rect.SetSize(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    // Window pixels (top-left origin) of a point given in screen pixels (lower-left origin).
    static vec2 Window(vec2 screen) { return {screen.x, 720.0f - screen.y}; }

    // These point into objects the engine owns and are good only while the scene lives. The window
    // test therefore works out the button's centre before RunWindow, whose close destroys the
    // components.
    engine::MainCamera* camera = nullptr;
    engine::ShapeRenderer* box = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Button* button = nullptr;
    // Kept in the fixture, not in the scene, so it can still be read after the window has closed.
    int clicks = 0;
};

TEST_F(SceneAdapterTest, GathersVisibleShapesLabelsCameraAndScreenUi) {
    SceneAdapter adapter(E());
    // The size is handed over before the frame and the same size is gathered after it, so layout
    // and list describe one 1280 x 720 window.
    adapter.BeforeStep({1280, 720});
    E().StepFrame();
    FrameDrawList list;
    adapter.Gather({1280, 720}, list);

    ASSERT_EQ(list.items.size(), 3u) << "disabled renderers and inactive objects are not drawn";
    EXPECT_EQ(list.items[0].shape, frontend::Shape::Plane);
    EXPECT_EQ(list.items[0].size, vec3(20, 0, 20));
    EXPECT_EQ(list.items[0].color, GREEN);
    EXPECT_EQ(list.items[1].shape, frontend::Shape::Box);
    // Column 3 of the matrix is the translation. The box's object is at the origin, so the whole
    // 0.75 comes from the offset.
    EXPECT_EQ(vec3(list.items[1].model[3]), vec3(0.0f, 0.75f, 0.0f)) << "the offset moves the shape";
    EXPECT_EQ(list.items[2].shape, frontend::Shape::Sphere);
    EXPECT_EQ(list.items[2].size, vec3(0.5f)) << "a sphere's size is its diameter x";

    ASSERT_EQ(list.labels.size(), 1u);
    EXPECT_EQ(list.labels[0].text, "3$");
    EXPECT_EQ(list.labels[0].position, vec3(0.0f, 2.5f, 0.0f));
    EXPECT_FLOAT_EQ(list.labels[0].worldHeight, 0.5f);

    EXPECT_EQ(list.camera.position, camera->GetTransform().Position());
    EXPECT_EQ(list.camera.verticalFov, 50.0f);
    EXPECT_EQ(list.clearColor, camera->BackgroundColor());
    // The box stands where the camera looks: the middle of the window.
    const auto p = frontend::WorldToScreen(list.camera, {1280, 720}, {0.0f, 0.5f, 0.0f});
    EXPECT_NEAR(p.pixel.x, 640.0f, 0.5f);
    EXPECT_NEAR(p.pixel.y, 360.0f, 0.5f);

    // The button's image and its caption, in window pixels: 200 x 50 units at 1.6 pixels per unit,
    // centred 250 units right of and 150 below the screen's centre.
    ASSERT_EQ(list.ui.size(), 2u);
    // The button's own image comes before the text of its child, so the order of the list matters
    // here.
    const frontend::UiElement& image = list.ui[0];
    EXPECT_EQ(image.kind, frontend::UiKind::Image);
    // The left edge is 250 - 100 = 150 units from the middle, so 640 + 240 = 880 pixels. Window y
    // grows downwards, so min.y is the top edge: 150 - 25 = 125 units below the middle, or 560
    // pixels.
    EXPECT_NEAR(image.min.x, 640.0f + 1.6f * 150.0f, 1e-3f);
    EXPECT_NEAR(image.max.x, 640.0f + 1.6f * 350.0f, 1e-3f);
    EXPECT_NEAR(image.min.y, 360.0f + 1.6f * 125.0f, 1e-3f);
    EXPECT_NEAR(image.max.y, 360.0f + 1.6f * 175.0f, 1e-3f);
    const frontend::UiElement& caption = list.ui[1];
    EXPECT_EQ(caption.kind, frontend::UiKind::Text);
    EXPECT_EQ(caption.text, "Continue");
    EXPECT_NEAR(caption.fontSize, 32.0f, 1e-3f);
    EXPECT_NEAR(caption.min.y, image.min.y, 1e-3f);
}

// Two main cameras: the one a scene declares and one made earlier for another caller. The view is the
// one the director poses from the live camera, not whichever comes first in object order.
class SceneAdapterCameras : public testutil::EngineTest {};

TEST_F(SceneAdapterCameras, TheViewIsTheMainCameraTheDirectorPoses) {
    engine::Engine& e = E();
    GameObject& first = e.CreateObject("Declared later");
    GameObject& posed = e.CreateObject("Made on demand");
    // The order is crossed on purpose: the object made first gets its camera last. An adapter
    // taking the first camera in object order would pick the wrong one.
    posed.AddComponent<engine::MainCamera>();
    first.AddComponent<engine::MainCamera>();
    GameObject& target = e.CreateObject("Player");
    target.GetTransform().SetPosition({4.0f, 0.0f, 2.0f});
    auto& shot = e.CreateObject("Camera").AddComponent<engine::VirtualCamera>();
    shot.SetFollow(&target.GetTransform());
    shot.SetLookAt(&target.GetTransform());
    shot.SetFollowOffset({0.0f, 10.0f, -8.0f});
    e.StepFrame();

    SceneAdapter adapter(e);
    FrameDrawList list;
    adapter.Gather({540, 960}, list);
    // This check alone would also pass if neither camera had been moved and both stood in the same
    // place. The next one rules that out: the target (4, 0, 2) plus the follow offset (0, 10, -8)
    // is (4, 10, -6).
    EXPECT_EQ(list.camera.position, posed.GetTransform().Position());
    EXPECT_NEAR(glm::distance(list.camera.position, vec3(4.0f, 10.0f, -6.0f)), 0.0f, 1e-3f)
        << "the view is not the live camera's";
}

TEST_F(SceneAdapterTest, PressAndReleaseOnAButtonClickItOnce) {
    SceneAdapter adapter(E());
    adapter.BeforeStep({1280, 720});
    // ScreenRect counts from the lower left and OnPointer takes window pixels from the top left,
    // hence the flip through Window.
    const vec2 on = Window(button->GetComponent<engine::UiRect>()->ScreenRect().Center());
    const vec2 off{20.0f, 20.0f};
    struct Case {
        const char* name;
        vec2 press, release;
        bool interactable;
        int clicks;
    };
    // A click needs both the press and the release on the button, and the button must be
    // interactable; each row after the first breaks one of these.
    const Case cases[] = {
        {"press and release on it", on, on, true, 1},
        {"released elsewhere", on, off, true, 0},
        {"pressed elsewhere", off, on, true, 0},
        {"not interactable", on, on, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->SetInteractable(c.interactable);
        adapter.OnPointer(engine::TouchPhase::Began, c.press);
        adapter.OnPointer(engine::TouchPhase::Moved, c.release);
        adapter.OnPointer(engine::TouchPhase::Ended, c.release);
        EXPECT_EQ(clicks, c.clicks);
    }

    // A panel laid over the button blocks it.
    button->SetInteractable(true);
    clicks = 0;
    // The panel is added after the button under the same canvas and, at 800 x 600 units, covers
    // the whole window. It stays in the scene, so this part has to come after the cases above.
    Element("Blocker", *canvas, {800, 600}, {0, 0}).GetGameObject().AddComponent<engine::Image>();
    adapter.OnPointer(engine::TouchPhase::Began, on);
    adapter.OnPointer(engine::TouchPhase::Ended, on);
    EXPECT_EQ(clicks, 0);
}

TEST_F(SceneAdapterTest, WindowShowsTheSceneAndItsButtonClicks) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A component that plays the user: on frame 3 it clicks the button through SDL's event queue.
    struct User : engine::Component {
        vec2 target;
        int* frames = nullptr;  // the test's count: Quit() at the window's close destroys the component
        void OnFrame() override {
            if (++*frames == 1) testutil::KeepGlDriverLoaded();
            if (*frames != 3) return;
            // Press and release are queued in the same frame, in this order, so both are waiting
            // when the window next reads its events.
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = int(target.x);
                e.button.y = int(target.y);
                SDL_PushEvent(&e);
            }
        }
    };
    int frames = 0;
    const vec2 target = Window(button->GetComponent<engine::UiRect>()->ScreenRect().Center());
    auto& user = E().CreateObject("User").AddComponent<User>();
    user.target = target;
    user.frames = &frames;

    frontend::WindowOptions w;
    w.width = 1280;
    w.height = 720;
    w.hidden = true;
    w.vsync = false;
    testing_support::TempDir dir;  // a folder of this run's own: the same test may run beside itself
    w.screenshot = dir / "scene_adapter.png";
    // The click goes in on frame 3 and is read at the start of frame 4; the picture comes after it.
    w.screenshotFrame = 5;
    // One tick for each picture ties the user's frame count to the picture count, so the click of
    // frame 3 is in before picture 5 however slow the drawing is.
    w.ticksPerFrame = 1;
    w.maxFps = 0.0;
    const int rc = frontend::RunWindow(E(), w);
    // Only a run that never reached a frame counts as having no window. An error after the first
    // frame fails the test on the next line.
    if (rc != 0 && frames == 0) GTEST_SKIP() << "no window here";
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(clicks, 1);

    int width = 0, height = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, which is why the pixel
    // lookup steps by 3.
    stbi_uc* png = stbi_load(w.screenshot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(png, nullptr);
    auto at = [&](int x, int y) {
        const stbi_uc* p = png + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // The camera looks down at about 29 degrees with 25 degrees of view above and below. Row 5
    // therefore meets the ground far beyond the floor's edge at z = 10 and shows the background,
    // while row 680 meets the floor in front of the box.
    const glm::ivec3 centre = at(640, 360), floor = at(640, 680), sky = at(640, 5);
    // Row 580 is inside the button, which spans 560 to 640, but off the middle, where the
    // caption's letters could hide the orange.
    const glm::ivec3 continueButton = at(int(target.x), int(target.y) - 20);
    stbi_image_free(png);
    // Unshaded, RED would be about (230, 26, 26); the bounds leave room for shading.
    EXPECT_TRUE(centre.x > 120 && centre.y < 60 && centre.z < 60) << "the red box is not in the middle";
    EXPECT_TRUE(floor.y > floor.x && floor.y > floor.z + 40) << "no green floor at the bottom";
    EXPECT_TRUE(sky.z > sky.x && sky.z > 180) << "the camera's background colour is not the sky";
    EXPECT_TRUE(continueButton.x > 200 && continueButton.y > 100 && continueButton.z < 80)
        << "no orange button";
}

}  // namespace

namespace {

TEST(RealScene, TheDemoSceneOfTheAssetsIsDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TempDir dir;
    engine::EngineOptions o;
    // The folder is declared before the engine, so the engine is destroyed first and the folder
    // outlasts its preference file.
    o.prefsFile = dir / "prefs.sqlite";
    o.assetRoot = KG_ASSET_DIR;
    engine::Engine e(o);
    ASSERT_TRUE(e.Scenes().LoadScene("EngineDemo").Succeeded());
    ASSERT_FALSE(e.Scenes().ActiveSceneName().empty());

    SceneAdapter adapter(e);
    FrameDrawList list;
    e.StepFrame();
    // Checked without a window first, so a scene that yields no shapes is reported as such and not
    // only as a blank picture.
    adapter.Gather({1280, 720}, list);
    EXPECT_FALSE(list.items.empty()) << "the demo scene shows nothing";

    frontend::WindowOptions w;
    w.hidden = true;
    w.vsync = false;
    w.screenshot = dir / "demo_scene_assets.png";
    w.screenshotFrame = 30;
    w.ticksPerFrame = 1;
    w.maxFps = 0.0;
    struct Pin : engine::Component {
        void OnFrame() override { testutil::KeepGlDriverLoaded(); }
    };
    e.CreateObject("pin").AddComponent<Pin>();
    const int rc = frontend::RunWindow(e, w);
    ASSERT_EQ(rc, 0);
    // The picture is more than the background: most of it differs from the top-left pixel's colour.
    int width = 0, height = 0, channels = 0;
    stbi_uc* png = stbi_load(w.screenshot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(png, nullptr);
    // Counts pixels whose red and green differences from the top-left pixel add up to more than
    // 30; blue is not looked at. More than a quarter of the picture must differ.
    int differing = 0;
    for (int i = 0; i < width * height; ++i)
        differing +=
            std::abs(int(png[i * 3]) - int(png[0])) + std::abs(int(png[i * 3 + 1]) - int(png[1])) > 30;
    stbi_image_free(png);
    EXPECT_GT(differing, width * height / 4);
}

}  // namespace
