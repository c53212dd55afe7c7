/*
 * Turns the running scene into one LevelView, a flat snapshot of positions, counts and prices. A
 * look first puts the reused view back to its defaults, then stops unless a game runs with an
 * initialized player, and only then fills in the player, the rooms with their waiting children,
 * the pay zones, the cash box and the food objects. The result lists of the wide engine queries
 * live in the view itself, so the caller should pass the same view at each look to reuse their
 * storage.
 */
#include "autopilot/AutopilotView.h"

#include "characters/player/ChildrenStorage.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "characters/player/PlayerStats.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "frame/GameProcess.h"
#include "items/FoodFactory.h"
#include "items/ResourceReleaseContainer.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "lobby/HelperHire.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/CashBox.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/InteractionSlot.h"
#include "rooms/SlotPayZone.h"
#include "rooms/TablePlace.h"
#include "rooms/UpgradeStation.h"
#include "settings/IChild.h"

namespace Autopilot {

namespace {

using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::GatheringPoint;
using Services::Data::Player::RoomInfo::SlotState;

// Appends the children standing at one gathering point who still want a room: the status must be
// WAIT and the child's loop not yet completed. A null point adds nothing, so callers pass on
// whatever the area returns. It appends without clearing, which lets the reception and the rooms
// share one list.
void AddWaiting(LevelView& view, const GatheringPoint* point) {
    if (!point) return;
    for (const IChild* child : point->Children())
        if (child && child->Status() == ChildStatus::WAIT && !child->IsChildCompletedLoop())
            view.waiting.push_back({child->MyTransform().Position(), child->CurrentNeedVisitRoom()});
}

}  // namespace

// Builds a fresh view at each call, so its lists are allocated anew; repeated looks are better
// served by the overload below.
LevelView Observe(const engine::Engine& engine) {
    LevelView view;
    Observe(engine, view);
    return view;
}

// The reset comes before the early return, so a look taken outside a level leaves no children,
// zones or coins from the previous one. Since the view is reused, a field added to LevelView needs
// its reset here too.
void Observe(const engine::Engine& engine, LevelView& view) {
    // Every field back to a fresh view's, the lists emptied with their storage kept.
    view.inLevel = false;
    view.player.position = glm::vec3(0.0f);
    view.player.balance = 0;
    view.player.carried.clear();
    view.player.childCapacity = 0;
    view.player.food = 0;
    view.player.handCapacity = 0;
    view.waiting.clear();
    view.rooms.clear();
    view.payZones.clear();
    view.cashBox = glm::vec3(0.0f);
    view.cashBoxCoins = 0;
    view.hasFoodPoint = false;
    view.foodPoint = glm::vec3(0.0f);
    view.foodReady = 0;
    view.hungryPlaces.clear();
    view.hasFoodBin = false;
    view.foodBin = glm::vec3(0.0f);

    auto* process = engine.FindObjectOfType<Gameplay::GameProcess>();
    engine::GameObject* playerObject = engine.FindObject("Player");
    auto* player =
        playerObject ? playerObject->GetComponent<Gameplay::Characters::Player::PlayerController>() : nullptr;
    // Leaving here hands back the defaults with inLevel false; everything below may rely on a
    // running game and an initialized player.
    if (!process || !process->IsGameRun() || !player || !player->IsInitialized()) return;
    view.inLevel = true;

    view.player.position = player->GetTransform().Position();
    view.player.balance = player->GetBalance();
    // Without a resources controller the load stays at its reset values, an empty carried list and
    // 0 portions.
    if (const auto* resources = player->ResourcesController()) {
        // One entry per carried child, repeats included: two children wanting the bathroom give
        // two BATHROOM entries, so the list's size is the load to hold against childCapacity.
        if (const auto* storage = resources->Storage())
            for (const IChild* child : storage->Children())
                if (child) view.player.carried.push_back(child->CurrentNeedVisitRoom());
        view.player.food = static_cast<int>(resources->HeldItems().size());
    }
    if (const auto* stats = player->Stats()) {
        view.player.childCapacity = stats->MaxChildrenCapacity();
        view.player.handCapacity = static_cast<int>(stats->MaxHandCapacity());
    }

    // The reception adds only waiting children; it gets no RoomView because nobody is delivered
    // there.
    if (auto* reception = engine.FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReceptionArea>())
        AddWaiting(view, reception->GetGatheringPoint());
    for (const LevelEnvironment::Room::InteractionRoom* room : process->Rooms()) {
        if (!room || !room->IsInitialized()) continue;
        AddWaiting(view, room->GetGatheringPoint());
        RoomView r;
        r.type = room->RoomType();
        r.door = room->EnterPoint().Position();
        r.queueLength = static_cast<int>(room->ChildrenQueue().size());
        for (size_t i = 0; i < room->SlotCount(); ++i) {
            const auto* slot = room->SlotAt(i);
            if (!slot) continue;
            // Slots in any state count here, while the two counters further down take only those
            // in WORK. With five slots, three in WORK and one of these occupied, slotCount is 5,
            // workingSlots 3 and freeSlots 2.
            ++r.slotCount;
            // The two slot classes are each asked for their zone through their own type. A slot of
            // neither class leaves zone null and puts nothing up for sale.
            if (slot->State() == SlotState::CAN_BUY) {
                const LevelEnvironment::Room::SlotPayZone* zone = nullptr;
                if (auto* plain = dynamic_cast<const LevelEnvironment::Room::InteractionSlot*>(slot))
                    zone = plain->PayZone();
                else if (auto* table =
                             dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot))
                    zone = table->PayZone();
                // Cost is the money still missing, so a zone at 0 has nothing left to buy and is
                // left out, as is one that is switched off.
                if (zone && zone->IsActiveAndEnabled() && zone->Cost() > 0)
                    view.payZones.push_back({zone->GetTransform().Position(), zone->Cost(), r.type});
            }
            if (slot->State() != SlotState::WORK) continue;
            ++r.workingSlots;
            if (!slot->CurrentChild()) ++r.freeSlots;
        }
        view.rooms.push_back(r);
    }
    // These zones sell no room slot, so their room is set to EXIT. That is also the return area's
    // type, so kind, not room, tells an upgrade or helper from a slot.
    engine.FindObjectsOfType(view.upgradeStationsScratch);
    for (const auto* station : view.upgradeStationsScratch)
        for (auto kind : Services::Data::Player::UPGRADE_KINDS)
            if (const auto* zone = station->Zone(kind);
                zone && zone->IsActiveAndEnabled() && zone->Cost() > 0)
                view.payZones.push_back(
                    {zone->GetTransform().Position(), zone->Cost(), VisitRoomType::EXIT, PayKind::UPGRADE});
    engine.FindObjectsOfType(view.helperDesksScratch);
    for (const auto* desk : view.helperDesksScratch)
        if (const auto* zone = desk->PayZone(); zone && zone->IsActiveAndEnabled() && zone->Cost() > 0)
            view.payZones.push_back(
                {zone->GetTransform().Position(), zone->Cost(), VisitRoomType::EXIT, PayKind::HELPER});
    // The return area joins the rooms so that Room(EXIT) finds the way home like any other door.
    // Its queue and slot counts stay 0, which here means it has no slots, not that it is full.
    if (auto* exit = engine.FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReturnArea>()) {
        RoomView r;
        r.type = exit->RoomType();
        r.door = exit->GetTransform().Position();
        view.rooms.push_back(r);
    }

