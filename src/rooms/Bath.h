// A bath: foam shows while a child bathes, from its first performing frame until it is released.
#pragma once

#include "rooms/InteractionSlot.h"

namespace LevelEnvironment::Room::Bathroom {

class Bath final : public InteractionSlot {
  public:
    static void Reflect(engine::ComponentType<Bath>& t);

    void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) override;
    void EnabledFoam(bool isActive);
    bool IsFoamShown() const;

  protected:
    void RunExecute() override { EnabledFoam(true); }
    void StopExecute() override { EnabledFoam(false); }

  private:
    engine::GameObject* _foam = nullptr;  // designer-set; may be none
};

}  // namespace LevelEnvironment::Room::Bathroom
