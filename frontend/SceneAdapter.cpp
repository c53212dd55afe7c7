/*
 * Turns the engine's live scene into a FrameDrawList of items, labels and UI elements, and hands
 * presses and the back key to the engine's UI. Gather sets the camera first, because progress
 * rings and world canvases are projected with out.camera, then walks the object trees and reads
 * the canvases last. Its const helpers share per-frame state through members such as _focus,
 * _frame and _keepGroups, which Gather prepares, so they depend on being called from there.
 * BeforeStep belongs ahead of an engine tick, so that the tick sees the current window size.
 */
#include "SceneAdapter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "Camera.h"
#include "FrontendInput.h"
#include "engine/Animator.h"
#include "engine/CameraDirector.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainCamera.h"
#include "engine/ModelRenderer.h"
#include "engine/Navigation.h"
#include "engine/ShapeRenderer.h"
#include "engine/Text.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"
#include "engine/VirtualCamera.h"

namespace frontend {
namespace {

// The round shapes take their width from x alone, so a size of (1, 2, 3) gives a capsule of (1, 2,
// 1) and a sphere of (1, 1, 1). The object's scale is not in item.size; it comes in through the
// model matrix.
DrawItem ToItem(const engine::ShapeRenderer& r) {
    DrawItem item;
    const glm::vec3 s = r.Size();
    switch (r.Shape()) {
        case engine::ShapeKind::Box:
            item.shape = Shape::Box;
            item.size = s;
            break;
        case engine::ShapeKind::Sphere:
            item.shape = Shape::Sphere;
            item.size = glm::vec3(s.x);
            break;
        case engine::ShapeKind::Capsule:
            item.shape = Shape::Capsule;
            item.size = {s.x, s.y, s.x};
            break;
        case engine::ShapeKind::Cylinder:
            item.shape = Shape::Cylinder;
            item.size = {s.x, s.y, s.x};
            break;
        case engine::ShapeKind::Plane:
            item.shape = Shape::Plane;
            item.size = {s.x, 0.0f, s.z};
            break;
    }
    // The translation is multiplied on the right of the world matrix, so the offset is in local
    // space and turns and scales with the object.
    item.model = glm::translate(r.GetTransform().LocalToWorldMatrix(), r.Offset());
    item.color = r.Color();
    return item;
}

TextAlign ToAlign(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::Left:
            return TextAlign::Left;
        case engine::TextAlignment::Right:
            return TextAlign::Right;
        case engine::TextAlignment::Center:
            break;
    }
    return TextAlign::Center;
}

// The Image of an object whose Button is not interactable shows greyed, as a disabled button does.
glm::vec4 ImageColour(const engine::GameObject& o, const engine::Image& image) {
    glm::vec4 c = image.Color();
    // Each channel is squeezed into 0.2 to 0.8 (white becomes 0.8, black 0.2) and alpha is kept,
    // so a faded image stays as faded.
    if (const auto* b = o.GetComponent<engine::Button>(); b && b->Enabled() && !b->Interactable())
        c = {glm::vec3(c) * 0.6f + glm::vec3(0.2f), c.w};
    return c;
}

}  // namespace

SceneAdapter::SceneAdapter(engine::Engine& engine) : _engine(engine) {
    if (auto* h = _engine.FindSystem<engine::Haptics>())
        h->SetSink([](engine::HapticPulse p) { PlayHapticPulse(p); });
}

SceneAdapter::~SceneAdapter() {
    // An empty sink replaces the one set by the constructor, so the engine, which this adapter
    // only refers to, holds no callback of it afterwards.
    if (auto* h = _engine.FindSystem<engine::Haptics>()) h->SetSink({});
}

void SceneAdapter::BeforeStep(glm::ivec2 screenSize) {
    auto* ui = _engine.FindSystem<engine::UiSystem>();
    // The size is passed on only when it differs, so repeated ticks at one window size leave the
    // UI system alone.
    if (ui && ui->ScreenSize() != screenSize) ui->SetScreenSize(screenSize.x, screenSize.y);
}

