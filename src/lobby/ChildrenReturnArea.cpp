#include "lobby/ChildrenReturnArea.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "lobby/GatheringPoint.h"
#include "rooms/CashBox.h"
#include "settings/IChild.h"
#include "settings/IParent.h"

namespace LevelEnvironment::Room::Lobby {

using GameItems::Money::MoneyItem;
using Gameplay::Characters::Children::IChild;
using Gameplay::Characters::Children::IParent;

namespace {
constexpr float COIN_FLIGHT_DURATION = 0.01f;  // seconds handed to the cash box with each coin
}

void ChildrenReturnArea::Reflect(engine::ComponentType<ChildrenReturnArea>& t) {
    t.Field("_roomType", &ChildrenReturnArea::_roomType)
        .Field("_parentQueueOrigin", &ChildrenReturnArea::_parentQueueOrigin)
        .Field("_parentReceiptPoint", &ChildrenReturnArea::_parentReceiptPoint)
        .Field("_childGatheringPoint", &ChildrenReturnArea::_childGatheringPoint)
        .Field("_queueOffsetDistance", &ChildrenReturnArea::_queueOffsetDistance)
        .Field("_cashBox", &ChildrenReturnArea::_cashBox)
        .Field("_paymentDelay", &ChildrenReturnArea::_paymentDelay)
        .Min(0.0f)
        .Max(engine::Time::MAX_DELAY_SECONDS);
}

void ChildrenReturnArea::Init(GameItems::Money::MoneyFactory& moneyFactory) {
    if (auto* volume = GetComponent<engine::SphereCollider>())
        volume->SetTrigger(true);
    else
        engine::log::Warning("Return area '{}' has no sphere collider: the player cannot bring children in.",
                             GetGameObject().Path());
    _waitMoneySpawnDelay = std::max(_paymentDelay, 0.0f);
    _moneyFactory = &moneyFactory;
    _parents.clear();
    _currentPayingParent = nullptr;
    _queueSlots.clear();
    // Parts the area cannot work without: named once, and the area then serves nobody.
    bool complete = true;
    auto require = [&](const void* part, const char* name) {
        if (part) return;
        engine::log::Error("Return area '{}' links no {}: no parent is served.", GetGameObject().Path(),
                           name);
        complete = false;
    };
    require(_parentQueueOrigin, "_parentQueueOrigin");
    require(_parentReceiptPoint, "_parentReceiptPoint");
    require(_childGatheringPoint, "_childGatheringPoint");
    require(_cashBox, "_cashBox");
    if (_childGatheringPoint) _childGatheringPoint->Init();
    if (_cashBox) _cashBox->Init(moneyFactory);
    _isInit = complete;
}

int ChildrenReturnArea::ChildrenCount() const {
    return _childGatheringPoint ? _childGatheringPoint->ChildCount() : 0;
}

void ChildrenReturnArea::AddChild(IChild& child) {
    child.ChildOnExit();
    if (_childGatheringPoint) _childGatheringPoint->AddCharacter(child);
    _releaseWait.Start(CHILD_RELEASE_DELAY);
    ReceiveChildEvent.Raise(*this);
}

void ChildrenReturnArea::AddToParentQueue(IParent& parent) {
    _parents.push_back(&parent);
    RefreshParentPositionInQueue();
}

void ChildrenReturnArea::RefreshParentPositionInQueue() {
    // A parent told to move may react at once; walk a copy so the line is never changed under the loop.
    const std::vector<IParent*> line = _parents;
    for (size_t i = 0; i < line.size(); ++i) line[i]->MoveToPosition(GetQueuePosition(static_cast<int>(i)));
}

glm::vec3 ChildrenReturnArea::GetQueuePosition(int positionIndex) const {
    if (!_parentQueueOrigin) return GetTransform().Position();
    if (positionIndex <= 0) return _parentQueueOrigin->Position();
    const engine::NavMesh* mesh = engine::NavigationSystem::Get().Mesh();
    if (!mesh) {
        return _parentQueueOrigin->Position() -
               _parentQueueOrigin->Forward() * (_queueOffsetDistance * static_cast<float>(positionIndex));
    }
    LayOutQueueTo(positionIndex);
    return _queueSlots[static_cast<size_t>(positionIndex)];
}

void ChildrenReturnArea::LayOutQueueTo(int positionIndex) const {
    const size_t wanted = static_cast<size_t>(positionIndex) + 1;
    if (_queueSlots.size() >= wanted) return;
    const engine::NavMesh& mesh = *engine::NavigationSystem::Get().Mesh();
    const float spacing = _queueOffsetDistance;
    // A place is open when the straight walk from the previous one reaches it over the floor.
    auto open = [&](glm::vec3 from, glm::vec3 to) {
        if (!mesh.Raycast(from, to)) return false;
        const auto onMesh = mesh.FindNearest(to);
        if (!onMesh) return false;
        const glm::vec2 gap(onMesh->position.x - to.x, onMesh->position.z - to.z);
        return glm::dot(gap, gap) < 0.04f;
    };

    // The line is walked again from its head: it is laid out once per level and rarely grows.
    _queueSlots.clear();
    glm::vec3 place = _parentQueueOrigin->Position();
    _queueSlots.push_back(place);
    glm::vec3 back = -_parentQueueOrigin->Forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 dir = back;
    int rowLength = -1;  // places in a row after its first; known once the first row meets a wall
    int stepsInRow = 0;
    bool runOn = false;
    glm::vec3 side(0.0f);
    while (_queueSlots.size() < wanted) {
        if (rowLength < 0 || stepsInRow < rowLength) {
            const glm::vec3 next = place + dir * spacing;
            if (open(place, next)) {
                place = next;
                ++stepsInRow;
                _queueSlots.push_back(place);
                continue;
            }
            if (rowLength < 0) rowLength = stepsInRow;
        }
        if (side == glm::vec3(0.0f)) {
            // Turn away from the receipt point, so the line never wraps over the parent being served.
            glm::vec3 a(back.z, 0.0f, -back.x);
            glm::vec3 b = -a;
            if (_parentReceiptPoint) {
                const glm::vec3 toReceipt = _parentReceiptPoint->Position() - place;
                if (glm::dot(a, toReceipt) > glm::dot(b, toReceipt)) std::swap(a, b);
            }
            if (open(place, place + a * spacing))
                side = a;
            else if (open(place, place + b * spacing))
                side = b;
        }
        if (rowLength > 0 && side != glm::vec3(0.0f) && open(place, place + side * spacing)) {
            place += side * spacing;
            dir = -dir;
            stepsInRow = 0;
            _queueSlots.push_back(place);
            continue;
        }
        if (!runOn && rowLength > 0) {
            // No room for another row: this one runs on as far as the floor goes.
            runOn = true;
            rowLength = std::numeric_limits<int>::max();
            continue;
        }
        _queueSlots.resize(wanted, place);  // the rest of the line waits at its last place
    }
}

void ChildrenReturnArea::OnUpdate() {
    if (!_isInit || _currentPayingParent) return;
    if (!_releaseWait.IsOver() || _parents.empty() || _childGatheringPoint->ChildCount() == 0) return;
    IChild* child = _childGatheringPoint->GetFirstChild();
    if (!child) return;  // only children whose objects were gone
    IParent* parent = _parents.front();
    _currentPayingParent = parent;
    _payingParentObject = dynamic_cast<engine::Component*>(parent);
    parent->PayForChildEvent().Subscribe(this, &ChildrenReturnArea::OnPayForChildHandler);
    parent->MoveToPosition(_parentReceiptPoint->Position());
    parent->TakeChild(*child);
    _parents.erase(std::find(_parents.begin(), _parents.end(), parent));
    RefreshParentPositionInQueue();
    _releaseWait.Start(CHILD_RELEASE_DELAY);
}

void ChildrenReturnArea::OnPayForChildHandler(IParent& parent) {
    parent.PayForChildEvent().Unsubscribe(this, &ChildrenReturnArea::OnPayForChildHandler);
    _payingParentObject = {};
    StartSequence(PaymentProcess(PAYMENT_SUM));
}

engine::Sequence ChildrenReturnArea::PaymentProcess(int paymentSum) {
    for (int i = 0; i < paymentSum; ++i) {
        if (MoneyItem* coin = _moneyFactory->Get()) {
            coin->Take(*_parentReceiptPoint);
            coin->SetPosition(_parentReceiptPoint->Position(), 0.0f,
                              [this, coin] { _cashBox->ReceiveMoney(*coin, COIN_FLIGHT_DURATION); });
        }
        co_await engine::WaitSeconds(_waitMoneySpawnDelay);
    }
    _currentPayingParent = nullptr;
}

void ChildrenReturnArea::OnDestroy() {
    // A parent still to pay may outlive the area within one teardown: it must not call back.
    if (_currentPayingParent && _payingParentObject.IsAlive())
        _currentPayingParent->PayForChildEvent().Unsubscribe(this, &ChildrenReturnArea::OnPayForChildHandler);
    _currentPayingParent = nullptr;
    _parents.clear();
}

}  // namespace LevelEnvironment::Room::Lobby
