// The character factories: characters handed out at the spawn point, initialised, and re-used from the
// pool after their trip.
#include "characters/parents/ParentFactory.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "characters/parents/ParentController.h"
#include "characters/parents/ParentWaitState.h"
#include "support/ItemWorld.h"

namespace {

using Gameplay::Characters::Children::ParentController;
using LevelEnvironment::CharacterFactory::ParentFactory;

class FactoryTest : public testing_support::ItemWorld {};

TEST_F(FactoryTest, AParentIsHandedOutAtTheSpawnPointAndReusedWithANewHome) {
    engine::Transform& root = Make("Spawner", {3, 0, 4}).GetTransform();
    root.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const glm::vec3 spawn(8, 0, 4);
    ParentFactory factory(Template("ParentMother"), {}, root, spawn);
    ASSERT_EQ(factory.GetPool().Size(), 2u);
    engine::Transform* container = factory.GetPool().Container();
    EXPECT_EQ(container->GetGameObject().Name(), "[Pool] - Gameplay::Characters::Children::ParentController");
    EXPECT_EQ(container->Parent(), &root);
    EXPECT_LT(glm::distance(container->Position(), spawn), 1e-4f);

    ParentController* first = factory.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_TRUE(first->IsIn<Gameplay::Characters::FSM::Parent::ParentWaitState>());
    EXPECT_EQ(first->GetTransform().Parent(), nullptr) << "out of the container";
    EXPECT_LT(glm::distance(first->GetTransform().Position(), spawn), 1e-4f);
    EXPECT_GT(glm::dot(first->GetTransform().Rotation(), root.Rotation()), 0.9999f);
    EXPECT_LT(glm::distance(first->HomePosition(), spawn), 1e-4f) << "home is the spawn point";

    // Back from its trip near home: inactive where it stands, then handed out again, home at the spawn
    // point again (not where the trip ended, or homes would creep towards the kindergarten).
    first->GetTransform().SetPosition({20, 0, 20});
    first->ReturnToStorage();
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->CurrentState(), nullptr);
    EXPECT_EQ(factory.GetPool().FreeCount(), 2u);
    ParentController* again = factory.Get();
    EXPECT_EQ(again, first) << "the pool's oldest free instance";
    EXPECT_LT(glm::distance(again->HomePosition(), spawn), 1e-4f);
    EXPECT_LT(glm::distance(again->GetTransform().Position(), spawn), 1e-4f);
    EXPECT_TRUE(again->IsIn<Gameplay::Characters::FSM::Parent::ParentWaitState>());

    // All in use: the pool grows by its start size.
    factory.Get();
    factory.Get();
    EXPECT_EQ(factory.GetPool().Size(), 4u);
}

}  // namespace
