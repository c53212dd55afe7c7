// The UI model: canvas scaling and layout against the screen, buttons, picking, 2D trigger areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Image.h"
#include "engine/UiCollider2D.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"
#include "engine/UiTriggerArea2D.h"

using engine::GameObject;
using glm::vec2;

// Adds builders for canvases and elements to the per-test engine. The expected pixel values count
// on a screen that starts at 1280 x 720.
class UiTest : public testutil::EngineTest {
  protected:
    engine::UiSystem& Ui() { return E().System<engine::UiSystem>(); }
    // A screen-space canvas, scaled from an 800 x 600 layout when `scaled`.
    engine::Canvas& MakeCanvas(const char* name, bool scaled) {
        GameObject& o = E().CreateObject(name);
        // The scaler goes on before the canvas, so the canvas can be measured in scaled units
        // without stepping a frame first.
        if (scaled) o.AddComponent<engine::CanvasScaler>().SetReferenceResolution({800.0f, 600.0f});
        return o.AddComponent<engine::Canvas>();
    }
    // Size and position are in canvas units. No anchors or pivot are set, and the cases below
    // count on the position then being the element's centre, measured from the canvas centre.
    engine::UiRect& MakeElement(const char* name, engine::Component& parent, vec2 size, vec2 position) {
        GameObject& o = E().CreateObject(name, &parent.GetTransform());
        auto& rect = o.AddComponent<engine::UiRect>();
        rect.SetSize(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
};

TEST_F(UiTest, ScalerBlendsWidthAndHeightRatios) {
    struct Case {
        engine::CanvasMatchMode mode;
        float match;
        float scale;
    };
    // The ratios are 1.6 for width and 1.2 for height. Match 0.5 blends them geometrically, about
    // 1.386, and the tolerance is tight enough to reject the plain average of 1.4. Expand takes
    // the smaller ratio and Shrink the larger.
    const Case cases[] = {
        {engine::CanvasMatchMode::MatchWidthOrHeight, 0.0f, 1.6f},  // 1280 / 800
        {engine::CanvasMatchMode::MatchWidthOrHeight, 1.0f, 1.2f},  // 720 / 600
        {engine::CanvasMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.6f * 1.2f)},
        {engine::CanvasMatchMode::Expand, 0.0f, 1.2f},
        {engine::CanvasMatchMode::Shrink, 0.0f, 1.6f},
    };
    // No canvas is needed, because the screen size is passed in by the call below.
    auto& scaler = E().CreateObject("scaler").AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution({800.0f, 600.0f});
    for (const Case& c : cases) {
        scaler.SetMatchMode(c.mode);
        scaler.SetMatch(c.match);
        EXPECT_NEAR(scaler.ScaleFactorFor({1280.0f, 720.0f}), c.scale, 1e-5f)
            << static_cast<int>(c.mode) << " " << c.match;
    }
}

TEST_F(UiTest, AnchoredElementFollowsItsCornerWhenTheScreenChangesAndKeepsMovesMadeMeanwhile) {
    engine::Canvas& canvas = MakeCanvas("hud", true);  // 1280 x 720 pixels: scale 1.6, 800 x 450 units
    EXPECT_EQ(canvas.Size(), vec2(800.0f, 450.0f));
    engine::UiRect& money = MakeElement("money", canvas, {100.0f, 50.0f}, {0.0f, 0.0f});
    // Both anchors on the upper-right corner: y grows upwards, so (1, 1) is the maximum on both
    // axes.
    money.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    money.SetPivot({1.0f, 1.0f});
    // Set after the anchors and pivot because it is measured from them: the element's upper-right
    // corner sits 10 units inside the screen's.
    money.SetAnchoredPosition({-10.0f, -10.0f});

    engine::UiBounds px = money.ScreenRect();
    // At scale 1.6 the 10-unit margin is 16 pixels and the 100 x 50 size is 160 x 80.
    EXPECT_NEAR(px.max.x, 1280.0f - 16.0f, 1e-3f);
    EXPECT_NEAR(px.max.y, 720.0f - 16.0f, 1e-3f);
    EXPECT_NEAR(px.min.x, 1280.0f - 16.0f - 160.0f, 1e-3f);
    EXPECT_NEAR(px.min.y, 720.0f - 16.0f - 80.0f, 1e-3f);
    const vec2 local(money.GetTransform().LocalPosition());
    // The world position of an element is its place on the screen in pixels, so converting the
    // local position must arrive at the same point.
    EXPECT_NEAR(glm::distance(Ui().CanvasToScreen(canvas, local), vec2(money.GetTransform().Position())),
                0.0f, 1e-3f);

    // A tween moves it 5 units left; then the window grows taller (canvas 800 x 640 units).
    money.GetTransform().SetLocalPosition(money.GetTransform().LocalPosition() +
                                          glm::vec3(-5.0f, 0.0f, 0.0f));
    // The move was written straight to the transform, yet it must be read back as an anchored
    // position: -10 - 5 = -15. Otherwise the next layout would undo it.
    EXPECT_EQ(money.AnchoredPosition(), vec2(-15.0f, -10.0f));
    // The width is unchanged, so the scale stays 1.6 and only the canvas height grows. The margins
    // become 15 · 1.6 = 24 and 10 · 1.6 = 16 pixels, now from the new top edge.
    Ui().SetScreenSize(1280, 1024);
    px = money.ScreenRect();
    EXPECT_NEAR(px.max.x, 1280.0f - 24.0f, 1e-3f);
    EXPECT_NEAR(px.max.y, 1024.0f - 16.0f, 1e-3f);
    EXPECT_EQ(money.AnchoredPosition(), vec2(-15.0f, -10.0f));
}

TEST_F(UiTest, ButtonRaisesItsClickOnlyWhenItCanBeClicked) {
    struct Case {
        bool interactable, objectActive, componentEnabled;
        int raised;
    };
    // One case with everything on, then each condition switched off alone, so a failure points at
    // the condition that was ignored.
    const Case cases[] = {
        {true, true, true, 1}, {false, true, true, 0}, {true, false, true, 0}, {true, true, false, 0}};
    for (const Case& c : cases) {
        // A new object for each case, so no disabled state carries over from the one before.
        GameObject& o = E().CreateObject("restart");
        auto& b = o.AddComponent<engine::Button>();
        int raised = 0;
        b.ClickEvent.Subscribe(&raised, [&raised] { ++raised; });
        b.SetInteractable(c.interactable);
        o.SetActive(c.objectActive);
        b.SetEnabled(c.componentEnabled);
        // The return value must agree with the event: true exactly when subscribers were called.
        EXPECT_EQ(b.Click(), c.raised == 1);
        EXPECT_EQ(raised, c.raised) << c.interactable << c.objectActive << c.componentEnabled;
    }
}

TEST_F(UiTest, PressReachesTheTopmostTargetAndABlockingPanelSwallowsIt) {
    engine::Canvas& canvas = MakeCanvas("screens", false);  // scale 1: canvas units are pixels
    const vec2 centre(640.0f, 360.0f);
    engine::UiRect& back = MakeElement("back", canvas, {200.0f, 200.0f}, {0.0f, 0.0f});
    auto& backButton = back.GetGameObject().AddComponent<engine::Button>();
    // Relative to the centre, the back button covers x from -100 to 100 and this one from 0 to
    // 100. So +60 hits both, -60 only the back one and +300 neither.
    engine::UiRect& front = MakeElement("front", canvas, {100.0f, 100.0f}, {50.0f, 0.0f});
    auto& frontButton = front.GetGameObject().AddComponent<engine::Button>();
    int frontClicks = 0;
    frontButton.ClickEvent.Subscribe(&frontClicks, [&frontClicks] { ++frontClicks; });

    EXPECT_EQ(Ui().ButtonAt(centre + vec2(60.0f, 0.0f)), &frontButton);  // both cover it: the later sibling
    EXPECT_EQ(Ui().ButtonAt(centre + vec2(-60.0f, 0.0f)), &backButton);
    EXPECT_EQ(Ui().ButtonAt(centre + vec2(300.0f, 0.0f)), nullptr);
    EXPECT_TRUE(Ui().ClickAt(centre + vec2(60.0f, 0.0f)));
    EXPECT_EQ(frontClicks, 1);

    // Made last, so it lies over both buttons and fills the screen. Its image takes the press
    // although there is no button on it, which is how a pause screen blocks what is below.
    engine::UiRect& panel = MakeElement("pause block", canvas, {1280.0f, 720.0f}, {0.0f, 0.0f});
    auto& panelImage = panel.GetGameObject().AddComponent<engine::Image>();
    EXPECT_EQ(Ui().ButtonAt(centre + vec2(60.0f, 0.0f)), nullptr);
    // An image that is no raycast target lets the press through to the button underneath.
    panelImage.SetRaycastTarget(false);
    EXPECT_EQ(Ui().ButtonAt(centre + vec2(60.0f, 0.0f)), &frontButton);
    frontButton.SetInteractable(false);  // still on top: blocks the one below
    EXPECT_FALSE(Ui().ClickAt(centre + vec2(60.0f, 0.0f)));
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(UiTest, TriggerAreaReportsAnEnteringColliderOnceAndItsLeaving) {
    engine::Canvas& canvas = MakeCanvas("win screen", true);
    // Spans y 150 to 250 in canvas units, while the coin starts around -200, clear of it.
    engine::UiRect& counter = MakeElement("counter", canvas, {100.0f, 100.0f}, {0.0f, 200.0f});
    auto& area = counter.GetGameObject().AddComponent<engine::UiTriggerArea2D>();
    engine::UiRect& coin = MakeElement("coin", canvas, {20.0f, 20.0f}, {0.0f, -200.0f});
    coin.GetGameObject().AddComponent<engine::UiCollider2D>();
    // The same pixels on another canvas are not in this one.
    engine::Canvas& other = MakeCanvas("other", true);
    MakeElement("stranger", other, {20.0f, 20.0f}, {0.0f, 200.0f})
        .GetGameObject()
        .AddComponent<engine::UiCollider2D>();

    std::vector<std::string> entered, left;
    // Hiding the coin from inside the callback changes the area's contents while it is reporting
    // them; it must cope with that and still report the leaving afterwards.
    area.EnterEvent.Subscribe(&entered, [&](engine::UiCollider2D& c) {
        entered.push_back(c.GetGameObject().Name());
        if (c.GetGameObject().Name() == "coin") c.GetGameObject().SetActive(false);  // hidden on arrival
    });
    area.ExitEvent.Subscribe(&left,
                             [&](engine::UiCollider2D& c) { left.push_back(c.GetGameObject().Name()); });

    E().StepFrames(2);
    // The coin is still away, and the stranger lies on the same pixels but under another canvas,
    // so neither may be reported.
    EXPECT_TRUE(entered.empty());

    // Copies the world position, which puts the coin's centre on the counter's centre.
    coin.GetTransform().SetPosition(counter.GetTransform().Position());  // where its flight ends
    E().StepFrame();
    EXPECT_EQ(entered, std::vector<std::string>{"coin"});
    E().StepFrames(2);
    EXPECT_EQ(entered.size(), 1u);
    // Deactivation counts as leaving: the coin has not moved, yet one exit is reported.
    EXPECT_EQ(left, std::vector<std::string>{"coin"});  // hidden: it is no longer inside

    // A bare point collider (no rectangle) on the area's edge is inside.
    GameObject& point = E().CreateObject("point", &canvas.GetTransform());
    // The counter is centred on (0, 200) and 100 wide and high, so its corner is at (0 + 50, 200 +
    // 50). The edge itself belongs to the area.
    point.GetTransform().SetLocalPosition({50.0f, 250.0f, 0.0f});  // the counter's upper-right corner
    point.AddComponent<engine::UiCollider2D>();
    E().StepFrames(3);  // and stays there: one report
    EXPECT_EQ(entered, (std::vector<std::string>{"coin", "point"}));
}

// Placement keeps what it knows of the hierarchy between frames: a scaler added later, a canvas put
// inside another (no longer a root, so left where it is) and taken out again are all seen next frame.
TEST_F(UiTest, PlacementFollowsScalersAndParentsThatChangeAfterTheFirstFrame) {
    engine::Canvas& canvas = MakeCanvas("hud", false);
    engine::Transform& t = canvas.GetTransform();
    E().StepFrame();
    // A root canvas is placed at the middle of the 1280 x 720 screen, and without a scaler it
    // keeps scale 1.
    EXPECT_EQ(t.Position(), glm::vec3(640, 360, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1, 1, 1));

    canvas.GetGameObject().AddComponent<engine::CanvasScaler>().SetReferenceResolution({640.0f, 360.0f});
    E().StepFrame();
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-6f) << "the new scaler: 1280 / 640";

    engine::Canvas& outer = MakeCanvas("outer", false);
    t.SetParent(&outer.GetTransform(), false);
    // Values that placement would not produce: had the canvas still been treated as a root, the
    // next frame would overwrite them with the screen centre and scale 2.
    t.SetLocalPosition({5, 5, 0});
    t.SetLocalScale({1, 1, 1});
    E().StepFrame();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(5, 5, 0)) << "inside another canvas it is not placed";
    EXPECT_EQ(t.LocalScale(), glm::vec3(1, 1, 1));

    // Back at the top level, the canvas must be placed and scaled again in the next frame. Its
    // scaler stayed attached all along, so the scale returns to 2.
    t.SetParent(nullptr);
    E().StepFrame();
    EXPECT_EQ(t.Position(), glm::vec3(640, 360, 0)) << "a root again";
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-6f);
}
