// Per-level settings handed to the game process at initialisation. Shared: the scene list owns it and
// every caller gets a reference to the one record.
#pragma once

#include "engine/ComponentRegistry.h"

namespace Services::Data::Scene {

class LevelSettings {
  public:
    LevelSettings() = default;
    explicit LevelSettings(bool isShowTutorial) : _isShowTutorial(isShowTutorial) {}

    bool IsShowTutorial() const { return _isShowTutorial; }

    static void Reflect(engine::RecordType<LevelSettings>& t) {
        t.Field("_isShowTutorial", &LevelSettings::_isShowTutorial);
    }
    friend bool operator==(const LevelSettings&, const LevelSettings&) = default;

  private:
    bool _isShowTutorial = false;  // not read by the game process
};

}  // namespace Services::Data::Scene
