/*
 * Switches a component on and off through the engine, runs sequences in its name and supplies the
 * default hooks. GetTransform and the sequence calls go through the game object, so the component
 * must be attached to one first.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Sequence.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Without an object, or under an inactive one, only the flag changes. IsActiveAndEnabled reads
    // a separate flag, so the two can differ.
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        _gameObject->GetEngine().ActivateComponent(*this);
    else
        _gameObject->GetEngine().DeactivateComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabledNow;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return _gameObject->GetEngine().Sequences().Start(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    _gameObject->GetEngine().Sequences().StopAll(*this);
}

// The base hooks mark themselves unused, so the engine stops calling them (an override must therefore
// not call the base).
void Component::OnTriggerOverlap(Collider&) {
    _ignoresOverlaps = true;
}
void Component::OnFrame() {
    _unusedHooks |= 1u << HOOK_FRAME;
}
void Component::OnPhysicsTick() {
    _unusedHooks |= 1u << HOOK_PHYSICS;
}
void Component::OnLateFrame() {
    _unusedHooks |= 1u << HOOK_LATE;
}

}  // namespace engine
