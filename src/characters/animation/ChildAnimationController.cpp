/*
 * Plays a child's animation for the room slot it is using. Init fills a table from room type to
 * handler, and PlayInteractionSlotAnimation looks the handler up and passes it the slot and the
 * visit's progress. Each handler fires its trigger only on calls with isStartedVisit false and
 * writes the progress on every call, so the animation follows the visit instead of running on its
 * own clock.
 */
#include "characters/animation/ChildAnimationController.h"

#include "rooms/Slide.h"
#include "rooms/Trampoline.h"
#include "settings/ConstPrm.h"

namespace Characters::Animations {

using LevelEnvironment::Room::IChildrenInteractableSlot;
using LevelEnvironment::Room::VisitRoomType;
namespace Prm = ConstPrm::Animation;

bool ChildAnimationController::IsSlide(const IChildrenInteractableSlot* slot) {
    return dynamic_cast<const LevelEnvironment::Room::Playground::Slide*>(slot) != nullptr;
}

// Like IsSlide, this is false for a null slot, because dynamic_cast of a null pointer yields null.
bool ChildAnimationController::IsTrampoline(const IChildrenInteractableSlot* slot) {
    return dynamic_cast<const LevelEnvironment::Room::Playground::Trampoline*>(slot) != nullptr;
}

// The table is empty until this has run, and a play request made before then does nothing. A new
// room type needs its entry here.
void ChildAnimationController::Init(Gameplay::Characters::Movement::IChangeSpeed& engine) {
    CharacterAnimationController::Init(engine);
    _visitRoomActions[VisitRoomType::BATHROOM] = &ChildAnimationController::BathroomHandler;
    _visitRoomActions[VisitRoomType::PLAYGROUND] = &ChildAnimationController::PlaygroundHandler;
    _visitRoomActions[VisitRoomType::DINING_ROOM] = &ChildAnimationController::DiningRoomHandler;
    _visitRoomActions[VisitRoomType::BEDROOM] = &ChildAnimationController::BedroomHandler;
}

void ChildAnimationController::PlayInteractionSlotAnimation(VisitRoomType roomType,
                                                            IChildrenInteractableSlot* slot, float progress,
                                                            bool isStartedVisit) {
    // A room type without a handler, such as EXIT, is ignored; find keeps the lookup from adding
    // an empty entry.
    auto it = _visitRoomActions.find(roomType);
    if (it != _visitRoomActions.end()) (this->*(it->second))(roomType, slot, progress, isStartedVisit);
}

void ChildAnimationController::BathroomHandler(VisitRoomType, IChildrenInteractableSlot*, float progress,
                                               bool isStartedVisit) {
    if (!_animator) return;
    if (!isStartedVisit) _animator->SetTrigger(Prm::BATHE);
    _animator->SetFloat(Prm::BATHE_PROGRESS, progress);
}

void ChildAnimationController::PlaygroundHandler(VisitRoomType, IChildrenInteractableSlot* slot,
                                                 float progress, bool isStartedVisit) {
    if (!_animator) return;
    // The playground is the one room whose animation depends on the kind of slot. A slot that is
    // neither slide nor trampoline leaves the animator untouched.
    if (IsSlide(slot)) {
        if (!isStartedVisit) _animator->SetTrigger(Prm::SLIDE);
        _animator->SetFloat(Prm::SLIDE_PROGRESS, progress);
    } else if (IsTrampoline(slot)) {
        if (!isStartedVisit) _animator->SetTrigger(Prm::JUMP_ON_TRAMPOLINE);
        _animator->SetFloat(Prm::TRAMPOLINE_PROGRESS, progress);
    }
}

void ChildAnimationController::DiningRoomHandler(VisitRoomType, IChildrenInteractableSlot*, float progress,
                                                 bool isStartedVisit) {
    if (!_animator) return;
    if (!isStartedVisit) _animator->SetTrigger(Prm::EAT);
    // Both bounds are exclusive: at exactly FOOD_SHOWN_FROM or FOOD_SHOWN_TO the flag is false. It
    // is written on every call, so it turns itself off again as progress passes the upper bound.
    _animator->SetBool(Prm::FOOD_EXIST, progress > FOOD_SHOWN_FROM && progress < FOOD_SHOWN_TO);
    _animator->SetFloat(Prm::EATING_PROGRESS, progress);
}

void ChildAnimationController::BedroomHandler(VisitRoomType, IChildrenInteractableSlot*, float progress,
                                              bool isStartedVisit) {
    if (!_animator) return;
    if (!isStartedVisit) _animator->SetTrigger(Prm::SLEEP);
    _animator->SetFloat(Prm::SLEEP_PROGRESS, progress);
}

}  // namespace Characters::Animations
