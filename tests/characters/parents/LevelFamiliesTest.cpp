// The families' loop in the shipped levels, headless and with no input: parents bring children, a
// scripted player carries every waiting child straight to the return area (as the carried stack puts
// one down there), parents come back, take a child, pay and go home; new families come as the
// reception makes room. Ten game minutes, nothing stuck.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "characters/children/ChildController.h"
#include "characters/parents/CharacterSpawner.h"
#include "characters/parents/ParentController.h"
#include "characters/parents/ParentMoveToPositionState.h"
#include "characters/parents/ParentReturnForChildState.h"
#include "characters/parents/ParentWaitState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frame/GameProcess.h"
#include "items/Vector3Math.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/CashBox.h"
#include "rooms/InteractionRoom.h"
#include "settings/IParent.h"
#include "support/GameFixture.h"

namespace {

using namespace Gameplay::Characters::FSM::Parent;
using Core::Helpers::Vector3Math;
using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using Gameplay::Characters::Children::IParent;
using Gameplay::Characters::Children::ParentController;
using LevelEnvironment::CharacterFactory::CharacterSpawner;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::Lobby::ChildrenReceptionArea;
using LevelEnvironment::Room::Lobby::ChildrenReturnArea;

class LevelFamiliesTest : public testing_support::GameFixture {
  protected:
    static engine::Ticks Tick() { return engine::Time::Tick(); }
};

TEST_F(LevelFamiliesTest, EveryLevelLinksEveryCollaborator) {
    MakeSingletons();
    for (const char* level : {"Level1", "Level2", "Level3"}) {
        SCOPED_TRACE(level);
        engine::LogCapture log;
        Enter(level);
        EXPECT_EQ(log.Count("initialisation is skipped"), 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
        auto* spawner = E().FindObjectOfType<CharacterSpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(spawner->ParentFactories().size(), 2u);
        EXPECT_EQ(spawner->ChildrenFactories().size(), 2u);
        auto* area = E().FindObjectOfType<ChildrenReturnArea>();
        ASSERT_TRUE(area && area->IsInitialized());
        EXPECT_GT(area->GetCashBox()->MaxViewCapacity(), 0);
        // The spawn points lie outside the building (beyond every wall's centre by 2 m), wherever the
        // level puts its entrance.
        glm::vec2 low(1e9f), high(-1e9f);
        for (const auto* wall : E().FindObjectsOfType<engine::NavMeshObstacle>()) {
            const glm::vec3 at = wall->GetTransform().Position();
            low = glm::min(low, glm::vec2(at.x, at.z));
            high = glm::max(high, glm::vec2(at.x, at.z));
        }
        for (const auto& f : spawner->ParentFactories()) {
            const glm::vec3 at = f->SpawnPosition();
            EXPECT_TRUE(at.x < low.x - 2.0f || at.x > high.x + 2.0f || at.z < low.y - 2.0f ||
                        at.z > high.y + 2.0f)
                << at.x << ", " << at.z;
        }
    }
}

TEST_F(LevelFamiliesTest, TenGameMinutesOfFamiliesWithTheReturnAreaNeverStuck) {
    MakeSingletons();
    Enter("Level1");
    auto* reception = E().FindObjectOfType<ChildrenReceptionArea>();
    auto* area = E().FindObjectOfType<ChildrenReturnArea>();
    auto* spawner = E().FindObjectOfType<CharacterSpawner>();
    ASSERT_TRUE(reception && area && spawner);
    // The pools as the level sized them for its places: play reuses them rather than growing them.
    size_t reserved = 0;
    for (const auto& f : spawner->ChildrenFactories()) reserved = std::max(reserved, f->GetPool().Size());
    for (const auto& f : spawner->ParentFactories()) reserved = std::max(reserved, f->GetPool().Size());
    EXPECT_GE(reserved, 20u) << "Level1's reception and room places, shared by the templates";
    const CashBox& box = *area->GetCashBox();
    const glm::vec3 dropPoint = area->GetTransform().Position() + glm::vec3(-2.0f, 0.0f, 2.0f);

    // Every parent that pays: when, and when its agent walks again (it stands still while it throws).
    // Parents are known by their instance ids and reached through weak references, never by address: the
    // pool destroys free parents when it shrinks, and a new one may be born where an old one was.
    struct Payment {
        engine::WeakRef<ParentController> parent;
        engine::Ticks time;
        engine::Ticks leftAfter = -1;  // frames
    };
    std::vector<Payment> payments;
    std::map<int, bool> watched;  // instance id -> subscribed
    auto watch = [&] {
        for (const auto& f : spawner->ParentFactories())
            for (const auto& e : f->GetPool().Elements()) {
                if (!e.Ref.IsAlive() || watched[e.RealGO->GetGameObject().InstanceId()]) continue;
                watched[e.RealGO->GetGameObject().InstanceId()] = true;
                e.RealGO->PayForChildEvent().Subscribe(this, [&payments](IParent& p) {
                    payments.push_back({engine::WeakRef(&static_cast<ParentController&>(p)), Tick()});
                });
            }
    };

    // Each parent's stand at home before it comes back (the spawner's 2 s), and its arrival tests at
    // its places in the line (every 100 ms).
    struct Trip {
        bool returning = false;
        engine::Ticks returnStart = 0;
        engine::Ticks reachedAt = -1;
    };
    std::map<int, Trip> trips;                       // instance id -> trip
    std::vector<engine::Ticks> stands, arrivalLags;  // frames
    auto follow = [&](ParentController& parent) {
        Trip& trip = trips[parent.GetGameObject().InstanceId()];
        const bool agentOn = parent.GetComponent<engine::NavMeshAgent>()->Enabled();
        if (parent.IsIn<ParentReturnForChildState>()) {
            if (!trip.returning) trip = {true, Tick(), -1};
            if (agentOn && trip.returnStart >= 0) {
                stands.push_back(Tick() - trip.returnStart);
                trip.returnStart = -1;
            }
        } else {
            if (trip.returning && trip.returnStart >= 0) stands.push_back(Tick() - trip.returnStart);
            trip.returning = false;
        }
        if (parent.IsIn<ParentMoveToPositionState>()) {
            if (trip.reachedAt < 0 && Vector3Math::GetSqrDistanceXZ(parent.GetTransform().Position(),
                                                                    parent.MyDestinationPoint()) <= 2.0f)
                trip.reachedAt = Tick();
        } else if (trip.reachedAt >= 0) {
            if (parent.IsIn<ParentWaitState>()) arrivalLags.push_back(Tick() - trip.reachedAt);
            trip.reachedAt = -1;
        }
    };

    int broughtIn = 0;
    engine::Ticks waitingSince = -1;  // a child waits and a parent is in line, nobody being served
    engine::Ticks longestWait = 0;
    const engine::Ticks releaseDelay = engine::Time::TicksFor(ChildrenReturnArea::CHILD_RELEASE_DELAY);
    engine::Ticks servingSince = -1;  // a parent released and not done paying
    engine::Ticks longestServing = 0;
    const int frames = 60 * 600;
    for (int frame = 0; frame < frames; ++frame) {
        // The scripted player: every child standing at the reception is carried to the return area.
        auto* point = reception->GetGatheringPoint();
        for (IChild* child : std::vector<IChild*>(point->Children()))
            if (child->Status() == ChildStatus::WAIT && !child->IsChildCompletedLoop()) {
                child->TakingInHands();
                child->MyTransform().SetPosition(dropPoint);
                area->AddChild(*child);
                ++broughtIn;
            }
        E().StepFrame();
        watch();
        for (const auto& f : spawner->ParentFactories())
            for (const auto& e : f->GetPool().Elements())
                if (e.Used && e.Ref.IsAlive()) follow(*e.RealGO);
        for (Payment& p : payments)
            if (ParentController* parent = p.parent.Get())
                if (p.leftAfter < 0 && parent->GetComponent<engine::NavMeshAgent>()->Enabled())
                    p.leftAfter = Tick() - p.time;

        const bool blocked =
            area->ChildrenCount() > 0 && !area->Parents().empty() && !area->CurrentPayingParent();
        // Counted from the later of its start and the last release or reception, which restarts the wait.
        if (blocked)
            waitingSince =
                std::max(waitingSince < 0 ? Tick() : waitingSince, area->ReleaseAllowedAt() - releaseDelay);
        if (!blocked) waitingSince = -1;
        if (waitingSince >= 0) longestWait = std::max(longestWait, Tick() - waitingSince);
        if (area->CurrentPayingParent() && servingSince < 0) servingSince = Tick();
        if (!area->CurrentPayingParent()) servingSince = -1;
        if (servingSince >= 0) longestServing = std::max(longestServing, Tick() - servingSince);
    }
    E().StepSeconds(1.0);

    EXPECT_GT(broughtIn, 40) << "families kept coming for ten minutes";
    // Served within the release delay after the last reception or release, never held up longer.
    EXPECT_LE(longestWait, releaseDelay) << "frames";
    // A served parent walks to the receipt point, its child comes, it pays: never a held-up area.
    EXPECT_LE(longestServing, 20 * 60) << "frames";
    // Every child brought in went home with a paying parent, but those still on their way at the end.
    const int paid = static_cast<int>(payments.size());
    EXPECT_GE(paid, broughtIn - 6);
    EXPECT_EQ(box.MoneyAmount(), 3 * paid) << "three coins each, all landed in the cash box";
    for (const Payment& p : payments) {
        if (p.leftAfter >= 0) {
            EXPECT_EQ(p.leftAfter, 132) << "starts home 2200 ms after paying, on its frame";
        }
    }
    ASSERT_GT(stands.size(), 40u);
    for (engine::Ticks stand : stands) EXPECT_EQ(stand, 120) << "stands for the spawner's return delay";
    ASSERT_GT(arrivalLags.size(), 5u) << "most parents are sent for a child before they reach their place";
    for (engine::Ticks lag : arrivalLags) EXPECT_LE(lag, 6) << "arrival tested every 100 ms";
    // Homes stay at the spawn points, outside the entrance, however often a parent is reused.
    for (const auto& f : spawner->ParentFactories())
        for (const auto& e : f->GetPool().Elements())
            if (e.Ref.IsAlive() && trips.count(e.RealGO->GetGameObject().InstanceId())) {  // handed out once
                EXPECT_LT(glm::distance(e.RealGO->HomePosition(), f->SpawnPosition()), 1e-3f);
            }
    // Pools are reused, not grown.
    for (const auto& f : spawner->ChildrenFactories()) EXPECT_EQ(f->GetPool().Size(), reserved);
    for (const auto& f : spawner->ParentFactories()) EXPECT_EQ(f->GetPool().Size(), reserved);
}

TEST_F(LevelFamiliesTest, LongLinesStandOnTheFloorInsideTheLevelAndAreServedToTheLast) {
    // A slow player: for four minutes every child is taken from the reception and kept, so new families
    // keep coming and every parent comes back to a line longer than the lobby is wide. Then every kept
    // child is put down at a room's exit at once, a line of children longer than the room is wide; the
    // player takes each one from there to the return area, where each is collected and paid for. In
    // Level1 and in Level3, whose floor is turned a quarter.
    MakeSingletons();
    for (const char* level : {"Level1", "Level3"}) {
        SCOPED_TRACE(level);
        engine::LogCapture log;
        Enter(level);
        auto* reception = E().FindObjectOfType<ChildrenReceptionArea>();
        auto* area = E().FindObjectOfType<ChildrenReturnArea>();
        const auto rooms = E().FindObjectsOfType<LevelEnvironment::Room::InteractionRoom>();
        ASSERT_TRUE(reception && area && !rooms.empty());
        // Inside the level: within the walls' centres, wherever the level turns its floor.
        glm::vec2 low(1e9f), high(-1e9f);
        for (const auto* wall : E().FindObjectsOfType<engine::NavMeshObstacle>()) {
            const glm::vec3 at = wall->GetTransform().Position();
            low = glm::min(low, glm::vec2(at.x, at.z));
            high = glm::max(high, glm::vec2(at.x, at.z));
        }
        const engine::NavMesh& mesh = *engine::NavigationSystem::Get().Mesh();
        // A place on the walkable floor, reached over it from the head of its line, inside the walls.
        auto expectOnTheFloor = [&](glm::vec3 head, glm::vec3 at, const std::string& what) {
            const auto onMesh = mesh.FindNearest(at);
            ASSERT_TRUE(onMesh) << what;
            EXPECT_LT(Vector3Math::GetSqrDistanceXZ(onMesh->position, at), 0.04f)
                << what << " stands on the floor";
            EXPECT_EQ(mesh.FindPath(head, at), engine::NavPathStatus::Complete) << what << " is reached";
            EXPECT_TRUE(at.x > low.x && at.x < high.x && at.z > low.y && at.z < high.y)
                << what << " at (" << at.x << ", " << at.z << ") stands inside the walls";
        };
        std::vector<IChild*> kept;
        auto keepNewChildren = [&] {
            for (IChild* child : std::vector<IChild*>(reception->GetGatheringPoint()->Children()))
                if (child->Status() == ChildStatus::WAIT) {
                    child->TakingInHands();
                    kept.push_back(child);
                }
        };
        for (int frame = 0; frame < 60 * 240; ++frame) {
            keepNewChildren();
            E().StepFrame();
        }
        const size_t line = area->Parents().size();
        ASSERT_GE(line, 20u) << "the line outgrows the lobby's width";
        const glm::vec3 head = area->GetQueuePosition(0);
        for (size_t i = 1; i < line; ++i) {
            const glm::vec3 at = area->GetQueuePosition(static_cast<int>(i));
            expectOnTheFloor(head, at, "place " + std::to_string(i));
            for (size_t j = 0; j < i; ++j)
                EXPECT_GT(glm::distance(at, area->GetQueuePosition(static_cast<int>(j))), 1.0f)
                    << "places " << j << " and " << i << " are apart";
        }
        // Every parent reaches its place, none left outside: the reception is left to fill, so that no
        // new families come, and those still walking in are given the time to.
        auto everyParentArrived = [&] {
            for (const IParent* p : area->Parents())
                if (!static_cast<const ParentController*>(p)->IsIn<ParentWaitState>()) return false;
            return true;
        };
        for (int frame = 0; frame < 60 * 60 && !everyParentArrived(); ++frame) E().StepFrame();
        ASSERT_TRUE(everyParentArrived());
        for (size_t i = 0; i < area->Parents().size(); ++i) {
            const auto* parent = static_cast<const ParentController*>(area->Parents()[i]);
            EXPECT_LT(Vector3Math::GetSqrDistanceXZ(parent->GetTransform().Position(),
                                                    area->GetQueuePosition(static_cast<int>(i))),
                      4.0f)
                << "parent " << i << " of the line";
        }

        // Every kept child at once at the first room's exit.
        LevelEnvironment::GatheringPoint& exit = *rooms.front()->GetGatheringPoint();
        const glm::vec3 exitAt = exit.GetTransform().Position();
        for (IChild* child : kept) {
            child->MyTransform().SetPosition(exitAt);
            exit.AddCharacter(*child);
        }
        ASSERT_GE(exit.ChildCount(), 24) << "the exit's line outgrows the room";
        for (int i = 1; i < exit.ChildCount(); ++i)
            expectOnTheFloor(exitAt, exit.GetQuadPosition(exit.GetTransform(), 4, i),
                             "exit place " + std::to_string(i));
        auto everyChildWaits = [&] {
            for (const IChild* child : exit.Children())
                if (child->Status() != ChildStatus::WAIT) return false;
            return true;
        };
        for (int frame = 0; frame < 60 * 30 && !everyChildWaits(); ++frame) E().StepFrame();
        EXPECT_TRUE(everyChildWaits()) << "every child reached its place at the exit and waits to be taken";

        // Taken from the exit, one after the other, to the return area.
        const glm::vec3 dropPoint = area->GetTransform().Position();
        const int coinsBefore = area->GetCashBox()->MoneyAmount();
        for (IChild* child : std::vector<IChild*>(exit.Children())) {
            child->TakingInHands();
            child->MyTransform().SetPosition(dropPoint);
            area->AddChild(*child);
        }
        EXPECT_EQ(exit.ChildCount(), 0);
        // Served one per release delay plus the walk to the receipt point.
        E().StepSeconds(static_cast<double>(kept.size()) * 12.0 + 30.0);
        EXPECT_EQ(area->GetCashBox()->MoneyAmount() - coinsBefore, 3 * static_cast<int>(kept.size()))
            << "every child kept was collected and paid for";
        EXPECT_EQ(log.Count("no floor"), 0u) << "nobody was sent beyond the floor";
    }
}

}  // namespace
