// Interactions: the rule that turns a bound control's changes into an action's started / performed /
// canceled notifications. The phase sequences are written down in InputAction.h.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The press interaction's behaviour, as the document numbers it ("Press(behavior=2)").
enum class PressBehavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };

struct InputInteraction {
    enum class Kind {
        Default,  // the action type's own rule
        Press,    // the press interaction
    };
    Kind kind = Kind::Default;
    PressBehavior behavior = PressBehavior::PressOnly;
    float pressPoint = 0.5f;  // actuation (0, 1] at which a press begins; below it the press ends
};

// Parses an "interactions" text: empty (the action type's default rule), "Press", "Press(behavior=2)",
// "Press(pressPoint=0.3,behavior=1)". Names and parameters are case-insensitive; only one interaction
// per binding or action is supported. On failure returns false with the reason in `error`.
bool ParseInteraction(std::string_view text, InputInteraction& out, std::string& error);

}  // namespace engine
