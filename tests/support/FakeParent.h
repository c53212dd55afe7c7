// A stand-in parent for tests of the return area and the spawner: implements the parent contract,
// records the calls it receives, and pays when the test says so.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "settings/IParent.h"

namespace testing_support {

// Calls from the code under test land in one ordered list of names, with some arguments kept
// beside it, while the events go the other way, from the test to whoever subscribed. No call sets
// off an event, so the test decides when each step of the parent's visit ends.
class FakeParent : public engine::Component, public Gameplay::Characters::Children::IParent {
  public:
    using IChild = Gameplay::Characters::Children::IChild;
    using IParent = Gameplay::Characters::Children::IParent;

    engine::Event<IParent&>& TookChildCompletedEvent() override { return tookChildCompleted; }
    engine::Event<IParent&>& PayForChildEvent() override { return payForChild; }
    void TakingChildToKindergarten(IChild& child,
                                   LevelEnvironment::Room::Lobby::ChildrenReceptionArea&) override {
        calls.push_back("TakingChildToKindergarten");
    }
    void ReturnForChildWithDelay(LevelEnvironment::Room::Lobby::ChildrenReturnArea&, float delay) override {
        returnDelay = delay;
        calls.push_back("ReturnForChildWithDelay");
    }
    // Does not raise the took-child event; a test raises that itself when the handover should
    // count as done.
    void TakeChild(IChild& child) override {
        takenChild = &child;
        calls.push_back("TakeChild");
    }
    void MoveToPosition(glm::vec3 pos) override {
        positions.push_back(pos);
        calls.push_back("MoveToPosition");
    }

    // Passes this parent as the payer and adds no entry to the call list.
    void Pay() { payForChild.Raise(*this); }

    std::vector<std::string> calls;
    std::vector<glm::vec3> positions;
    IChild* takenChild = nullptr;
    // Negative until a return is requested, so a requested delay of 0 can be told from no request.
    float returnDelay = -1.0f;
    engine::Event<IParent&> tookChildCompleted;
    engine::Event<IParent&> payForChild;
};

}  // namespace testing_support