void SceneAdapter::GatherObject(engine::GameObject& o, FrameDrawList& out, bool focus) const {
    // Returning here skips the children too: an inactive object hides its whole subtree.
    if (!o.ActiveInHierarchy()) return;
    // Once true, the flag is handed down the recursion, so whatever hangs below the followed
    // transform is marked as well.
    focus = focus || (_focus && &o.GetTransform() == _focus);
    // Unlike focus, this is looked up afresh for each object and does not pass to its children.
    const bool occluder = o.GetComponent<engine::NavMeshObstacle>() != nullptr;
    for (const auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (const auto* r = dynamic_cast<const engine::ShapeRenderer*>(c.get())) {
            out.items.push_back(ToItem(*r));
            out.items.back().occluder = occluder;
            out.items.back().focus = focus;
            out.items.back().objectId = o.InstanceId();
        } else if (const auto* m = dynamic_cast<const engine::ModelRenderer*>(c.get())) {
            // A model may append any number of items, so the mark goes on everything from this
            // index on.
            const std::size_t first = out.items.size();
            GatherModel(*m, out, focus);
            for (std::size_t i = first; i < out.items.size(); ++i) out.items[i].occluder = occluder;
        } else if (const auto* l = dynamic_cast<const engine::TextLabel*>(c.get())) {
            WorldLabel label;
            label.position = l->GetTransform().TransformPoint(l->Offset());
            label.text = l->GetText();
            label.color = l->Color();
            // The absolute value keeps the height positive under a mirrored scale: size 0.5 at a y
            // scale of -2 gives 1.
            label.worldHeight = l->Size() * std::abs(l->GetTransform().LossyScale().y);
            out.labels.push_back(std::move(label));
        }
    }
    for (engine::Transform* child : o.GetTransform().Children())
        GatherObject(child->GetGameObject(), out, focus);
}

void SceneAdapter::GatherModel(const engine::ModelRenderer& r, FrameDrawList& out, bool focus) const {
    const engine::GameObject& o = r.GetGameObject();
    if (!ModelLibrary::Knows(r.Model())) {
        // insert reports true only for a name not yet in the set, so a missing model is logged
        // once and not once per frame.
        if (_unknownModels.insert(r.Model()).second)
            engine::log::Warning("no model named \"{}\" (ModelRenderer on {}): nothing drawn", r.Model(),
                                 o.Name());
        return;
    }
    ModelInput in;
    in.name = r.Model();
    in.world = glm::translate(r.GetTransform().LocalToWorldMatrix(), r.Offset());
    in.size = r.Size();
    in.colors = r.Colors().empty() ? nullptr : &r.Colors();
    in.tint = r.Tint();
    in.amount = r.Amount();
    // The id also feeds the fallback variant below: the product wraps at 32 bits and the shift
    // keeps its top 12, giving 0 to 4095. Id 1 gives 2531 and id 2 gives 966.
    in.objectId = o.InstanceId();
    // A look per object when the scene leaves it open: the instance id, mixed, so neighbours differ.
    in.variant = r.Variant() >= 0 ? r.Variant() : int((std::uint32_t(o.InstanceId()) * 2654435761u) >> 20);
    in.time = float(engine::Time::Now());
    if (const auto* animator = o.GetComponent<engine::Animator>()) {
        PoseInput pose = ReadAnimator(*animator);
        // Riding on another character (a stack on the player's back).
        for (const engine::Transform* up = r.GetTransform().Parent(); up && !pose.carried; up = up->Parent())
            if (const auto* carrier = up->GetGameObject().GetComponent<engine::ModelRenderer>())
                pose.carried = ModelLibrary::IsCharacter(carrier->Model());
        // The tracker lives on between frames under the object's id. Stamping it with the current
        // frame number saves it from the clean-up in Gather; without the stamp it would start
        // afresh each frame.
        Tracked& tracked = _poses[o.InstanceId()];
        tracked.seenFrame = _frame;
        in.pose = tracked.tracker.Update(pose, in.time);
    }
    // Gather reads this count after the walk to decide on the helper grid.
    if (in.name == "Floor") ++_floors;
    const std::size_t first = out.items.size();
    _models.Emit(in, out.items);
    for (std::size_t i = first; i < out.items.size(); ++i) out.items[i].focus = focus;
    if (in.pose.showProgress && ModelLibrary::IsCharacter(in.name)) {
        // The task's progress as a ring over the head.
        const glm::vec3 top =
            glm::vec3(in.world * glm::vec4(0.0f, ModelLibrary::TopOf(in.name) + 0.45f, 0.0f, 1.0f));
        const ScreenPoint p = WorldToScreen(out.camera, _screenSize, top);
        if (p.visible) {
            UiElement ring;
            ring.kind = UiKind::Image;
            ring.sprite = "progress";
            ring.fill = in.pose.progress;
            ring.color = {1.0f, 1.0f, 1.0f, 1.0f};
            // Half the ring's side in pixels, from the longer window side: 960 gives 16.32, so a
            // ring about 33 pixels wide. The limits take over below about 588 and above about 1529
            // pixels.
            const float half =
                std::clamp(0.017f * float(std::max(_screenSize.x, _screenSize.y)), 10.0f, 26.0f);
            ring.min = p.pixel - glm::vec2(half);
            ring.max = p.pixel + glm::vec2(half);
            out.worldUi.push_back(std::move(ring));
        }
    }
}

