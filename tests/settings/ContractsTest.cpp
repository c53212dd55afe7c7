// The contracts must be implementable with the engine's types only forward-declared, and their
// enumerations must keep their stored sizes and values: checked when this file compiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "frame/VibrationType.h"
#include "settings/ChildStatus.h"
#include "settings/EmotionType.h"
#include "settings/ICharacterEmotion.h"
#include "settings/IChild.h"
#include "settings/IChildrenInteractableSlot.h"
#include "settings/ILeader.h"
#include "settings/IParent.h"
#include "settings/IRoom.h"

using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::UI::EmotionType;
using LevelEnvironment::Room::VisitRoomType;

// Fixes the width of the enumeration at one unsigned byte; changing the underlying type stops the
// build here.
static_assert(sizeof(VisitRoomType) == 1 &&
              std::is_same_v<std::underlying_type_t<VisitRoomType>, std::uint8_t>);
static_assert(std::is_same_v<std::underlying_type_t<ChildStatus>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<EmotionType>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Services::Events::VibrationType>, std::int32_t>);
// Inserting or reordering enumerators would shift the numbers and give values already stored
// another meaning. New ones can be added at the end without failing this check.
static_assert(int(ChildStatus::WAIT) == 0 && int(ChildStatus::IN_QUEUE) == 1 &&
              int(ChildStatus::KEEP_BUSY) == 2);
static_assert(int(EmotionType::HAPPY) == 0 && int(EmotionType::ANGRY) == 1 && int(EmotionType::HOME) == 2 &&
              int(EmotionType::EAT) == 3 && int(EmotionType::SLEEP) == 4 && int(EmotionType::BATH) == 5 &&
              int(EmotionType::PLAY) == 6);
// Each contract must keep at least one pure virtual function, so that it cannot be instantiated by
// itself.
static_assert(std::is_abstract_v<Gameplay::Characters::Children::IChild> &&
              std::is_abstract_v<Gameplay::Characters::Children::IParent> &&
              std::is_abstract_v<Gameplay::Characters::ILeader> &&
              std::is_abstract_v<Gameplay::Characters::ICharacterEmotion> &&
              std::is_abstract_v<LevelEnvironment::Room::IRoom> &&
              std::is_abstract_v<LevelEnvironment::Room::IChildrenInteractableSlot>);

namespace {

// A return-area-like room and a slot, written against the contracts alone.
struct ExitRoom : LevelEnvironment::Room::IRoom {
    VisitRoomType RoomType() const override { return VisitRoomType::EXIT; }
    // Counts the calls and leaves the child untouched; taking it by reference needs no more than a
    // declaration of IChild.
    void AddChild(Gameplay::Characters::Children::IChild&) override { ++added; }
    int added = 0;
};

struct Bath : LevelEnvironment::Room::IChildrenInteractableSlot {
    glm::vec3 GetInteractionPosition(Gameplay::Characters::Children::IChild&) override { return {1, 0, 2}; }
    void StartProcess(Gameplay::Characters::Children::IChild&) override {}
};

// Both classes override just the functions written above. If a contract gains another pure virtual
// function, its class stays abstract and the build stops here, a sign that every other implementer
// has to be extended as well.
static_assert(!std::is_abstract_v<ExitRoom> && !std::is_abstract_v<Bath>);

}  // namespace
