// The contracts must be implementable with the engine's types only forward-declared: checked when this
// file compiles.
#include <gtest/gtest.h>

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

using LevelEnvironment::Room::VisitRoomType;

// Asking whether a type is abstract needs its full definition, so a header that only
// forward-declared its contract would stop the build here. So would a contract that lost its last
// pure virtual function.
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
    void AddChild(Gameplay::Characters::Children::IChild&) override { ++added; }
    int added = 0;
};

// The parameters stay unnamed and unused because an incomplete IChild can be passed by reference
// but not looked into.
struct Bath : LevelEnvironment::Room::IChildrenInteractableSlot {
    glm::vec3 GetInteractionPosition(Gameplay::Characters::Children::IChild&) override { return {1, 0, 2}; }
    void StartProcess(Gameplay::Characters::Children::IChild&) override {}
};

// A pure virtual function added to either contract leaves its struct abstract and fails here, so
// new functions must be overridden above with types that these headers already declare.
static_assert(!std::is_abstract_v<ExitRoom> && !std::is_abstract_v<Bath>);

}  // namespace
