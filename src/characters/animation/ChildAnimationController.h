// A child's animation: locomotion from the base, and the room visit animations. Every task-perform
// report of a visit calls PlayInteractionSlotAnimation with the task's progress (0..1); the first report
// of a visit fires the room's trigger, every report sets the room's progress parameter.
#pragma once

#include <map>

#include "characters/animation/CharacterAnimationController.h"
#include "settings/IChildrenInteractableSlot.h"
#include "settings/VisitRoomType.h"

namespace Characters::Animations {

class ChildAnimationController : public CharacterAnimationController {
  public:
    // The base subscription, then one handler per room kind that has slots (EXIT has none).
    void Init(Gameplay::Characters::Movement::IChangeSpeed& engine) override;

    // `slot` may be none; `progress` 0..1; `isStartedVisit`: the previous report of this visit had a
    // progress above 0 (false at the first report).
    void PlayInteractionSlotAnimation(LevelEnvironment::Room::VisitRoomType roomType,
                                      LevelEnvironment::Room::IChildrenInteractableSlot* slot, float progress,
                                      bool isStartedVisit);

    static void Reflect(engine::ComponentType<ChildAnimationController>& t) {
        t.Base<CharacterAnimationController>();
    }

    // Whether a slot is a slide or a trampoline (or a kind of one); false for none.
    static bool IsSlide(const LevelEnvironment::Room::IChildrenInteractableSlot* slot);
    static bool IsTrampoline(const LevelEnvironment::Room::IChildrenInteractableSlot* slot);

  private:
    using VisitRoomAction =
        void (ChildAnimationController::*)(LevelEnvironment::Room::VisitRoomType,
                                           LevelEnvironment::Room::IChildrenInteractableSlot*, float, bool);
    void BathroomHandler(LevelEnvironment::Room::VisitRoomType roomType,
                         LevelEnvironment::Room::IChildrenInteractableSlot* slot, float progress,
                         bool isStartedVisit);
    void PlaygroundHandler(LevelEnvironment::Room::VisitRoomType roomType,
                           LevelEnvironment::Room::IChildrenInteractableSlot* slot, float progress,
                           bool isStartedVisit);
    void DiningRoomHandler(LevelEnvironment::Room::VisitRoomType roomType,
                           LevelEnvironment::Room::IChildrenInteractableSlot* slot, float progress,
                           bool isStartedVisit);
    void BedroomHandler(LevelEnvironment::Room::VisitRoomType roomType,
                        LevelEnvironment::Room::IChildrenInteractableSlot* slot, float progress,
                        bool isStartedVisit);

    // Food shows in the hands strictly inside this progress band.
    static constexpr float FOOD_SHOWN_FROM = 0.1f;
    static constexpr float FOOD_SHOWN_TO = 0.9f;

    std::map<LevelEnvironment::Room::VisitRoomType, VisitRoomAction> _visitRoomActions;
};

}  // namespace Characters::Animations