    // With no cash box in the scene the position stays at the origin and the coins at 0.
    if (auto* box = engine.FindObjectOfType<LevelEnvironment::Room::CashBox>()) {
        view.cashBox = box->GetTransform().Position();
        view.cashBoxCoins = box->MoneyAmount();
    }
    // The position is that of the single factory this query returns, while foodReady adds up all
    // of them: two factories holding 3 and 2 items give 5.
    if (auto* food = engine.FindObjectOfType<LevelEnvironment::GameItems::Food::FoodFactory>()) {
        view.hasFoodPoint = true;
        view.foodPoint = food->GetTransform().Position();
        engine.FindObjectsOfType(view.foodPointsScratch);
        for (const auto* point : view.foodPointsScratch) view.foodReady += point->ItemAmount();
    }
    engine.FindObjectsOfType(view.tablePlacesScratch);
    // A place counts as hungry while its receiver is active and no item lies on it, so it drops
    // off the list once it has been served.
    for (const auto* place : view.tablePlacesScratch)
        if (place->IsReceiverActive() && !place->Item()) view.hungryPlaces.push_back(place->MyPosition());
    if (auto* bin = engine.FindObjectOfType<LevelEnvironment::GameItems::ResourceReleaseContainer>()) {
        view.hasFoodBin = true;
        view.foodBin = bin->GetTransform().Position();
    }
}

}  // namespace Autopilot
