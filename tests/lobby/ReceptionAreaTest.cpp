// The reception's requests over time and the gathering point's places.
#include "lobby/ChildrenReceptionArea.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ObjectTemplate.h"

#include "lobby/GatheringPoint.h"
#include "support/FakeChild.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::GatheringPoint;
using LevelEnvironment::Room::Lobby::ChildrenReceptionArea;
using Services::Data::GameSettings::ReceptionAreaSettings;
using testing_support::FakeChild;

class ReceptionAreaTest : public testing_support::ItemWorld {
  protected:
    // A gathering point at (2, 0, 5) facing +z, so its lines run along +x and stack towards -z.
    GatheringPoint& MakePoint() {
        engine::GameObject& o = Make("Gathering", {2.0f, 0.0f, 5.0f});
        return o.AddComponent<GatheringPoint>();
    }
    FakeChild& MakeChild() { return Make("Child").AddComponent<FakeChild>(); }

    // The reception as a level holds it: its gathering point a child object, linked by id.
    ChildrenReceptionArea& MakeReception(bool singleSpawn) {
        nlohmann::json root = {
            {"name", "Reception"},
            {"components",
             {{{"type", "ChildrenReceptionArea"},
               {"fields", {{"_gatheringPoint", "point"}, {"_isSingleSpawn", singleSpawn}}}}}},
            {"children",
             {{{"name", "Gathering"},
               {"id", "point"},
               {"position", {2, 0, 5}},
               {"components", {{{"type", "GatheringPoint"}}}}}}}};
        auto t = engine::ObjectTemplate::FromJson("Reception", root);
        EXPECT_TRUE(t) << (t ? "" : t.Error().ToString());
        engine::GameObject* o = engine::Instantiate(t.Value());
        auto* area = o->GetComponent<ChildrenReceptionArea>();
        point = area->GetGatheringPoint();
        area->FreeSpaceInReceptionEvent.Subscribe(this, [this](int n) { requests.push_back({Tick(), n}); });
        return *area;
    }

    struct Request {
        engine::Ticks time;  // the frame it came on
        int count;
    };
    GatheringPoint* point = nullptr;
    std::vector<Request> requests;
};

TEST_F(ReceptionAreaTest, StartUpBurstThenOneRequestPerCheck) {
    ChildrenReceptionArea& area = MakeReception(false);
    area.Init(ReceptionAreaSettings(5, 2, 10.0f));
    Seconds(3.0);
    ASSERT_EQ(requests.size(), 5u);
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].time, 30 * engine::Ticks(i + 1))
            << "request " << i << ": every 0.5 s, on its frame";
        EXPECT_EQ(requests[i].count, 1);
    }
    EXPECT_EQ(area.TotalCount(), 5);

    // Nothing more while the requested children are on their way.
    Seconds(20.0);
    EXPECT_EQ(requests.size(), 5u);

    // All five delivered, then the player takes two at once: the checks ask for one child each.
    std::vector<FakeChild*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(&MakeChild());
        area.AddChild(*kids.back());
    }
    EXPECT_EQ(area.RequestCount(), 0);
    EXPECT_EQ(point->ChildCount(), 5);
    kids[0]->BeTaken();
    kids[1]->BeTaken();
    EXPECT_EQ(area.TotalCount(), 3);
    Seconds(10.0);
    ASSERT_EQ(requests.size(), 6u);
    // The checks run every 10 s from the last start-up request (frame 150): 750, 1350 found no room.
    EXPECT_EQ(requests[5].time, 150 + 3 * 600);
    Seconds(10.0);
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[6].time, 150 + 4 * 600);
    Seconds(10.0);
    EXPECT_EQ(requests.size(), 7u);
    EXPECT_EQ(point->TakenChildCount(), 2);

    // Cleared: no check runs any more.
    kids[2]->BeTaken();
    area.Clear();
    Seconds(30.0);
    EXPECT_EQ(requests.size(), 7u);
}

TEST_F(ReceptionAreaTest, SingleSpawnAsksForAllAtInitAndNeverAgain) {
    ChildrenReceptionArea& area = MakeReception(true);
    area.Init(ReceptionAreaSettings(4, 2, 10.0f));
    ASSERT_EQ(requests.size(), 1u) << "raised inside Init";
    EXPECT_EQ(requests[0].count, 4);
    EXPECT_EQ(area.RequestCount(), 0);
    // A delivered child that was never counted leaves the count at 0.
    area.AddChild(MakeChild());
    EXPECT_EQ(area.RequestCount(), 0);
    EXPECT_EQ(area.TotalCount(), 1);
    Seconds(30.0);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ReceptionAreaTest, GatheringPlacesFollowTheCountAtArrival) {
    GatheringPoint& p = MakePoint();
    p.Init();
    std::vector<FakeChild*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(&MakeChild());
        p.AddCharacter(*kids.back());
    }
    const glm::vec3 origin(2.0f, 0.0f, 5.0f);
    const glm::vec3 expected[] = {origin, origin + glm::vec3(1, 0, 0), origin + glm::vec3(2, 0, 0),
                                  origin + glm::vec3(3, 0, 0), origin + glm::vec3(0, 0, -1)};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(kids[i]->destinations.size(), 1u);
        EXPECT_LT(glm::distance(kids[i]->destinations[0], expected[i]), 1e-4f) << "child " << i;
    }

    // The second child leaves; the next arrival gets place 4 again (taken), arrival order is kept.
    kids[1]->BeTaken();
    EXPECT_EQ(p.ChildCount(), 4);
    FakeChild& late = MakeChild();
    p.AddCharacter(late);
    EXPECT_LT(glm::distance(late.destinations[0], expected[4]), 1e-4f);
    // A child taken away is no longer listened to.
    kids[1]->BeTaken();
    EXPECT_EQ(p.TakenChildCount(), 1);

    EXPECT_EQ(p.GetFirstChild(), kids[0]);
    EXPECT_EQ(p.GetFirstChild(), kids[2]);
    EXPECT_EQ(p.TakenChildCount(), 3);
    EXPECT_EQ(p.Children().back(), &late);

    // Initialised again (a new level run): the point starts empty and the old children are not heard.
    p.Init();
    EXPECT_EQ(p.ChildCount(), 0);
    late.BeTaken();
    EXPECT_EQ(p.TakenChildCount(), 3);
}

}  // namespace
