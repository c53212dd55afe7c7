/*
 * Turns the configured entries into a task list and tracks how far a child has got through it.
 * TaskPerform is the only place that adds progress and advances the index read by
 * CurrentVisitRoom. Reset rewinds both and keeps the list, so one object can serve many trips.
 */
#include "characters/children/ChildrenStats.h"

#include <algorithm>

namespace Gameplay::Characters::Children {

using LevelEnvironment::Room::VisitRoomType;

ChildrenStats::ChildrenStats(const std::vector<Services::Data::GameSettings::ChildValueTask>& tasks) {
    _tasks.reserve(tasks.size());
    for (const auto& entry : tasks) {
        Task task;
        task.MaxProgress = static_cast<float>(entry.MaxProgress());
        task.RoomType = entry.RoomType();
        _tasks.push_back(task);
    }
    Reset();
}

VisitRoomType ChildrenStats::CurrentVisitRoom() const {
    if (_tasks.empty()) return VisitRoomType::EXIT;
    return _tasks[static_cast<size_t>(_taskIndex)].RoomType;
}

void ChildrenStats::Reset() {
    for (Task& task : _tasks) task.CurrentProgress = 0.0f;
    _taskIndex = 0;
}

void ChildrenStats::TaskPerform(VisitRoomType roomType, float performValue) {
    // The floor of 0 keeps the clamp's bounds in order for an empty list, where size - 1 would be
    // -1.
    const int last = std::max(static_cast<int>(_tasks.size()) - 1, 0);
    for (Task& task : _tasks) {
        // A maximum of 0 also fails this test (0 < 0), so such a task neither raises the event nor
        // moves the index.
        if (task.RoomType != roomType || !(task.CurrentProgress < task.MaxProgress)) continue;
        task.CurrentProgress += performValue;
        if (task.CurrentProgress >= task.MaxProgress) {
            // With a maximum of 10, progress 8 plus 5 gives 13 and is cut to 10, so
            // GetTaskProgress returns exactly 1.
            task.CurrentProgress = task.MaxProgress;
            TaskCompletedEvent.Raise(roomType);
            _taskIndex = std::clamp(_taskIndex + 1, 0, last);
        }
    }
}

float ChildrenStats::GetTaskProgress(VisitRoomType type) const {
    for (const Task& task : _tasks) {
        if (task.RoomType != type) continue;
        // A task without a maximum has nothing to do: it counts as done.
        return task.MaxProgress > 0.0f ? task.CurrentProgress / task.MaxProgress : 1.0f;
    }
    return 0.0f;
}

}  // namespace Gameplay::Characters::Children
