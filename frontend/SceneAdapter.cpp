#include "SceneAdapter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "Camera.h"
#include "FrontendInput.h"
#include "engine/CameraDirector.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/MainCamera.h"
#include "engine/Navigation.h"
#include "engine/ShapeRenderer.h"
#include "engine/Text.h"
#include "engine/TextLabel.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"
#include "engine/VirtualCamera.h"

namespace frontend {
namespace {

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
    if (auto* h = _engine.FindSystem<engine::Haptics>()) h->SetSink({});
}

void SceneAdapter::BeforeStep(glm::ivec2 screenSize) {
    auto* ui = _engine.FindSystem<engine::UiSystem>();
    if (ui && ui->ScreenSize() != screenSize) ui->SetScreenSize(screenSize.x, screenSize.y);
}

void SceneAdapter::GatherObject(engine::GameObject& o, FrameDrawList& out, bool focus) const {
    if (!o.ActiveInHierarchy()) return;
    focus = focus || (_focus && &o.GetTransform() == _focus);
    const bool occluder = o.GetComponent<engine::NavMeshObstacle>() != nullptr;
    for (const auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (const auto* r = dynamic_cast<const engine::ShapeRenderer*>(c.get())) {
            out.items.push_back(ToItem(*r));
            out.items.back().occluder = occluder;
            out.items.back().focus = focus;
        } else if (const auto* l = dynamic_cast<const engine::TextLabel*>(c.get())) {
            WorldLabel label;
            label.position = l->GetTransform().TransformPoint(l->Offset());
            label.text = l->GetText();
            label.color = l->Color();
            label.worldHeight = l->Size() * std::abs(l->GetTransform().LossyScale().y);
            out.labels.push_back(std::move(label));
        }
    }
    for (engine::Transform* child : o.GetTransform().Children())
        GatherObject(child->GetGameObject(), out, focus);
}

void SceneAdapter::GatherCanvas(engine::Canvas& canvas, glm::ivec2 screenSize, FrameDrawList& out) const {
    const bool screen = canvas.IsScreenSpace();
    const float height = float(screenSize.y);
    const float focal =
        0.5f * height / std::tan(glm::radians(std::clamp(out.camera.verticalFov, 1.0f, 170.0f)) * 0.5f);
    std::vector<UiElement>& list = screen ? out.ui : out.worldUi;
    const int keep = !screen && canvas.KeepOnScreen() ? ++_keepGroups : 0;
    for (engine::GameObject* o : engine::UiSystem::DrawOrder(canvas)) {
        const auto* rect = o->GetComponent<engine::UiRect>();
        if (!rect) continue;
        UiElement e;
        e.keepOnScreen = keep;
        float pixelsPerUnit = 1.0f;  // window pixels per local unit of the element, vertically
        if (screen) {
            const engine::UiBounds b = rect->ScreenRect();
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
            if (!visible) continue;
            e.corners = projected;
            e.min = glm::min(glm::min(projected[0], projected[1]), glm::min(projected[2], projected[3]));
            e.max = glm::max(glm::max(projected[0], projected[1]), glm::max(projected[2], projected[3]));
            const float depth = WorldToScreen(out.camera, screenSize, centre).depth;
            pixelsPerUnit = std::abs(o->GetTransform().LossyScale().y) * focal / std::max(depth, 1e-3f);
        }
        if (const auto* image = o->GetComponent<engine::Image>(); image && image->Enabled()) {
            UiElement i = e;
            i.kind = UiKind::Image;
            i.color = ImageColour(*o, *image);
            list.push_back(std::move(i));
        }
        if (const auto* text = o->GetComponent<engine::Text>();
            text && text->Enabled() && !text->GetText().empty()) {
            UiElement t = e;
            t.kind = UiKind::Text;
            t.corners.reset();
            t.text = text->GetText();
            t.textColor = text->Color();
            t.fontSize = text->FontSize() * pixelsPerUnit;
            t.align = ToAlign(text->Alignment());
            if (t.fontSize >= 4.0f) list.push_back(std::move(t));
        }
    }
}

void SceneAdapter::Gather(glm::ivec2 screenSize, FrameDrawList& out) {
    _focus = nullptr;
    _keepGroups = 0;
    if (auto* director = _engine.FindSystem<engine::CameraDirector>()) {
        director->Apply();
        if (const engine::VirtualCamera* live = director->LiveCamera()) _focus = live->Follow();
    }
    if (const auto* cam = _engine.FindObjectOfType<engine::MainCamera>()) {
        const engine::Transform& t = cam->GetTransform();
        out.camera.position = t.Position();
        out.camera.rotation = t.Rotation();
        out.camera.verticalFov = cam->FieldOfView();
        out.camera.nearPlane = cam->NearPlane();
        out.camera.farPlane = cam->FarPlane();
        out.clearColor = cam->BackgroundColor();
    }
    std::vector<int> scenes{0};
    if (_engine.ActiveSceneId() != 0) scenes.push_back(_engine.ActiveSceneId());
    for (int scene : scenes)
        for (engine::GameObject* root : _engine.RootObjects(scene)) GatherObject(*root, out);
    if (auto* ui = _engine.FindSystem<engine::UiSystem>())
        for (engine::Canvas* canvas : ui->Canvases()) GatherCanvas(*canvas, screenSize, out);
}

bool SceneAdapter::OnCancel() {
    auto* ui = _engine.FindSystem<engine::UiSystem>();
    return ui && ui->Cancel();
}

bool SceneAdapter::OnPointer(engine::TouchPhase phase, glm::vec2 windowPixel) {
    auto* ui = _engine.FindSystem<engine::UiSystem>();
    if (!ui) return false;
    const glm::vec2 screenPoint{windowPixel.x, float(ui->ScreenHeight()) - windowPixel.y};
    switch (phase) {
        case engine::TouchPhase::Began:
            _pressed = ui->ButtonAt(screenPoint);
            return ui->RaycastTargetAt(screenPoint) != nullptr;
        case engine::TouchPhase::Moved:
            break;
        case engine::TouchPhase::Ended: {
            engine::Button* pressed = _pressed.Get();
            _pressed.Reset();
            if (pressed && ui->ButtonAt(screenPoint) == pressed) pressed->Click();
            break;
        }
    }
    return false;
}

}  // namespace frontend
