// One task of a child's list: the room where it is done and the progress that completes it.
#pragma once

#include "settings/ConfigFields.h"
#include "settings/VisitRoomType.h"

namespace Services::Data::GameSettings {

class ChildValueTask {
  public:
    ChildValueTask() = default;
    ChildValueTask(LevelEnvironment::Room::VisitRoomType roomType, int maxProgress)
        : _roomType(roomType), _maxProgress(maxProgress) {}

    LevelEnvironment::Room::VisitRoomType RoomType() const { return _roomType; }
    int MaxProgress() const { return _maxProgress; }

    friend bool operator==(const ChildValueTask&, const ChildValueTask&) = default;

    static void Reflect(engine::RecordType<ChildValueTask>& t) {
        t.Field("_roomType", &ChildValueTask::_roomType, ReadRoomType)
            .Field("_maxProgress", &ChildValueTask::_maxProgress);
        t.Check(CheckTask);
    }

  private:
    LevelEnvironment::Room::VisitRoomType _roomType = LevelEnvironment::Room::VisitRoomType::BATHROOM;
    int _maxProgress = 0;  // progress units (a slot adds 0.5 per second, a table place 1 per portion), >= 1
};

}  // namespace Services::Data::GameSettings
