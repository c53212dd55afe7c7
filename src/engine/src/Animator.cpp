/*
 * Keeps an animator's named parameters: floats, bools and triggers. The declared list read through
 * reflection is merged into the runtime list on the first lookup, and reads and writes both go
 * through Find, which makes sure of that merge. Setters go on through Write, which checks the type
 * and decides whether an unknown name may be created, while getters answer a neutral value for a
 * missing name or a wrong type and log nothing.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

namespace engine {

ENGINE_ENUM_NAMES(AnimatorParameterType, {"float", AnimatorParameterType::Float},
                  {"bool", AnimatorParameterType::Bool}, {"trigger", AnimatorParameterType::Trigger})

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

void AnimatorParameter::Reflect(RecordType<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name).Field("type", &AnimatorParameter::type);
}

void Animator::Reflect(RecordType<Animator>& t) {
    t.Field("controller", &Animator::_controller).Field("parameters", &Animator::_declared);
}

// Builds the runtime list from the declarations once. The declarations come first and in their
// order, and when a name is declared twice the first one wins. It is const so that plain getters
// can trigger it. Once _merged is set, later calls leave _params alone.
void Animator::MergeDeclared() const {
    if (_merged) return;
    _merged = true;
    std::vector<Param> merged;
    for (const AnimatorParameter& d : _declared) {
        bool duplicate = false;
        for (const Param& p : merged) duplicate = duplicate || p.name == d.name;
        if (!duplicate) merged.push_back(Param{d.name, d.type});
    }
    for (Param& p : _params) {  // used before the declarations were read: keep their values
        bool found = false;
        for (Param& m : merged)
            if (m.name == p.name) {
                found = true;
                // An earlier entry keeps its value only when its type agrees; otherwise the
                // declaration wins and starts from the default value.
                if (m.type == p.type) m = p;
            }
        if (!found) merged.push_back(p);
    }
    _params = std::move(merged);
}

const Animator::Param* Animator::Find(std::string_view name) const {
    MergeDeclared();
    for (const Param& p : _params)
        if (p.name == name) return &p;
    return nullptr;
}

// Returns the entry to write to, or null when the write must be dropped. If there are
// declarations, they are the full set of allowed names and an unknown name is refused with a
// warning; without any, the first write creates the parameter with the type of the setter used.
Animator::Param* Animator::Write(std::string_view name, AnimatorParameterType type) {
    if (const Param* found = Find(name)) {
        if (found->type == type) return const_cast<Param*>(found);
        log::Warning("Animator on '{}': parameter '{}' is a {}, not a {}", GetGameObject().Path(), name,
                     ToString(found->type), ToString(type));
        return nullptr;
    }
    if (!_declared.empty()) {
        log::Warning("Animator on '{}': parameter '{}' does not exist", GetGameObject().Path(), name);
        return nullptr;
    }
    _params.push_back(Param{std::string(name), type});
    // The pointer is good only until _params grows again, so callers use it at once and don't
    // store it.
    return &_params.back();
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = Write(name, AnimatorParameterType::Float)) {
        p->value = value;
        // A direct set also stops the damped motion; otherwise the next damped call would carry on
        // with the old velocity.
        p->velocity = 0.0f;
    }
}

// Moves the value towards the target by one time step and keeps the velocity in the parameter
// between calls, so it has to be called every frame to arrive. With value 0, velocity 0, target 1,
// dampTime 0.2 and deltaTime 0.02: omega is 10, x is 0.2, decay about 0.819, temp -0.2, and the
// value becomes 1 - 1.2 * 0.819, about 0.017, with velocity about 1.64.
void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    Param* p = Write(name, AnimatorParameterType::Float);
    if (!p) return;
    if (dampTime <= 0.0f) {
        p->value = target;
        p->velocity = 0.0f;
        return;
    }
    // No time has passed, so value and velocity stay as they are.
    if (deltaTime <= 0.0f) return;
    // One step of a critically damped spring with angular frequency 2 / dampTime (the exponential is
    // replaced by its usual rational approximation, exact enough for any step).
    const float omega = 2.0f / dampTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = p->value - target;
    const float temp = (p->velocity + omega * change) * deltaTime;
    p->velocity = (p->velocity - omega * temp) * decay;
    p->value = target + (change + temp) * decay;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = Find(name);
    return p && p->type == AnimatorParameterType::Float ? p->value : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = Write(name, AnimatorParameterType::Bool)) p->flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = Find(name);
    return p && p->type == AnimatorParameterType::Bool && p->flag;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = Write(name, AnimatorParameterType::Trigger)) {
        p->flag = true;
        // Counts each set, even when the flag is still up from the last one. Neither resetting nor
        // consuming lowers it, so a change in the count shows a trigger that has already been
        // consumed.
        ++p->fired;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = Write(name, AnimatorParameterType::Trigger)) p->flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->flag;
}

// Reads and clears the flag in one step, so one set is consumed at most once. It uses Find and not
// Write, so asking for an unknown trigger neither creates it nor logs a warning.
bool Animator::ConsumeTrigger(std::string_view name) {
    const Param* p = Find(name);
    if (!p || p->type != AnimatorParameterType::Trigger || !p->flag) return false;
    const_cast<Param*>(p)->flag = false;
    return true;
}

int Animator::TriggerCount(std::string_view name) const {
    const Param* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger ? p->fired : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

std::vector<AnimatorParameter> Animator::Parameters() const {
    MergeDeclared();
    std::vector<AnimatorParameter> out;
    for (const Param& p : _params) out.push_back({p.name, p.type});
    return out;
}

}  // namespace engine
