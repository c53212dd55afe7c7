/*
 * Keeps one running total to decide when to ask for children: a request raises _requestCount, a
 * delivery lowers it and puts the child at the gathering point, and TotalCount() adds the two.
 * Init takes the settings, then either asks once for the maximum or starts a coroutine that asks
 * for one child at a time. That coroutine runs until Clear() cancels it or the area is gone.
 */
#include "lobby/ChildrenReceptionArea.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "lobby/GatheringPoint.h"

namespace LevelEnvironment::Room::Lobby {

using Gameplay::Characters::Children::IChild;

namespace {
constexpr int START_UP_REQUEST_DELAY_MS = 500;  // between two requests of the start-up burst
}

void ChildrenReceptionArea::Reflect(engine::ComponentType<ChildrenReceptionArea>& t) {
    t.Field("_gatheringPoint", &ChildrenReceptionArea::_gatheringPoint)
        .Field("_isSingleSpawn", &ChildrenReceptionArea::_isSingleSpawn);
}

void ChildrenReceptionArea::Init(const Services::Data::GameSettings::ReceptionAreaSettings& settings) {
    _settings = settings;
    if (_gatheringPoint) {
        _gatheringPoint->Init();
        // As many places as children may be present (a few thousand at most: a larger figure is a
        // designer's "no limit", and the lists then grow as before).
        _gatheringPoint->Reserve(static_cast<size_t>(std::clamp(_settings.MaxChildrenCount(), 0, 4096)));
    } else
        engine::log::Error("Reception '{}' has no gathering point: delivered children have nowhere to wait.",
                           GetGameObject().Path());
    if (_isSingleSpawn)
        FirstRequest(_settings.MaxChildrenCount());
    else
        StartCountCheckingProcess();
}

// Leaves _requestCount alone, so these children enter TotalCount() only once they are delivered.
void ChildrenReceptionArea::FirstRequest(int count) {
    FreeSpaceInReceptionEvent.Raise(count);
}

void ChildrenReceptionArea::StartCountCheckingProcess() {
    Clear();  // a second Init restarts the check rather than running two
    _cts.emplace();
    CheckingChildCountAsync(engine::WeakRef<ChildrenReceptionArea>(this), _settings.NextRequestTime(),
                            _cts->Token())
        .Forget();
}

// Static and given a weak reference, because the area may be destroyed during a wait; it is looked
// up again after each one. With a maximum of 3 the burst tries at 0.5, 1.0 and 1.5 s, and the
// first periodic try follows checkSeconds later.
engine::Task<> ChildrenReceptionArea::CheckingChildCountAsync(engine::WeakRef<ChildrenReceptionArea> self,
                                                              double checkSeconds,
                                                              engine::CancellationToken token) {
    // The start-up burst: up to the maximum, one request every half second.
    for (int i = 0;; ++i) {
        ChildrenReceptionArea* area = self.Get();
        if (!area || i >= area->_settings.MaxChildrenCount()) break;
        co_await engine::Delay(START_UP_REQUEST_DELAY_MS);
        area = self.Get();
        if (!area || token.IsCancellationRequested()) co_return;
        area->TryRequestNewChildren();
    }
    // Then one request per check.
    while (true) {
        if (token.IsCancellationRequested()) co_return;
        co_await engine::DelaySeconds(checkSeconds);
        ChildrenReceptionArea* area = self.Get();
        if (!area || token.IsCancellationRequested()) co_return;
        area->TryRequestNewChildren();
    }
}

void ChildrenReceptionArea::TryRequestNewChildren() {
    // With a maximum of 5, three children waiting and two on their way fill the reception, so
    // nothing is asked.
    if (TotalCount() >= _settings.MaxChildrenCount()) return;
    // Counted before the event, since a handler may deliver at once: AddChild then brings 1 back
    // to 0, whereas counting afterwards would leave a request that never clears.
    ++_requestCount;
    FreeSpaceInReceptionEvent.Raise(1);
}

void ChildrenReceptionArea::AddChild(IChild& child) {
    // Held at 0 for children that arrive without a counted request, as after FirstRequest.
    _requestCount = std::max(_requestCount - 1, 0);
    if (_gatheringPoint) _gatheringPoint->AddCharacter(child);
}

int ChildrenReceptionArea::TotalCount() const {
    return (_gatheringPoint ? _gatheringPoint->ChildCount() : 0) + _requestCount;
}

engine::Transform* ChildrenReceptionArea::ChildrenGatheringPoint() const {
    return _gatheringPoint ? &_gatheringPoint->GetTransform() : nullptr;
}

// Does nothing when no check is running. Outstanding requests stay counted, so children still on
// their way keep their places after a restart.
void ChildrenReceptionArea::Clear() {
    if (!_cts) return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

void ChildrenReceptionArea::OnDestroy() {
    Clear();
}

}  // namespace LevelEnvironment::Room::Lobby
