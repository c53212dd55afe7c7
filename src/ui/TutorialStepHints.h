// The tutorial's words: a panel over the play area with a line of text (and a glyph) for the step the
// player is at. The tutorial's states say each step as it begins (TutorialStepEvent); the texts are the
// designer's, one record a step, in the tutorial scene, so that they are edited in one place. A step
// without a record hides the panel. "{0}" in a text stands for the configured start balance (the end of
// the tutorial tells what the kindergarten opens with).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameEvents.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Gameplay::UI::Tutorial {

struct TutorialStepText {
    static void Reflect(engine::RecordType<TutorialStepText>& t);

    std::string _step;   // a key of tutorial/TutorialSteps.h: "TAKE_MONEY", "BUY_SLOT_0", ...
    std::string _text;   // what the player reads; short enough for a phone ("Collect the coins")
    std::string _glyph;  // sprite of the glyph beside it ("glyph:coin"); "" keeps the panel's own
};

class TutorialStepHints : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<TutorialStepHints>& t);

    // The step shown now ("" when the panel is hidden) and its words.
    const std::string& CurrentStep() const { return _currentStep; }
    const std::string& CurrentText() const;
    // Shows the words of `step`, or hides the panel when there are none.
    void ShowStep(const std::string& step);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnTutorialStep(const Services::Events::TutorialStepEvent& evt);

    std::vector<TutorialStepText> _hints;  // designer-set: one a step, each step at most once
    engine::GameObject* _panel = nullptr;  // designer-set: shown while a step has words
    engine::Text* _text = nullptr;         // designer-set
    engine::Image* _glyph = nullptr;       // designer-set; may be none
    std::string _currentStep;
    std::string _currentText;
};

}  // namespace Gameplay::UI::Tutorial