void SceneAdapter::GatherCanvas(engine::Canvas& canvas, glm::ivec2 screenSize, FrameDrawList& out) const {
    const bool screen = canvas.IsScreenSpace();
    const float height = float(screenSize.y);
    // Pixels covered by one world unit at depth 1. With a height of 960 and a field of view of 60
    // degrees it is about 831, so a unit at depth 10 covers about 83 pixels. The clamp keeps the
    // tangent away from zero and from its pole at 90 degrees.
    const float focal =
        0.5f * height / std::tan(glm::radians(std::clamp(out.camera.verticalFov, 1.0f, 170.0f)) * 0.5f);
    std::vector<UiElement>& list = screen ? out.ui : out.worldUi;
    // One number for the whole canvas, so that KeepOnScreen moves or drops its elements together.
    // Numbers start at 1 in each frame; 0 means the element is left where it is.
    const int keep = !screen && canvas.KeepOnScreen() ? ++_keepGroups : 0;
    for (engine::GameObject* o : engine::UiSystem::DrawOrder(canvas)) {
        const auto* rect = o->GetComponent<engine::UiRect>();
        if (!rect) continue;
        UiElement e;
        e.keepOnScreen = keep;
        float pixelsPerUnit = 1.0f;  // window pixels per local unit of the element, vertically
        if (screen) {
            const engine::UiBounds b = rect->ScreenRect();
            // The UI's y runs up and the draw list's runs down, so the edges swap as they flip: in
            // a window 960 high, y from 100 to 150 becomes 810 to 860.
            e.min = {b.min.x, height - b.max.y};
            e.max = {b.max.x, height - b.min.y};
            pixelsPerUnit = std::abs(o->GetTransform().LossyScale().y);
        } else {
            const auto corners = rect->WorldCorners();
            std::array<glm::vec2, 4> projected;
            bool visible = true;
            glm::vec3 centre(0.0f);
            for (int i = 0; i < 4; ++i) {
                const ScreenPoint p = WorldToScreen(out.camera, screenSize, corners[i]);
                visible = visible && p.visible;
                projected[i] = p.pixel;
                centre += corners[i] * 0.25f;
            }
            // One corner out of view drops the element's image and text together, since the bounds
            // need all four projected points.
            if (!visible) continue;
            // The corners keep the slanted outline, while min and max are the upright box around
            // it, which the safe area works with.
            e.corners = projected;
            e.min = glm::min(glm::min(projected[0], projected[1]), glm::min(projected[2], projected[3]));
            e.max = glm::max(glm::max(projected[0], projected[1]), glm::max(projected[2], projected[3]));
            const float depth = WorldToScreen(out.camera, screenSize, centre).depth;
            // Text size follows the depth of the element's centre; the lower limit prevents a
            // division by zero at the camera.
            pixelsPerUnit = std::abs(o->GetTransform().LossyScale().y) * focal / std::max(depth, 1e-3f);
        }
        if (const auto* image = o->GetComponent<engine::Image>(); image && image->Enabled()) {
            UiElement i = e;
            i.kind = UiKind::Image;
            i.color = ImageColour(*o, *image);
            i.sprite = image->Sprite();
            // A button without a picture of its own is a rounded panel with a soft shadow.
            if (i.sprite.empty() && screen && o->GetComponent<engine::Button>()) i.sprite = "panel";
            // The image goes in ahead of the text of the same object, so the text follows it in
            // the list.
            list.push_back(std::move(i));
        }
        if (const auto* text = o->GetComponent<engine::Text>();
            text && text->Enabled() && !text->GetText().empty()) {
            UiElement t = e;
            t.kind = UiKind::Text;
            // Text keeps only the upright box, not the slanted corners.
            t.corners.reset();
            t.text = text->GetText();
            t.textColor = text->Color();
            t.fontSize = text->FontSize() * pixelsPerUnit;
            t.align = ToAlign(text->Alignment());
            // Lettering under 4 pixels is left out. At the 831 pixels above, a world font size of
            // 0.5 is about 42 pixels at depth 10 and is dropped past a depth of about 104.
            if (t.fontSize >= 4.0f) list.push_back(std::move(t));
        }
    }
}

