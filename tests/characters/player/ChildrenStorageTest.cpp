// The carried-children stack: slots along the origin's up axis shifted along its x axis, the straight
// Euler turn onto the side, hand-over to rooms in pick-up order leaving gaps until the next Add, and
// set-down at the player's root height.
#include "characters/player/ChildrenStorage.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "characters/player/HandsWorld.h"
#include "engine/MathUtil.h"

namespace {

using namespace hands_test;
using Gameplay::Characters::Player::ChildrenStorage;
using testing_support::FakeChild;

constexpr float STEP_HEIGHT = 0.6f;  // between two slots, the origin's local units

class ChildrenStorageTest : public testing_support::ItemWorld {
  protected:
    ChildrenStorageTest() {
        // A raised, turned player with a turned stack origin on its back, so that local and world differ.
        root.GetTransform().SetPositionAndRotation({3.0f, 0.5f, -2.0f},
                                                   glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
        origin.GetTransform().SetParent(&root.GetTransform(), false);
        origin.GetTransform().SetLocalPosition({0.0f, 1.4f, -0.2f});
        origin.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    }
    FakeChild& NewChild(VisitRoomType need, const glm::vec3& at) {
        auto& c = Make("child", at).AddComponent<FakeChild>();
        c.needRoom = need;
        return c;
    }
    // Where slot `index` puts a child, in world space.
    glm::vec3 Slot(int index) const {
        return origin.GetTransform().TransformPoint({1.3f, STEP_HEIGHT * static_cast<float>(index), 0.0f});
    }
    static glm::vec3 At(const FakeChild& c) { return c.GetTransform().Position(); }

    engine::GameObject& root = Make("player");
    engine::GameObject& origin = Make("stack origin");
    ChildrenStorage storage{root.GetTransform(), origin.GetTransform(), STEP_HEIGHT};
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_LT(glm::distance(a, b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                          << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(ChildrenStorageTest, ChildrenGlideToShiftedSlotsAndTurnStraightOntoTheirSide) {
    FakeChild& first = NewChild(VisitRoomType::BATHROOM, {-4.0f, 0.0f, 5.0f});
    FakeChild& second = NewChild(VisitRoomType::BATHROOM, {6.0f, 0.0f, 1.0f});
    storage.Add(first);
    storage.Add(second);
    EXPECT_EQ(first.calls, std::vector<std::string>{"TakingInHands"});
    EXPECT_EQ(first.GetTransform().Parent(), &origin.GetTransform());
    ExpectNear(At(first), {-4.0f, 0.0f, 5.0f}, "parented where it stood");

    // Kept upright in the world, the child starts at (0, 240, 0) in the turned origin's space. Mid-turn
    // its Euler angles lie on the straight line from there to (-90, 0, 90), not on the shortest turn.
    const glm::vec3 start = first.GetTransform().LocalEulerAngles();
    ASSERT_NEAR(start.y, 240.0f, 0.01f);
    Seconds(0.15);
    const glm::vec3 mid = first.GetTransform().LocalEulerAngles();
    const float p = mid.z / 90.0f;  // progress
    EXPECT_GT(p, 0.2f);
    EXPECT_LT(p, 0.8f);
    EXPECT_NEAR(mid.x, 360.0f - 90.0f * p, 0.5f);
    EXPECT_NEAR(mid.y, start.y * (1.0f - p), 0.5f);

    Seconds(0.2);
    ExpectNear(At(first), Slot(0), "index 0: the origin shifted 1.3 along its x axis");
    ExpectNear(At(second), Slot(1), "index 1: one step up the origin's up axis");
    EXPECT_GT(std::abs(glm::dot(first.GetTransform().LocalRotation(),
                                engine::math::FromEuler({-90.0f, 0.0f, 90.0f}))),
              0.9999f)
        << "lying on its side";
    EXPECT_EQ(storage.ChildrenCount(), 2);
    storage.Add(first);
    EXPECT_EQ(storage.ChildrenCount(), 2) << "a carried child is not added twice";
}

TEST_F(ChildrenStorageTest, ARoomTakesItsChildrenInPickUpOrderAndGapsCloseAtTheNextAdd) {
    FakeChild* children[] = {
        &NewChild(VisitRoomType::BATHROOM, {1, 0, 1}), &NewChild(VisitRoomType::BEDROOM, {2, 0, 1}),
        &NewChild(VisitRoomType::BATHROOM, {3, 0, 1}), &NewChild(VisitRoomType::BEDROOM, {4, 0, 1})};
    for (FakeChild* c : children) storage.Add(*c);
    Seconds(0.35);
    std::vector<IChild*> taken;
    storage.OnTakeChildEvent.Subscribe(this, [&taken](IChild& c) { taken.push_back(&c); });

    FakeRoom& playground = Make("playground").AddComponent<FakeRoom>();
    playground.type = VisitRoomType::PLAYGROUND;
    storage.TryPutChildInRoom(playground);
    EXPECT_TRUE(playground.added.empty());
    EXPECT_TRUE(taken.empty()) << "a room no carried child needs changes nothing";
    EXPECT_EQ(storage.ChildrenCount(), 4);

    FakeRoom& bathroom = Make("bathroom").AddComponent<FakeRoom>();
    bathroom.type = VisitRoomType::BATHROOM;
    const glm::vec3 leaving = At(*children[2]);
    storage.TryPutChildInRoom(bathroom);
    EXPECT_EQ(bathroom.added, (std::vector<IChild*>{children[0], children[2]}));
    EXPECT_EQ(taken, (std::vector<IChild*>{children[0], children[2]}));
    EXPECT_EQ(storage.Children(), (std::vector<IChild*>{children[1], children[3]}));
    // Set down where it was, on the player's root height, and upright again.
    EXPECT_EQ(children[2]->GetTransform().Parent(), nullptr);
    ExpectNear(At(*children[2]), {leaving.x, 0.5f, leaving.z}, "set down");
    Seconds(0.35);
    ExpectNear(At(*children[1]), Slot(1), "the others keep their slots");
    ExpectNear(At(*children[3]), Slot(3), "gaps and all");
    EXPECT_GT(std::abs(glm::dot(children[2]->GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 0.9999f)
        << "upright";

    FakeChild& next = NewChild(VisitRoomType::EXIT, {0, 0, 0});
    storage.Add(next);
    Seconds(0.35);
    ExpectNear(At(*children[1]), Slot(0), "the next Add closes the gaps");
    ExpectNear(At(*children[3]), Slot(1), "");
    ExpectNear(At(next), Slot(2), "");
    storage.OnTakeChildEvent.Unsubscribe(this);
}

TEST_F(ChildrenStorageTest, AChildHandedOverMidGlideStaysWhereItWasSetDown) {
    FakeChild& child = NewChild(VisitRoomType::BEDROOM, {8.0f, 0.0f, 8.0f});
    storage.Add(child);
    Seconds(0.1);
    FakeRoom& bedroom = Make("bedroom").AddComponent<FakeRoom>();
    bedroom.type = VisitRoomType::BEDROOM;
    const glm::vec3 at = At(child);
    storage.TryPutChildInRoom(bedroom);
    Seconds(0.5);
    ExpectNear(At(child), {at.x, 0.5f, at.z}, "not pulled on by the stack it left");
}

}  // namespace
