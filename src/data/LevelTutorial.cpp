/*
 * Each call looks up the current store afresh, so nothing is cached here and a call made before a
 * store is set throws. A missing flag reads as 0, which counts as not set.
 */
#include "data/LevelTutorial.h"

#include "data/PreferenceAccess.h"
#include "settings/ConstPrm.h"

namespace Services::Data::Player {
namespace {
using ConstPrm::PrefsKey::GAME_TUTORIAL_STARTED;
using ConstPrm::PrefsKey::SHOW_GAME_TUTORIAL;
}  // namespace

void LevelTutorial::GameTutorialCompleted() {
    CurrentStore().SetInt(SHOW_GAME_TUTORIAL, 1);
}
bool LevelTutorial::IsTutorialCompleted() const {
    return CurrentStore().GetInt(SHOW_GAME_TUTORIAL, 0) == 1;
}
void LevelTutorial::GameTutorialStart() {
    CurrentStore().SetInt(GAME_TUTORIAL_STARTED, 1);
}
bool LevelTutorial::IsTutorialStarted() const {
    return CurrentStore().GetInt(GAME_TUTORIAL_STARTED, 0) == 1;
}

}  // namespace Services::Data::Player