void SceneAdapter::Gather(glm::ivec2 screenSize, FrameDrawList& out) {
    // Cleared first, so that a frame without a live camera marks nothing and no transform from an
    // earlier frame is compared.
    _focus = nullptr;
    _keepGroups = 0;
    _screenSize = screenSize;
    ++_frame;
    // The view is the main camera the director posed: with two main cameras (one a scene declares, one
    // the director made for an earlier caller) the first in object order need not be that one.
    const engine::MainCamera* cam = nullptr;
    if (auto* director = _engine.FindSystem<engine::CameraDirector>()) {
        // The director has to pose the camera before its transform is read below.
        director->Apply();
        if (const engine::VirtualCamera* live = director->LiveCamera()) _focus = live->Follow();
        cam = &director->GetMainCamera();
    } else {
        cam = _engine.FindObjectOfType<engine::MainCamera>();
    }
    // Without a main camera the list keeps the camera and clear colour it came with.
    if (cam) {
        const engine::Transform& t = cam->GetTransform();
        out.camera.position = t.Position();
        out.camera.rotation = t.Rotation();
        // A window of zero height counts as square, which avoids dividing by zero.
        const float aspect = screenSize.y > 0 ? float(screenSize.x) / float(screenSize.y) : 1.0f;
        out.camera.verticalFov = VerticalFov(cam->FieldOfView(), aspect);
        out.camera.nearPlane = cam->NearPlane();
        out.camera.farPlane = cam->FarPlane();
        out.clearColor = cam->BackgroundColor();
    }
    std::vector<int> scenes{0};
    // Scene 0 is already in the list; adding it again would draw its objects twice.
    if (_engine.ActiveSceneId() != 0) scenes.push_back(_engine.ActiveSceneId());
    for (int scene : scenes)
        for (engine::GameObject* root : _engine.RootObjects(scene)) GatherObject(*root, out);
    // Characters not drawn this frame (gone, or hidden) start afresh when they show again.
    std::erase_if(_poses, [&](const auto& entry) { return entry.second.seenFrame != _frame; });
    // A scene with floors of its own needs no helper grid.
    if (_floors > 0) out.drawGrid = false;
    // Reset after use, so the next frame's walk counts from zero.
    _floors = 0;
    if (auto* ui = _engine.FindSystem<engine::UiSystem>())
        for (engine::Canvas* canvas : ui->Canvases()) GatherCanvas(*canvas, screenSize, out);
}

bool SceneAdapter::OnCancel() {
    auto* ui = _engine.FindSystem<engine::UiSystem>();
    // False, also when there is no UI system, tells the window loop that nobody took the key, and
    // it then closes.
    return ui && ui->Cancel();
}

bool SceneAdapter::OnPointer(engine::TouchPhase phase, glm::vec2 windowPixel) {
    auto* ui = _engine.FindSystem<engine::UiSystem>();
    if (!ui) return false;
    // Back to the UI's upward y, measured with the UI system's own height, since its hit tests
    // work in that space.
    const glm::vec2 screenPoint{windowPixel.x, float(ui->ScreenHeight()) - windowPixel.y};
    switch (phase) {
        case engine::TouchPhase::Began:
            _pressed = ui->ButtonAt(screenPoint);
            // True for a press on anything that blocks rays, not just a button; the window loop
            // then keeps that finger from the game until it lifts.
            return ui->RaycastTargetAt(screenPoint) != nullptr;
        case engine::TouchPhase::Moved:
            break;
        case engine::TouchPhase::Ended: {
            engine::Button* pressed = _pressed.Get();
            // The stored press is cleared before Click runs, so a click handler finds none
            // pending.
            _pressed.Reset();
            // A click needs the release over the button that was pressed; sliding off it cancels.
            if (pressed && ui->ButtonAt(screenPoint) == pressed) pressed->Click();
            break;
        }
    }
    return false;
}

}  // namespace frontend
