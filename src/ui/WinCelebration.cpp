/*
 * Celebrates a completed game with a count of bought slots and an effect. The completion event
 * takes one snapshot of the slots in all rooms, resets the count and plays the effect; OnFrame
 * then moves the shown number towards that snapshot. Slots that change afterwards do not alter the
 * count.
 */
#include "ui/WinCelebration.h"

#include <fmt/format.h>

#include "effects/Effects.h"
#include "engine/CameraDirector.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"
#include "frame/EventBus.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "settings/GameSettings.h"

namespace Gameplay::Level::UI {

using Services::Events::EventBus;
using Services::Events::EventListener;
using Services::Events::GameCompletedEvent;

void WinCelebration::Reflect(engine::ComponentType<WinCelebration>& t) {
    // The step must be above 0: at 0 the loop in OnFrame would show every bought slot in a single
    // frame.
    t.Field("_slotsText", &WinCelebration::_slotsText)
        .Field("_slotStep", &WinCelebration::_slotStep)
        .Above(0.0f);
}

void WinCelebration::OnCreate() {
    EventBus<GameCompletedEvent>::AddListener(EventListener(this, &WinCelebration::OnCompleted), false);
}

void WinCelebration::OnDestroy() {
    EventBus<GameCompletedEvent>::RemoveListener(EventListener(this, &WinCelebration::OnCompleted));
}

void WinCelebration::OnCompleted(const GameCompletedEvent&) {
    engine::Engine& engine = GetGameObject().GetEngine();
    _bought = _total = 0;
    for (auto* room : engine.FindObjectsOfType<LevelEnvironment::Room::InteractionRoom>())
        for (auto* slot : room->InteractionSlots()) {
            // An empty entry counts neither as bought nor towards the total.
            if (!slot) continue;
            ++_total;
            if (slot->State() == LevelEnvironment::Room::AbstractRoomInteractionSlot::SlotState::WORK)
                ++_bought;
        }
    _shown = 0;
    _clock = 0.0f;
    _counting = true;
    ShowCount();

    const auto* settings = Services::Data::GameSettings::GameSettings::Instance();
    const std::string confetti =
        settings ? settings->GameProcessConfig().VfxSettings().WinVfxPrefab().Name : std::string();
    // The count-up has already started above, so a missing effect name skips only the effect.
    if (confetti.empty()) return;
    glm::vec3 at{0.0f};
    // Prefers the target the live camera follows, then the camera's own position; with no director
    // or live camera the effect plays above the world origin.
    if (auto* director = engine.FindSystem<engine::CameraDirector>())
        if (engine::VirtualCamera* live = director->LiveCamera())
            at = live->Follow() ? live->Follow()->Position() : live->GetTransform().Position();
    Effects::PlayAt(confetti.c_str(), at + glm::vec3(0.0f, CONFETTI_HEIGHT, 0.0f));
}

void WinCelebration::OnFrame() {
    if (!_counting) return;
    _clock += static_cast<float>(engine::Clock::TICK_SECONDS);  // a frame: one tick of real time
    // A loop, as one tick may cover several steps, and the remainder is carried over: with a step
    // of 0.08, a clock at 0.17 shows two more slots and keeps 0.01.
    while (_clock >= _slotStep && _shown < _bought) {
        _clock -= _slotStep;
        ++_shown;
    }
    // With nothing bought this ends the count on its first frame, leaving 0 as the shown number.
    if (_shown >= _bought) _counting = false;
    ShowCount();
}

void WinCelebration::ShowCount() {
    if (_slotsText) _slotsText->SetText(fmt::format("Slots {}/{}", _shown, _total));
}

}  // namespace Gameplay::Level::UI
