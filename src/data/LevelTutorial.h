// The tutorial flags in the preference store: "ShowGameTutorial" (completed or skipped) and
// "GameTutorialStarted", both int, set means exactly 1.
#pragma once

namespace Services::Data::Player {

class LevelTutorial {
  public:
    // Stores 1 under "ShowGameTutorial"; committed with the store's next Save().
    void GameTutorialCompleted();
    bool IsTutorialCompleted() const;
    // Stores 1 under "GameTutorialStarted"; committed with the store's next Save().
    void GameTutorialStart();
    bool IsTutorialStarted() const;
};

}  // namespace Services::Data::Player
