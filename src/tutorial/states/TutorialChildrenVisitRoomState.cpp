/*
 * Plays the children's visit as one coroutine, ShowSpawnCharacterAsync, which awaits the step
 * functions in turn and so fixes their order. A typical step sets _step, aims the pointers, says a
 * hint key and polls the player or a room through WaitUntilAsync. After the last room, polling
 * gives way to an event: WaitCompletedTutorial subscribes to the return area, and
 * OnChildReceiveHandler reports completion to the controller. OnStop covers both phases by
 * dropping the subscription and cancelling the token.
 */
#include "tutorial/states/TutorialChildrenVisitRoomState.h"

#include "characters/parents/CharacterSpawner.h"
#include "characters/player/ITutorialPlayer.h"
#include "engine/Transform.h"
#include "input/VirtualGamepadInputManager.h"
#include "items/IFoodDistributionInfo.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "rooms/IRoomInfo.h"
#include "tutorial/TutorialCameraController.h"
#include "tutorial/TutorialSteps.h"

namespace Gameplay::Tutorial::FSM::States {

using LevelEnvironment::Room::IRoomInfo;
using LevelEnvironment::Room::Lobby::ChildrenReturnArea;

// The return area may be gone by now: OnStop has let go of it.
TutorialChildrenVisitRoomState::~TutorialChildrenVisitRoomState() = default;

void TutorialChildrenVisitRoomState::OnStart() {
    _cts.emplace();
    ShowSpawnCharacterAsync(_cts->Token()).Forget();
}

void TutorialChildrenVisitRoomState::OnStop() {
    UnsubscribeReturnArea();
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
}

IRoomInfo* TutorialChildrenVisitRoomState::Room(size_t index) const {
    const auto& rooms = _controller.InteractionRooms();
    // With fewer than four rooms the missing ones come back null. ChildrenVisitRoom and ExitRoom
    // then return at once, while ShowFoodTutorial still runs at index 2 and only skips pointing at
    // the table.
    return index < rooms.size() ? rooms[index] : nullptr;
}

// Each step is awaited to its end; after every step a cancelled token ends the line (the state is not
// touched again once it is).
engine::Task<> TutorialChildrenVisitRoomState::ShowSpawnCharacterAsync(engine::CancellationToken token) {
    co_await ShowReceptionPoint(token);
    if (token.IsCancellationRequested()) co_return;
    co_await TakeChildren(token);
    if (token.IsCancellationRequested()) co_return;
    for (size_t i = 0; i < 4; ++i) {
        IRoomInfo* room = Room(i);
        // Set before the steps run because they build their hint keys from it: index 2 makes
        // ENTER_ROOM_2, WAIT_ROOM_2 and EXIT_ROOM_2.
        _roomIndex = static_cast<int>(i);
        co_await ChildrenVisitRoom(token, room);
        if (token.IsCancellationRequested()) co_return;
        if (i == 2) {
            co_await ShowFoodTutorial(token, room);
            if (token.IsCancellationRequested()) co_return;
        }
        co_await ExitRoom(token, room);
        if (token.IsCancellationRequested()) co_return;
    }
    _roomIndex = -1;
    WaitCompletedTutorial();
}

engine::Task<> TutorialChildrenVisitRoomState::ShowReceptionPoint(engine::CancellationToken token) {
    (void)token;  // the camera shot runs to its end
    _step = Step::SHOW_RECEPTION;
    Say(std::string(Steps::SHOW_RECEPTION));
    // Input stays off through the shot; TakeChildren turns it on again together with the player
    // camera.
    if (auto* input = _controller.InputManager()) input->Deactivate();
    if (auto* cameras = _controller.TutorialCameraController()) cameras->ActiveSecondCamera();
    if (auto* spawner = _controller.CharacterSpawner()) spawner->SpawnRun();
    // The delay is not given the token, so a cancellation during the shot is noticed by the
    // caller's check after the full 3500 ms.
    co_await engine::Delay(WAIT_SHOW_CAMERA_TIME);
}

engine::Task<> TutorialChildrenVisitRoomState::TakeChildren(engine::CancellationToken token) {
    _step = Step::TAKE_CHILDREN;
    if (auto* cameras = _controller.TutorialCameraController()) cameras->ActivePlayerCamera();
    if (auto* input = _controller.InputManager()) input->Activate();
    if (auto* reception = _controller.ChildrenReceptionArea()) PointAt(reception->ChildrenGatheringPoint());
    Say(std::string(Steps::TAKE_CHILDREN));
    auto* player = _controller.Player();
    // Without a player there is no count to poll, so the step passes right after its hint.
    if (!player) co_return;
    co_await WaitUntilAsync([player] { return player->ChildrenInHandCount() > 0; }, token);
}

engine::Task<> TutorialChildrenVisitRoomState::ChildrenVisitRoom(engine::CancellationToken token,
                                                                 IRoomInfo* room) {
    if (!room) co_return;
    _step = Step::ENTER_ROOM;
    PointAt(&room->EnterPoint());
    Say(RoomStep(Steps::ENTER_ROOM, static_cast<size_t>(_roomIndex)));
    co_await WaitUntilAsync([room] { return room->EnterRoomCount() > 0; }, token);
}

engine::Task<> TutorialChildrenVisitRoomState::ExitRoom(engine::CancellationToken token, IRoomInfo* room) {
    if (!room) co_return;
    _step = Step::EXIT_ROOM;
    StopPointing();
    Say(RoomStep(Steps::WAIT_ROOM, static_cast<size_t>(_roomIndex)));
    // False means the token was cancelled, so the step leaves before it touches the pointers or
    // the room again.
    if (!co_await WaitUntilAsync([room] { return room->ExitRoomCount() > 0; }, token)) co_return;
    PointAt(room->ExitPoint());
    Say(RoomStep(Steps::EXIT_ROOM, static_cast<size_t>(_roomIndex)));
    co_await WaitUntilAsync([room] { return room->TakenChildCount() > 0; }, token);
}

engine::Task<> TutorialChildrenVisitRoomState::ShowFoodTutorial(engine::CancellationToken token,
                                                                IRoomInfo* dinnerRoom) {
    _step = Step::FOOD;
    StopPointing();
    auto* food = _controller.FoodDistributionInfo();
    auto* player = _controller.Player();
    // With either one missing the food step is skipped without a hint, and the line goes on to the
    // room's exit.
    if (!food || !player) co_return;
    // There may be no food point yet. PointAt ignores null, so without this wait the player could
    // get the hint with nothing marked.
    if (!co_await WaitUntilAsync([food] { return food->FoodPoint() != nullptr; }, token)) co_return;
    PointAt(food->FoodPoint());
    Say(std::string(Steps::TAKE_FOOD));
    if (!co_await WaitUntilAsync([player] { return player->IsFoodExist(); }, token)) co_return;
    // If the room or its opened slot is null, the marker and arrow stay on the food point.
    if (dinnerRoom) PointAt(dinnerRoom->OpenedSlot());
    Say(std::string(Steps::SERVE_FOOD));
    co_await WaitUntilAsync([player] { return player->FoodDeliveredCount() > 0; }, token);
}

void TutorialChildrenVisitRoomState::WaitCompletedTutorial() {
    _step = Step::RETURN_AREA;
    ChildrenReturnArea* area = _controller.ChildrenReturnArea();
    if (!area) return;
    PointAt(&area->GetTransform());
    Say(std::string(Steps::RETURN_CHILD));
    area->ReceiveChildEvent.Subscribe(this, &TutorialChildrenVisitRoomState::OnChildReceiveHandler);
    // Remembered so that OnStop can unsubscribe if the state ends before a child is received.
    _subscribedArea = area;
}

void TutorialChildrenVisitRoomState::OnChildReceiveHandler(ChildrenReturnArea& area) {
    // Unsubscribing first makes completion happen once, even if more children are brought in
    // later. Clearing _subscribedArea then turns the unsubscribe in OnStop into a no-op.
    area.ReceiveChildEvent.Unsubscribe(this, &TutorialChildrenVisitRoomState::OnChildReceiveHandler);
    _subscribedArea = nullptr;
    if (auto* input = _controller.InputManager()) input->Deactivate();
    StopPointing();
    _step = Step::COMPLETED;
    Say(std::string(Steps::COMPLETED));
    // Comes last, so whoever reacts to the completion finds the step at COMPLETED, the pointers
    // hidden and the subscription gone.
    _controller.TutorialCompleted();
}

void TutorialChildrenVisitRoomState::UnsubscribeReturnArea() {
    if (!_subscribedArea) return;
    _subscribedArea->ReceiveChildEvent.Unsubscribe(this,
                                                   &TutorialChildrenVisitRoomState::OnChildReceiveHandler);
    _subscribedArea = nullptr;
}

}  // namespace Gameplay::Tutorial::FSM::States
