// The character spawner: requests counted from Init on, one family per pass of its loop, spawn points
// along world x, one answer per parent, and a clear that stops it for good.
#include "characters/parents/CharacterSpawner.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "characters/children/ChildController.h"
#include "characters/parents/ParentTakingChildState.h"
#include "characters/parents/ParentWorld.h"

namespace {

using LevelEnvironment::CharacterFactory::CharacterSpawner;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::GameSettings::CharacterSettings;
using Services::Data::GameSettings::ChildValueTask;
using Services::Data::GameSettings::TemplateRef;

// Feeds requests to a spawner through the reception's event or by a direct call, then reads the
// outcome from its request count and its parent pool. MakeSpawner ties the spawner to the
// fixture's reception and area, and from Init on it listens to the event, so requests add up
// before SpawnRun starts the loop. After that, stepped frames work the count down.
class SpawnerTest : public testing_support::ParentWorld {
  protected:
    // Two child templates, one parent template; the spawner at (-10, 0, -20) turned a quarter round.
    CharacterSpawner& MakeSpawner() {
        engine::GameObject& go = Make("Spawner", {-10, 0, -20});
        // The turn makes the spawn point checks meaningful: along the spawner's own x axis the
        // second point would lie at (-10, 0, -25), not at (-5, 0, -20).
        go.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        auto& spawner = go.AddComponent<CharacterSpawner>();
        spawner.Init(
            CharacterSettings(
                {}, {TemplateRef{"ParentMother"}}, {TemplateRef{"ChildBoy"}, TemplateRef{"ChildGirl"}}, {},
                {ChildValueTask(VisitRoomType::BATHROOM, 5), ChildValueTask(VisitRoomType::EXIT, 1)}),
            reception, area);
        return spawner;
    }
    // Size minus free gives the parents in use, however many spare ones the pool holds. Index 0 is
    // enough because MakeSpawner passes one parent template.
    int ParentsOut(const CharacterSpawner& s) const {
        const auto& pool = s.ParentFactories()[0]->GetPool();
        return static_cast<int>(pool.Size() - pool.FreeCount());
    }
};

TEST_F(SpawnerTest, RequestsBeforeTheRunAreServedOneFamilyPerPass) {
    CharacterSpawner& spawner = MakeSpawner();
    ASSERT_EQ(spawner.ChildrenFactories().size(), 2u);
    ASSERT_EQ(spawner.ParentFactories().size(), 1u);
    // Spawn points along world x whatever the spawner's rotation; factory i of each kind shares point i.
    EXPECT_LT(glm::distance(spawner.ChildrenFactories()[0]->SpawnPosition(), glm::vec3(-10, 0, -20)), 1e-4f);
    EXPECT_LT(glm::distance(spawner.ChildrenFactories()[1]->SpawnPosition(), glm::vec3(-5, 0, -20)), 1e-4f);
    EXPECT_LT(glm::distance(spawner.ParentFactories()[0]->SpawnPosition(), glm::vec3(-10, 0, -20)), 1e-4f);

    reception->FreeSpaceInReceptionEvent.Raise(5);
    Frame();
    EXPECT_EQ(spawner.SpawnCount(), 5) << "counted before the loop runs";
    EXPECT_EQ(ParentsOut(spawner), 0);

    spawner.SpawnRun();
    EXPECT_EQ(spawner.SpawnCount(), 4) << "the first pass runs inside SpawnRun";
    // One request goes per frame: 3, 2, 1, 0 after the pass that SpawnRun made itself.
    for (int expected = 3; expected >= 0; --expected) {
        Frame();
        EXPECT_EQ(spawner.SpawnCount(), expected);
    }
    // With the count at 0, a further frame must not send a sixth family.
    Frame();
    EXPECT_EQ(ParentsOut(spawner), 5);
    const auto& pool = spawner.ParentFactories()[0]->GetPool();
    for (const auto& e : pool.Elements()) {
        if (e.Used) {
            EXPECT_TRUE(e.RealGO->IsIn<Gameplay::Characters::FSM::Parent::ParentTakingChildState>());
        }
    }

    // Every parent is answered once: the spawner stops listening to it as it answers.
    ParentController* parent = pool.Elements()[0].RealGO;
    ASSERT_EQ(parent->TookChildCompletedEvent().SubscriberCount(), 1u);
    // Raises the completion by hand instead of waiting for the walk; the answer arrives within
    // this call, as no frame is stepped before the checks.
    parent->TookChildCompleted();
    EXPECT_EQ(parent->ReturnedArea(), area);
    EXPECT_FLOAT_EQ(parent->ReturnForChildDelay(), 2.0f);
    EXPECT_EQ(parent->TookChildCompletedEvent().SubscriberCount(), 0u);
}

TEST_F(SpawnerTest, AClearedSpawnerNeitherCountsNorSends) {
    CharacterSpawner& spawner = MakeSpawner();
    spawner.Clear();
    EXPECT_FALSE(reception->FreeSpaceInReceptionEvent.HasSubscribers());
    reception->FreeSpaceInReceptionEvent.Raise(3);
    EXPECT_EQ(spawner.SpawnCount(), 0);

    CharacterSpawner& running = MakeSpawner();
    running.SpawnRun();
    running.Clear();
    // Clear has dropped the event subscription, so the request is made directly. It is still
    // counted, but nothing takes it off: a live loop would have served both within the 30 frames
    // that follow.
    running.StartSpawnProcess(2);
    Run(0.5);
    EXPECT_EQ(running.SpawnCount(), 2) << "the loop has ended";
    EXPECT_EQ(ParentsOut(running), 0);
}

TEST_F(SpawnerTest, ChildrenAreReusedFromTheirPoolFreshlyInitialised) {
    CharacterSpawner& spawner = MakeSpawner();
    auto& factory = *spawner.ChildrenFactories()[0];
    auto* child = factory.Get();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), nullptr);
    EXPECT_LT(glm::distance(child->GetTransform().Position(), factory.SpawnPosition()), 1e-4f);
    EXPECT_EQ(child->Status(), Gameplay::Characters::Children::ChildStatus::WAIT);
    EXPECT_EQ(child->CurrentNeedVisitRoom(), VisitRoomType::BATHROOM);
    // Finish the child's loop and move it away first, so that the checks after the second Get can
    // tell a fresh initialisation from state left over.
    child->ChildOnExit();
    child->GetTransform().SetPosition({5, 0, 5});
    child->ReturnToStorage();
    EXPECT_FALSE(child->GetGameObject().ActiveSelf());
    auto* again = factory.Get();
    // The same pointer shows that the returned child was handed out again rather than a new one
    // made.
    EXPECT_EQ(again, child);
    EXPECT_FALSE(again->IsChildCompletedLoop());
    EXPECT_LT(glm::distance(again->GetTransform().Position(), factory.SpawnPosition()), 1e-4f);
}

}  // namespace
