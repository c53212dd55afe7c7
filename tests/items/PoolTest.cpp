// The object pool: batches, reuse order, shrinking, and what a failed pool does.
#include "items/Pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::GameItems::Money::MoneyFactory;
using LevelEnvironment::GameItems::Money::MoneyItem;
using Services::Pooling::Pool;
using Services::Pooling::PoolShrink;

class PoolTest : public testing_support::ItemWorld {
  protected:
    // Parent for the instances of the pools built directly in these tests.
    engine::GameObject& container = Make("container");
};

TEST_F(PoolTest, ExhaustedPoolGrowsByTheStartSizeAndHandsOutTheFirstNewInstance) {
    Pool<MoneyItem> pool(Template("Coin"), &container.GetTransform(), 10);
    ASSERT_EQ(pool.Size(), 10u);
    // New instances wait inactive under the container until they are handed out.
    for (const auto& e : pool.Elements()) {
        EXPECT_FALSE(e.RealGO->GetGameObject().ActiveSelf());
        EXPECT_EQ(e.RealGO->GetTransform().Parent(), &container.GetTransform());
    }
    std::vector<MoneyItem*> out;
    for (int i = 0; i < 10; ++i) out.push_back(pool.GetElement());
    // All ten are out, so this request makes the pool grow by another ten. The caller gets element
    // 10, the first of the new batch, and elements 11 to 19 stay inactive.
    MoneyItem* eleventh = pool.GetElement();
    ASSERT_EQ(pool.Size(), 20u);
    EXPECT_EQ(eleventh, pool.Elements()[10].RealGO);
    EXPECT_TRUE(eleventh->GetGameObject().ActiveSelf());
    for (size_t i = 11; i < 20; ++i) EXPECT_FALSE(pool.Elements()[i].RealGO->GetGameObject().ActiveSelf());
}

// The start size is also the growth step. With zero or less kept as it was, an exhausted pool
// could not grow; raised to 1, it holds one instance and the second request makes it two.
TEST_F(PoolTest, StartSizeBelowOneIsOne) {
    for (int size : {0, -3}) {
        Pool<MoneyItem> pool(Template("Coin"), &container.GetTransform(), size);
        EXPECT_EQ(pool.Size(), 1u);
        pool.GetElement();
        pool.GetElement();
        EXPECT_EQ(pool.Size(), 2u) << "start size " << size;
    }
}

TEST_F(PoolTest, FreeInstancesAreReusedOldestFirstNotInReturnOrder) {
    Pool<MoneyItem> pool(Template("Coin"), &container.GetTransform(), 4);
    MoneyItem* a = pool.GetElement();
    pool.GetElement();
    MoneyItem* c = pool.GetElement();
    // Elements 0 and 2 come back in reverse order while 1 stays out and 3 was never used. The pool
    // hands out the first free element of its list, so 0 comes first, then 2, ahead of 3.
    pool.ReturnToPool(c);
    pool.ReturnToPool(a);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.GetElement(), a);
    EXPECT_EQ(pool.GetElement(), c);
}

TEST_F(PoolTest, AReusedInstanceIsANewLifeToHandlesButKeepsItsInstanceId) {
    Pool<MoneyItem> pool(Template("Coin"), &container.GetTransform(), 2);
    MoneyItem* coin = pool.GetElement();
    // Handles are taken to both the component and its object, since a new hand-out has to end
    // both.
    const engine::WeakRef<MoneyItem> firstLife(coin);
    const engine::Handle objectFirstLife = coin->GetGameObject().GetHandle();
    const int id = coin->GetGameObject().InstanceId();
    pool.ReturnToPool(coin);
    EXPECT_TRUE(firstLife.IsAlive()) << "back in the pool it is still the same life";
    // The handles expire here, at the next hand-out, and not when the coin was returned. Code that
    // kept a handle across a return can therefore still reach the idle instance until someone else
    // gets it.
    ASSERT_EQ(pool.GetElement(), coin);
    EXPECT_FALSE(firstLife.IsAlive()) << "a handle from the earlier hand-out reads as gone";
    EXPECT_FALSE(objectFirstLife.IsAlive());
    EXPECT_EQ(engine::WeakRef<MoneyItem>(coin).Get(), coin) << "a handle taken now reaches it";
    EXPECT_EQ(coin->GetGameObject().InstanceId(), id);
    // The pool's own reference has to be renewed with each hand-out, or it would lose the instance
    // along with everyone else. The return below depends on it.
    EXPECT_EQ(pool.Elements()[0].Ref.Get(), coin) << "the pool still knows its instance";
    pool.ReturnToPool(coin);
    EXPECT_EQ(pool.FreeCount(), 2u);
}

