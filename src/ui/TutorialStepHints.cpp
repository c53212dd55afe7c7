/*
 * Shows the words and glyph set for the tutorial step named by the latest TutorialStepEvent, and
 * hides the panel for a step that has none. The checks in Reflect reject unknown steps, malformed
 * texts and duplicate steps as the fields are read, and ShowStep relies on them when it searches
 * the list and formats the text. _currentStep and _currentText follow what is shown and are empty
 * while there is no hint.
 */
#include "ui/TutorialStepHints.h"

#include <fmt/format.h>

#include <set>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "frame/EventBus.h"
#include "settings/GameSettings.h"
#include "tutorial/TutorialSteps.h"

namespace Gameplay::UI::Tutorial {

using Services::Events::EventBus;
using Services::Events::TutorialStepEvent;

void TutorialStepText::Reflect(engine::RecordType<TutorialStepText>& t) {
    t.Field("_step", &TutorialStepText::_step)
        .Check([](const std::string& step, engine::FieldReader& r, bool) {
            return Gameplay::Tutorial::IsTutorialStep(step) ||
                   r.Fail(fmt::format("\"{}\" is not a step of the tutorial", step));
        })
        .Field("_text", &TutorialStepText::_text)
        .Check([](const std::string& text, engine::FieldReader& r, bool) {
            // A trial run with one integer, the same kind of argument ShowStep passes. A text with
            // "{1}" or a lone brace throws here and is reported as a field error, instead of
            // throwing when its step comes up.
            try {
                (void)fmt::format(fmt::runtime(text), 0);
                return true;
            } catch (const fmt::format_error&) {
                return r.Fail("braces other than {0} (the start balance) must be doubled: {{ }}");
            }
        })
        .Field("_glyph", &TutorialStepText::_glyph);
}

void TutorialStepHints::Reflect(engine::ComponentType<TutorialStepHints>& t) {
    t.Field("_hints", &TutorialStepHints::_hints)
        .Check([](const std::vector<TutorialStepText>& hints, engine::FieldReader& r, bool) {
            // insert reports false in its second member when the step is already in the set, which
            // is how a duplicate is found.
            std::set<std::string> seen;
            for (const TutorialStepText& h : hints)
                if (!seen.insert(h._step).second)
                    return r.Fail(fmt::format("the step \"{}\" has words twice", h._step));
            return true;
        })
        .Field("_panel", &TutorialStepHints::_panel)
        .Field("_text", &TutorialStepHints::_text)
        .Field("_glyph", &TutorialStepHints::_glyph);
}

void TutorialStepHints::OnCreate() {
    EventBus<TutorialStepEvent>::AddListener({this, &TutorialStepHints::OnTutorialStep}, false);
    // Hidden at the start whatever visibility the designer set; the first step with words brings
    // it up.
    if (_panel) _panel->SetActive(false);
}

void TutorialStepHints::OnDestroy() {
    EventBus<TutorialStepEvent>::RemoveListener({this, &TutorialStepHints::OnTutorialStep});
}

void TutorialStepHints::OnTutorialStep(const TutorialStepEvent& evt) {
    ShowStep(evt.Step);
}

const std::string& TutorialStepHints::CurrentText() const {
    return _currentText;
}

void TutorialStepHints::ShowStep(const std::string& step) {
    const TutorialStepText* found = nullptr;
    // The search runs through the whole list, which is enough because the check on _hints lets
    // each step appear only once.
    for (const TutorialStepText& h : _hints)
        if (h._step == step) found = &h;
    // An entry with an empty text is treated like a missing one, so a step can be listed and still
    // show nothing.
    if (!found || found->_text.empty()) {
        _currentStep.clear();
        _currentText.clear();
        if (_panel) _panel->SetActive(false);
        return;
    }
    const auto* settings = Services::Data::GameSettings::GameSettings::Instance();
    // Without a settings instance the balance is given as 0, so the text can still be formatted.
    const int startMoney =
        settings ? settings->GameProcessConfig().PlayerSettings().StatsSettings().StartMoneyBalance() : 0;
    _currentStep = step;
    // With a start balance of 50, "You have {0}$" becomes "You have 50$". A text without a
    // placeholder ignores the extra argument.
    _currentText = fmt::format(fmt::runtime(found->_text), startMoney);
    if (_text) _text->SetText(_currentText);
    if (_glyph && !found->_glyph.empty()) _glyph->SetSprite(found->_glyph);
    // Shown last, after the text and glyph have been set, so the panel does not come up with the
    // previous step's words.
    if (_panel) _panel->SetActive(true);
}

}  // namespace Gameplay::UI::Tutorial
