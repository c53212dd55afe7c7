// Animator parameters: named floats, bools and triggers that gameplay code sets and the front-end (or a
// test) reads to pick and blend animation clips. The animation graph itself is the front-end's asset,
// named by `controller`; headless, the animator is its parameter table only.
//
// Parameters are declared in the scene file ("parameters": [{"name": "MOVE", "type": "trigger"}, ...]).
// An animator with declarations refuses other names (a warning, nothing stored), as an asset would; an
// animator without any makes each parameter on its first use. Using a name with the wrong kind is refused
// with a warning.
//
// Damped floats: SetFloat(name, target, dampTime, deltaTime) takes one step of a critically damped spring
// (the smooth-damp of game programming lore: no overshoot, a per-parameter velocity carried between
// calls) toward `target`, over `deltaTime` seconds, with `dampTime` as the approximate time to reach it.
// The value moves only when the call is made, once per call: a caller that wants it to converge calls
// every frame. Setting at once (or a dampTime <= 0) jumps to the value and clears the velocity.
//
// Triggers: SetTrigger raises the flag and counts the firing; the flag stays set until a reader (the
// front-end's graph, or a test) consumes it or ResetTrigger clears it. TriggerCount is every SetTrigger
// so far, consumed or not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

enum class AnimatorParameterType { Float, Bool, Trigger };
const char* ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    static void Reflect(RecordType<AnimatorParameter>& t);
};

class Animator : public Component {
  public:
    static void Reflect(RecordType<Animator>& t);

    const std::string& Controller() const { return _controller; }
    void SetController(std::string name) { _controller = std::move(name); }

    // ---- floats
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::string_view name, float target, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;  // 0 for an unknown name

    // ---- bools
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false for an unknown name

    // ---- triggers
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // True (and clears the flag) when the trigger was set.
    bool ConsumeTrigger(std::string_view name);
    int TriggerCount(std::string_view name) const;  // SetTrigger calls so far

    bool HasParameter(std::string_view name) const;
    // Declared parameters first, in file order, then those made on first use.
    std::vector<AnimatorParameter> Parameters() const;

  private:
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float value = 0.0f;     // float parameters
        float velocity = 0.0f;  // units per second, of the damped float
        bool flag = false;      // bool value, or trigger set
        int fired = 0;          // trigger firings
    };
    const Param* Find(std::string_view name) const;
    // The parameter to write, made on first use when nothing is declared; null (warned) when refused.
    Param* Write(std::string_view name, AnimatorParameterType type);
    void MergeDeclared() const;

    std::string _controller;                   // the animation graph asset the front-end plays
    std::vector<AnimatorParameter> _declared;  // designer-set
    mutable std::vector<Param> _params;
    mutable bool _merged = false;  // _declared copied into _params
};

}  // namespace engine