TEST_F(PoolTest, GrownPoolShrinksOneStepOnlyWhenMoreThanAStepIsFree) {
    Pool<MoneyItem> pool(Template("Coin"), &container.GetTransform(), 10);
    std::vector<MoneyItem*> out;
    for (int i = 0; i < 20; ++i) out.push_back(pool.GetElement());
    ASSERT_EQ(pool.Size(), 20u);
    // Weak references, because some of these coins are about to be destroyed and the plain
    // pointers in out could then no longer be followed.
    std::vector<engine::WeakRef<MoneyItem>> refs(out.begin(), out.end());

    // Return the second half, then element 0: 11 free, the earliest ten of them in list order are 0
    // and 10..18; element 19 survives with the first half.
    for (int i = 10; i < 20; ++i) pool.ReturnToPool(out[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.Size(), 20u) << "exactly a step free destroys nothing";
    // A frame is stepped before looking at the references, so that a destruction requested during
    // the returns has taken effect.
    E().StepFrame();
    for (const auto& r : refs) EXPECT_TRUE(r.IsAlive());

    // The eleventh free instance exceeds the step of 10, so ten are destroyed: 20 - 10 = 10
    // remain, and 11 - 10 = 1 of them is free.
    pool.ReturnToPool(out[0]);
    EXPECT_EQ(pool.Size(), 10u);
    EXPECT_EQ(pool.FreeCount(), 1u);
    E().StepFrame();
    EXPECT_FALSE(refs[0].IsAlive());
    for (int i = 10; i < 19; ++i) EXPECT_FALSE(refs[static_cast<size_t>(i)].IsAlive()) << i;
    EXPECT_TRUE(refs[19].IsAlive());
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(refs[static_cast<size_t>(i)].IsAlive()) << i;
    // Removal keeps the order of the rest: the list is now 1 to 9 followed by 19.
    EXPECT_EQ(pool.Elements().back().RealGO, out[19]);

    // Back at the start size, it never shrinks below it.
    for (int i = 1; i < 10; ++i) pool.ReturnToPool(out[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.Size(), 10u);
}

TEST_F(PoolTest, APoolThatNeverShrinksKeepsWhatItGrewAndBuildsNothingForTheNextWave) {
    Pool<MoneyItem> pool(Template("Coin"), &container.GetTransform(), 5, PoolShrink::Never);
    std::vector<MoneyItem*> wave;
    // Twelve requests with a step of 5 grow the pool twice, from 5 to 10 to 15, which leaves three
    // instances unused.
    for (int i = 0; i < 12; ++i) wave.push_back(pool.GetElement());
    ASSERT_EQ(pool.Size(), 15u);
    for (MoneyItem* m : wave) pool.ReturnToPool(m);
    EXPECT_EQ(pool.Size(), 15u) << "every instance kept";
    // Counts the objects of the whole engine, so an instance created anywhere during the next wave
    // would be noticed.
    const size_t objects = E().ObjectCount();
    std::vector<MoneyItem*> next;
    for (int i = 0; i < 15; ++i) next.push_back(pool.GetElement());
    EXPECT_EQ(E().ObjectCount(), objects) << "the next wave as large takes only kept instances";
    EXPECT_EQ(pool.Size(), 15u);
}

TEST_F(PoolTest, ReturningTwiceOrAForeignObjectChangesNothingElse) {
    Pool<MoneyItem> pool(Template("Coin"), &container.GetTransform(), 2);
    Pool<MoneyItem> other(Template("Coin"), &container.GetTransform(), 1);
    MoneyItem* coin = pool.GetElement();
    engine::LogCapture log;
    pool.ReturnToPool(coin);
    // The coin is still an element of the pool, just already free, so the second return is ignored
    // without a warning.
    pool.ReturnToPool(coin);
    EXPECT_EQ(pool.FreeCount(), 2u);
    EXPECT_EQ(log.Count("Object is not element of pool."), 0u);

    MoneyItem* stranger = other.GetElement();
    pool.ReturnToPool(stranger);
    // Null is treated like a foreign object: it is refused with the same warning, which makes two
    // in all.
    pool.ReturnToPool(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Object is not element of pool."), 2u);
    // A refused object is not switched off; it is still in use as far as its own pool is
    // concerned.
    EXPECT_TRUE(stranger->GetGameObject().ActiveSelf());
}

TEST_F(PoolTest, FailedCreationLogsItsReasonAndThePoolGivesNothing) {
    auto empty = engine::ObjectTemplate::FromJson("Empty", {{"name", "Empty"}});
    ASSERT_TRUE(empty) << empty.Error().ToString();
    // Two ways to fail: a template that holds nothing, and a valid one whose object lacks the
    // component the pool is made for.
    struct Case {
        engine::ObjectTemplate objectTemplate;
        const char* error;
    } cases[] = {
        {engine::ObjectTemplate{}, "Template is NULL"},
        {empty.Value(), "Template must contain LevelEnvironment::GameItems::Money::MoneyItem component."},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const size_t objects = E().ObjectCount();
        Pool<MoneyItem> pool(c.objectTemplate, &container.GetTransform(), 3);
        // Lets a frame pass first, so an instance that was made and then discarded is gone before
        // the objects are counted.
        E().StepFrame();
        // Logged once although three instances were asked for: the failure belongs to the pool,
        // not to each instance.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1u) << c.error;
        EXPECT_EQ(E().ObjectCount(), objects) << "a failed pool leaves no instance behind";
        EXPECT_FALSE(pool.IsCreated());
        // A failed pool stays usable in the sense that calls return: a request logs an error and
        // gives null, so callers have to check the result.
        EXPECT_EQ(pool.GetElement(), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "no element to give"), 1u);
        pool.ReturnToPool(nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Object is not element of pool."), 1u);
    }
}

TEST_F(PoolTest, FactoryContainerIsNamedAfterTheFullTypeNameUnderItsRoot) {
    // The root is placed away from the origin so that the local position checked below differs
    // from the world position: the container has to sit exactly on its root.
    engine::GameObject& root = Make("process", {5.0f, 0.0f, 2.0f});
    MoneyFactory factory(Template("Coin"), root.GetTransform());
    engine::Transform* box = factory.GetPool().Container();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetGameObject().Name(), "[Pool] - LevelEnvironment::GameItems::Money::MoneyItem");
    EXPECT_EQ(box->Parent(), &root.GetTransform());
    EXPECT_EQ(box->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(factory.GetPool().Size(), 10u);
}

}  // namespace
