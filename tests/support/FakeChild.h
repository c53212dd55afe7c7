// A stand-in child for tests of the lobby, rooms, the player and parents: a component that implements
// the child contract, records the calls it receives and lets the test set what it reports.
#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "settings/IChild.h"

namespace testing_support {

// Getters read public fields, so a test steers the code under test by assigning a field between
// calls. The action overrides append their own names to one shared list, which keeps the order
// across different methods, and some also keep an argument for closer checks. Nothing here walks,
// follows or queues; ChildOnExit is the one action that changes what a getter reports.
class FakeChild : public engine::Component, public Gameplay::Characters::Children::IChild {
  public:
    using IChild = Gameplay::Characters::Children::IChild;
    using VisitRoomType = LevelEnvironment::Room::VisitRoomType;

    bool IsChildCompletedLoop() const override { return completedLoop; }
    Gameplay::Characters::Children::ChildStatus Status() const override { return status; }
    VisitRoomType CurrentNeedVisitRoom() const override { return needRoom; }
    engine::Transform& MyTransform() const override { return GetTransform(); }
    bool IsAllVisitCompleted() const override { return allVisitCompleted; }
    engine::Event<IChild&>& TookChildEvent() override { return tookChild; }
    // No method here raises this event, so a test that needs a finished task raises it through
    // this reference or the field.
    engine::Event<VisitRoomType>& TaskCompletedEvent() override { return taskCompleted; }

    void SetDestination(glm::vec3 point) override {
        destinations.push_back(point);
        calls.push_back("SetDestination");
    }
    void FollowLeader(Gameplay::Characters::ILeader& leader) override {
        // The parameter hides the field, hence this->; only the address is kept, so the leader
        // must outlive later use of it.
        this->leader = &leader;
        calls.push_back("FollowLeader");
    }
    void JoinToQueue(glm::vec3 pos, glm::vec3 lookDirection) override {
        // Only the position is kept; the look direction is dropped.
        queuePositions.push_back(pos);
        calls.push_back("JoinToQueue");
    }
    void VisitRoom(LevelEnvironment::Room::IChildrenInteractableSlot& slot) override {
        visitedSlot = &slot;
        calls.push_back("VisitRoom");
    }
    void TaskPerform(VisitRoomType roomType, LevelEnvironment::Room::IChildrenInteractableSlot& slot,
                     float performValue) override {
        // Sums over calls, so 0.25 and then 0.5 leave 0.75; neither the room type nor the slot is
        // recorded.
        performed += performValue;
        calls.push_back("TaskPerform");
    }
    void ReturnToStorage() override { calls.push_back("ReturnToStorage"); }
    void TakingInHands() override { calls.push_back("TakingInHands"); }
    void ChildOnExit() override {
        // IsChildCompletedLoop returns true from now on, unless the test resets the field.
        completedLoop = true;
        calls.push_back("ChildOnExit");
    }

    // Raises TookChildEvent as a child does when a leader or the player takes it.
    void BeTaken() { tookChild.Raise(*this); }

    bool completedLoop = false;
    bool allVisitCompleted = false;
    Gameplay::Characters::Children::ChildStatus status = Gameplay::Characters::Children::ChildStatus::WAIT;
    VisitRoomType needRoom = VisitRoomType::BATHROOM;
    std::vector<glm::vec3> destinations;
    std::vector<glm::vec3> queuePositions;
    std::vector<std::string> calls;
    Gameplay::Characters::ILeader* leader = nullptr;
    // The slot of the latest VisitRoom call, null before the first; TaskPerform leaves it alone.
    LevelEnvironment::Room::IChildrenInteractableSlot* visitedSlot = nullptr;
    float performed = 0.0f;
    engine::Event<IChild&> tookChild;
    engine::Event<VisitRoomType> taskCompleted;
};

}  // namespace testing_support
