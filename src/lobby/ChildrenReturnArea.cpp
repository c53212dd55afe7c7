/*
 * Hands waiting children over to queued parents, one pair at a time. AddChild and AddToParentQueue
 * fill the two sides, OnUpdate joins the front of each, the parent's pay event starts the coin
 * sequence, and the end of that sequence lets OnUpdate serve again. _currentPayingParent is the
 * lock that spans these steps over many frames. Init must come first, as OnUpdate does nothing
 * until every required link has been found.
 */
#include "lobby/ChildrenReturnArea.h"

#include <algorithm>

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
    // Makes the next GetQueuePosition lay the line out afresh, so an origin or spacing changed
    // before this call takes effect.
    _lineLaidOut = false;
    // Parts the area cannot work without: named once, and the area then serves nobody.
    bool complete = true;
    // Reports each missing link instead of stopping at the first, so one run shows them all.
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
    // Linked parts are set up even when another is missing; children can still be gathered
    // although no parent is served.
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
    // Each reception restarts the wait: children brought in at 10 s and 12 s hold the next release
    // back until 16 s.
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
    const engine::NavMesh* mesh = engine::NavigationSystem::Get().Mesh();
    // The layout is kept between calls and redone only after Init or when the navigation mesh is a
    // different one.
    if (!_lineLaidOut || _line.Mesh() != mesh) {
        FloorLine::Shape shape;
        shape.origin = _parentQueueOrigin->Position();
        glm::vec3 back = -_parentQueueOrigin->Forward();
        back.y = 0.0f;
        // An origin facing straight up or down leaves no ground direction, and normalizing a zero
        // vector would give NaN, so the line then runs along x.
        back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(1.0f, 0.0f, 0.0f);
        shape.along = back;
        // The rows turn away from the receipt point, so the line never wraps over the parent being served.
        shape.across = glm::vec3(back.z, 0.0f, -back.x);
        // With the origin facing +z, back is (0, 0, -1) and across (-1, 0, 0); a receipt point 2 m
        // towards -x gives a dot product of 2, so across flips to +x.
        if (_parentReceiptPoint &&
            glm::dot(shape.across, _parentReceiptPoint->Position() - shape.origin) > 0.0f)
            shape.across = -shape.across;
        shape.spacing = _queueOffsetDistance;
        // Zero sets no fixed length: without a mesh the line is one straight row, and with one the
        // first row runs until the floor ends and sets the length of the rest.
        shape.rowLength = 0;
        // Every second row runs backwards, so the first place of a row lies beside the last place
        // of the row before.
        shape.snake = true;
        _line.Reset(shape, mesh);
        _lineLaidOut = true;
    }
    return _line.Place(positionIndex);
}

void ChildrenReturnArea::OnUpdate() {
    if (!_isInit || _currentPayingParent) return;
    // The gathering point needs no null check here, because _isInit is true only when it is
    // linked.
    if (!_releaseWait.IsOver() || _parents.empty() || _childGatheringPoint->ChildCount() == 0) return;
    IChild* child = _childGatheringPoint->GetFirstChild();
    if (!child) return;  // only children whose objects were gone
    IParent* parent = _parents.front();
    _currentPayingParent = parent;
    // IParent offers no way to ask whether its object still exists; the component behind it does,
    // and OnDestroy relies on that.
    _payingParentObject = dynamic_cast<engine::Component*>(parent);
    // Subscribed before the child is handed over, so a payment raised from within TakeChild is not
    // missed.
    parent->PayForChildEvent().Subscribe(this, &ChildrenReturnArea::OnPayForChildHandler);
    parent->MoveToPosition(_parentReceiptPoint->Position());
    parent->TakeChild(*child);
    _parents.erase(std::find(_parents.begin(), _parents.end(), parent));
    RefreshParentPositionInQueue();
    // Counts from the release, not from the payment, so the next parent needs both this wait to be
    // over and the last payment finished.
    _releaseWait.Start(CHILD_RELEASE_DELAY);
}

void ChildrenReturnArea::OnPayForChildHandler(IParent& parent) {
    // One release takes one payment; a pooled parent may be served again later and must not carry
    // an old subscription.
    parent.PayForChildEvent().Unsubscribe(this, &ChildrenReturnArea::OnPayForChildHandler);
    // The parent has no subscription left to remove, so OnDestroy skips it even while its coins
    // are still being paid.
    _payingParentObject = {};
    StartSequence(PaymentProcess(PAYMENT_SUM));
}

// With the default delay, three coins start at 0, 0.25 and 0.5 s, and the area is free at 0.75 s
// because the wait also follows the last coin. When the factory gives no coin, that coin is
// skipped but its wait still passes.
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
