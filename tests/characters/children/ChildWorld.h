// A level floor with navigation, children built from the real templates and handed out by a recording
// factory, and stand-ins for the collaborators a child talks to: a leader whose follow point the test
// moves, and a slot whose interaction point is its own position.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "characters/children/ChildController.h"
#include "characters/children/ChildrenStats.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/IFactoryStorage.h"
#include "items/Pool.h"
#include "settings/IChildrenInteractableSlot.h"
#include "settings/ILeader.h"
#include "support/ItemWorld.h"

namespace children_test {

using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::GameSettings::CharacterSettings;
using Services::Data::GameSettings::ChildValueTask;

// The factory side of a pooled child: remembers what came back.
class RecordingStorage : public Services::Pooling::IFactoryStorage<ChildController> {
  public:
    void ReturnToStorage(ChildController* child) override {
        returned.push_back(child);
        if (child) child->GetGameObject().SetActive(false);
    }
    std::vector<ChildController*> returned;
};

// A factory over a real pool of one template, as the spawner's factories are.
class PoolStorage : public Services::Pooling::IFactoryStorage<ChildController> {
  public:
    explicit PoolStorage(const engine::ObjectTemplate& t) : pool(t, nullptr, 1) {}
    ChildController* Get(const CharacterSettings::Children& settings,
                         const std::vector<ChildValueTask>& tasks) {
        ChildController* child = pool.GetElement();
        if (child) child->Init(settings, *this, tasks);
        return child;
    }
    void ReturnToStorage(ChildController* child) override { pool.ReturnToPool(child); }
    Services::Pooling::Pool<ChildController> pool;
};

// A leader whose follow point is its own position plus `offset`.
class StubLeader : public engine::Component, public Gameplay::Characters::ILeader {
  public:
    engine::Transform& LeaderTransform() const override { return GetTransform(); }
    glm::vec3 GetFollowPosition(IChild& child) override {
        ++asked;
        return GetTransform().Position() + offset;
    }
    glm::vec3 offset{0.0f};
    int asked = 0;
};

// A slot whose interaction point is its own position; it records StartProcess.
class StubSlot : public engine::Component, public LevelEnvironment::Room::IChildrenInteractableSlot {
  public:
    glm::vec3 GetInteractionPosition(IChild& child) override { return GetTransform().Position(); }
    void StartProcess(IChild& child) override { started.push_back(&child); }
    std::vector<IChild*> started;
};

// A slot that performs the child's current task each frame (0.5 a second, as a bath does) once the child
// has sat down, until the task is full.
class PerformingSlot : public StubSlot {
  public:
    void StartProcess(IChild& child) override {
        StubSlot::StartProcess(child);
        _child = &child;
        child.TaskCompletedEvent().Subscribe(this, &PerformingSlot::OnTaskCompletedHandler);
    }
    bool done = false;

  protected:
    void OnFrame() override {
        if (_child && !done)
            _child->TaskPerform(_child->CurrentNeedVisitRoom(), *this, 0.5f * engine::Time::DeltaTime());
    }

  private:
    void OnTaskCompletedHandler(VisitRoomType) {
        _child->TaskCompletedEvent().Unsubscribe(this, &PerformingSlot::OnTaskCompletedHandler);
        done = true;
    }
    IChild* _child = nullptr;
};

// A leader that walks on the mesh; its follower keeps 1.5 m behind it.
class WalkingLeader : public StubLeader {
  public:
    glm::vec3 GetFollowPosition(IChild& child) override {
        return GetTransform().Position() - GetTransform().Forward() * 1.5f;
    }
};

// The shipped visiting order, shortened to what the tests need.
inline std::vector<ChildValueTask> Tasks(std::initializer_list<ChildValueTask> tasks) {
    return tasks;
}
inline const std::vector<ChildValueTask>& DefaultTasks() {
    static const std::vector<ChildValueTask> tasks{{VisitRoomType::BATHROOM, 5},
                                                   {VisitRoomType::PLAYGROUND, 5},
                                                   {VisitRoomType::DINING_ROOM, 3},
                                                   {VisitRoomType::BEDROOM, 5},
                                                   {VisitRoomType::EXIT, 1}};
    return tasks;
}

// The bubble's pictures now shown, by name ("" when the bubble is hidden; "Cloud" for no picture).
inline std::string Bubble(ChildController& c) {
    engine::GameObject* bubble = nullptr;
    for (engine::Transform* t : c.GetTransform().Children())
        if (t->GetGameObject().Name() == "Bubble") bubble = &t->GetGameObject();
    if (!bubble || !bubble->ActiveInHierarchy()) return "";
    std::string shown;
    for (engine::Transform* t : bubble->GetTransform().Children()) {
        auto* image = t->GetGameObject().GetComponent<engine::Image>();
        if (image && image->Enabled() && t->GetGameObject().Name() != "Cloud")
            shown += (shown.empty() ? "" : " ") + t->GetGameObject().Name();
    }
    return shown.empty() ? "Cloud" : shown;
}

class ChildWorld : public testing_support::ItemWorld {
  protected:
    ChildWorld() {
        auto& floor = Make("Floor");
        floor.AddComponent<engine::NavMeshFloor>().size = {40.0f, 0.2f, 40.0f};
        EXPECT_TRUE(engine::NavigationSystem::Get().Build());
    }

    // A child from a real template at `at`, handed out (Init) with the given emotion wait time and tasks.
    ChildController& Child(glm::vec3 at = {0, 0, 0}, float emotionWaitTime = 5.0f,
                           const std::vector<ChildValueTask>& tasks = DefaultTasks(),
                           const std::string& templateName = "ChildBoy") {
        engine::GameObject* o = engine::Instantiate(Template(templateName), at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(o, nullptr);
        auto* child = o->GetComponent<ChildController>();
        EXPECT_NE(child, nullptr) << templateName << " carries a ChildController";
        child->Init(Settings(emotionWaitTime), storage, tasks);
        return *child;
    }
    // The shipped walking record of children.
    static constexpr float CHILD_SPEED = 3.0f;
    static CharacterSettings::Children Settings(float emotionWaitTime) {
        return CharacterSettings::Children(
            emotionWaitTime,
            std::make_shared<const Services::Data::GameSettings::MovingSettings>(CHILD_SPEED, 360.0f));
    }
    StubLeader& Leader(glm::vec3 at) { return Make("Leader", at).AddComponent<StubLeader>(); }
    StubSlot& Slot(glm::vec3 at) { return Make("Slot", at).AddComponent<StubSlot>(); }

    static engine::NavMeshAgent& Agent(ChildController& c) { return *c.GetComponent<engine::NavMeshAgent>(); }
    static glm::vec3 Pos(ChildController& c) { return c.GetTransform().Position(); }

    RecordingStorage storage;
};

}  // namespace children_test
