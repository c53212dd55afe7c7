// The in-game progress strip under the top bar: the level's name, the slots bought of the level's total
// as a bar with the count ("7/24"), and what the next coins buy: the cheapest slot still for sale, with
// its room's glyph and the coins it still misses. It reads the level's rooms (their slots' purchase
// states and pay zones) once a frame; nothing in the rules calls it. On the win screen it names the level
// won, and its "Next level" button continues at once (one press), as the count-up's end does by itself.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "frame/GameEvents.h"

namespace engine {
class Button;
class Image;
class Text;
class UiRect;
}  // namespace engine
namespace Gameplay {
class GameProcess;
}

namespace Gameplay::Level::UI {

// What the strip shows, as figures.
struct LevelProgress {
    int bought = 0;              // working slots of every room
    int total = 0;               // slots of every room
    int nextCost = -1;           // coins still missing at the cheapest slot for sale; -1: nothing for sale
    const char* nextGlyph = "";  // sprite of that slot's room ("glyph:bath")
};

// The figures of a level's rooms now.
LevelProgress ReadLevelProgress(const GameProcess& process);
// "Level1" -> "Level 1", "GameTutorial" -> "Tutorial"; other names as they are.
std::string LevelDisplayName(const std::string& sceneName);

class LevelProgressView : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<LevelProgressView>& t);

    const LevelProgress& Shown() const { return _shown; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

  private:
    void OnGameInit(const Services::Events::GameInitCompleteEvent& evt);
    void OnClickNextLevel();

    engine::Text* _levelNameText = nullptr;    // designer-set
    engine::Text* _progressText = nullptr;     // designer-set: "7/24"
    engine::UiRect* _progressFill = nullptr;   // designer-set: the bar's fill, pivot at its left edge
    engine::Text* _nextText = nullptr;         // designer-set: "6$"
    engine::Image* _nextGlyph = nullptr;       // designer-set; may be none
    engine::GameObject* _nextPanel = nullptr;  // designer-set: hidden while nothing is for sale
    engine::Text* _winLevelText = nullptr;  // designer-set; may be none: the level's name on the win screen
    engine::Button* _nextLevelButton = nullptr;  // designer-set; may be none
    engine::WeakRef<engine::Button> _subscribedNext;
    float _fillWidth = -1.0f;  // canvas units of a full bar, taken from the fill at start
    engine::WeakRef<GameProcess> _process;
    LevelProgress _shown{-1, -1, -2, ""};
};

}  // namespace Gameplay::Level::UI
