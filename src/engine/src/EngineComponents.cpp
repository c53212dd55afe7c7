// The engine's own components, registered by the registry itself.
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Collider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Image.h"
#include "engine/MainCamera.h"
#include "engine/ModelRenderer.h"
#include "engine/Navigation.h"
#include "engine/ParticleEffect.h"
#include "engine/Patrol.h"
#include "engine/Rigidbody.h"
#include "engine/ShapeRenderer.h"
#include "engine/Spinner.h"
#include "engine/Text.h"
#include "engine/TextLabel.h"
#include "engine/UiCollider2D.h"
#include "engine/UiRect.h"
#include "engine/UiTriggerArea2D.h"
#include "engine/VirtualCamera.h"

namespace engine {

// Called by the ComponentRegistry constructor, so a registry built from scratch knows these types
// at once, while a copied one gets them through Add. The strings are the keys that Find looks up:
// after a change here, a lookup by the old name returns null. Add keeps the first entry for a
// name, so a later registration under one of these names does not replace the engine's type.
void RegisterEngineComponents(ComponentRegistry& registry) {
    // Use the registry passed in, not ComponentRegistry::Instance(): the shared registry may be
    // under construction right now, and asking for it here would re-enter its own initialisation.
    registry.Register<engine::Animator>("Animator");
    registry.Register<engine::BoxCollider>("BoxCollider");
    registry.Register<engine::Button>("Button");
    registry.Register<engine::Canvas>("Canvas");
    registry.Register<engine::ParticleEffect>("ParticleEffect");
    registry.Register<engine::CanvasScaler>("CanvasScaler");
    registry.Register<engine::CapsuleCollider>("CapsuleCollider");
    registry.Register<engine::Image>("Image");
    registry.Register<engine::MainCamera>("MainCamera");
    registry.Register<engine::ModelRenderer>("ModelRenderer");
    registry.Register<engine::NavMeshAgent>("NavMeshAgent");
    registry.Register<engine::NavMeshFloor>("NavMeshFloor");
    registry.Register<engine::NavMeshObstacle>("NavMeshObstacle");
    registry.Register<engine::Patrol>("Patrol");
    registry.Register<engine::Rigidbody>("Rigidbody");
    registry.Register<engine::ShapeRenderer>("ShapeRenderer");
    registry.Register<engine::SphereCollider>("SphereCollider");
    registry.Register<engine::Spinner>("Spinner");
    registry.Register<engine::Text>("Text");
    registry.Register<engine::TextLabel>("TextLabel");
    registry.Register<engine::UiCollider2D>("UiCollider2D");
    registry.Register<engine::UiRect>("UiRect");
    registry.Register<engine::UiTriggerArea2D>("UiTriggerArea2D");
    registry.Register<engine::VirtualCamera>("VirtualCamera");
}

}  // namespace engine
