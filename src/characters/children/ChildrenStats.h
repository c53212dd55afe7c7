// A child's task list with its progress: one task per room of the configured visiting order, the index of
// the room the child needs next, and the notice that a task has reached its maximum.
//
// A perform adds to every task of the room that is not full yet (a list naming a room twice fills both
// at once). TaskCompletedEvent is raised before the index moves, so a handler still sees the completed
// room as CurrentVisitRoom; the index moves by one per completion and never leaves the list, so the last
// entry (EXIT, which no slot performs) stays current once reached.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "settings/ChildValueTask.h"
#include "settings/VisitRoomType.h"

namespace Gameplay::Characters::Children {

class ChildrenStats {
  public:
    class Task {
      public:
        float CurrentProgress = 0.0f;  // progress units, 0..MaxProgress
        float MaxProgress = 0.0f;      // progress units that complete the task
        LevelEnvironment::Room::VisitRoomType RoomType = LevelEnvironment::Room::VisitRoomType::BATHROOM;
    };

    // One task per entry, in order; then Reset.
    explicit ChildrenStats(const std::vector<Services::Data::GameSettings::ChildValueTask>& tasks);

    // The room of the current task; EXIT for an empty list (the configuration never ships one).
    LevelEnvironment::Room::VisitRoomType CurrentVisitRoom() const;
    // The current task is the last one (true at once for a list of one entry, or none).
    bool IsTaskCompleted() const { return _taskIndex >= static_cast<int>(_tasks.size()) - 1; }

    // Every progress 0, the first task current.
    void Reset();
    // Adds `performValue` to every task of `roomType` that is not full; a task that fills up is set to
    // its maximum exactly, raises TaskCompletedEvent and moves the index on by one.
    void TaskPerform(LevelEnvironment::Room::VisitRoomType roomType, float performValue);
    // Progress 0..1 of the first task of `type`; 0 when the list has no such task.
    float GetTaskProgress(LevelEnvironment::Room::VisitRoomType type) const;

    int TaskIndex() const { return _taskIndex; }
    const std::vector<Task>& Tasks() const { return _tasks; }

    engine::Event<LevelEnvironment::Room::VisitRoomType> TaskCompletedEvent;

  private:
    std::vector<Task> _tasks;  // the visiting order
    int _taskIndex = 0;        // 0.._tasks.size() - 1
};

}  // namespace Gameplay::Characters::Children
