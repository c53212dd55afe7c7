// Lines laid over a small built floor: rows end at walls and snake back, a grid's rows stop at a wall,
// the places beyond the rows keep to the floor, and a full floor leaves the rest at the last place.
#include "lobby/FloorLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/NavMesh.h"

namespace {

using LevelEnvironment::FloorLine;

// A 12 x 6 m floor (x in [-6, 6], z in [-3, 3]) with a wall across it at x = 2 but for a 2 m doorway at
// its south end (z in [-3, -1]): the east part lies behind the wall for everything north of the doorway.
engine::NavMeshSource WalledFloor() {
    engine::NavMeshSource src;
    src.floors = {engine::MakeNavBox({0, -0.05f, 0}, {6, 0.05f, 3})};
    src.obstacles = {engine::MakeNavBox({2, 1.5f, 1.0f}, {0.1f, 1.5f, 2.0f})};
    return src;
}

std::unique_ptr<engine::NavMesh> Build(const engine::NavMeshSource& src) {
    engine::NavMeshBuildResult r = engine::NavMesh::Build(src);
    EXPECT_TRUE(r) << r.ErrorText();
    return r ? std::move(r.Value()) : nullptr;
}

bool OnFloor(const engine::NavMesh& mesh, glm::vec3 at) {
    const auto near = mesh.FindNearest(at);
    return near && std::hypot(near->position.x - at.x, near->position.z - at.z) < 0.2f;
}

TEST(FloorLineTest, RowsEndAtWallsAndEveryPlaceStandsOnTheFloorOnOneSideOfTheWall) {
    auto mesh = Build(WalledFloor());
    ASSERT_TRUE(mesh);
    struct Case {
        const char* name;
        FloorLine::Shape shape;
        int rowLength;  // expected places of the first row
        float maxStep;  // metres between two places in a row of the same row and the next (0: no check)
    };
    FloorLine::Shape line;  // a snaking line from the west end, rows along +x, stacked towards -z
    line.origin = {-5.0f, 0.0f, 2.0f};
    line.along = {1, 0, 0};
    line.across = {0, 0, -1};
    line.spacing = 1.0f;
    line.snake = true;
    FloorLine::Shape grid = line;  // a grid of four a row, rows stacked towards -z
    grid.rowLength = 4;
    grid.snake = false;
    for (const Case& c : {Case{"line", line, 7, 1.01f}, Case{"grid", grid, 4, 0.0f}}) {
        SCOPED_TRACE(c.name);
        FloorLine floorLine;
        floorLine.Reset(c.shape, mesh.get());
        const int count = 48;  // more than the west part holds (7 x 5 places), less than the floor
        std::vector<glm::vec3> places;
        for (int i = 0; i < count; ++i) places.push_back(floorLine.Place(i));
        // The first row runs to the wall (x = 2 less the agent's clearance) or holds the grid's four.
        int firstRow = 1;
        while (firstRow < count && std::abs(places[firstRow].z - 2.0f) < 1e-3f) ++firstRow;
        EXPECT_EQ(firstRow, c.rowLength);
        for (int i = 1; i < count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(OnFloor(*mesh, places[i])) << places[i].x << ", " << places[i].z;
            EXPECT_EQ(mesh->FindPath(places[0], places[i]), engine::NavPathStatus::Complete);
            for (int j = 0; j < i; ++j) EXPECT_GT(glm::distance(places[i], places[j]), 0.5f) << j;
            if (c.maxStep > 0.0f && i < 5 * c.rowLength)
                EXPECT_LE(glm::distance(places[i], places[i - 1]), c.maxStep) << "the line snakes on";
        }
        // The rows fill the west part; the rest of the line finds floor beyond the doorway.
        int east = 0;
        for (const glm::vec3& p : places) east += p.x > 2.0f ? 1 : 0;
        EXPECT_GT(east, 0);
    }
}

TEST(FloorLineTest, AFullFloorLeavesTheRestAtTheLastPlaceAndNoMeshGivesThePlainLattice) {
    engine::NavMeshSource small;
    small.floors = {engine::MakeNavBox({0, -0.05f, 0}, {1.5f, 0.05f, 1.5f})};  // room for 3 x 3
    auto mesh = Build(small);
    ASSERT_TRUE(mesh);
    FloorLine::Shape shape;
    shape.origin = {-1.0f, 0.0f, 1.0f};
    shape.spacing = 1.0f;
    shape.snake = true;
    FloorLine full;
    full.Reset(shape, mesh.get());
    const glm::vec3 ninth = full.Place(8);
    for (int i = 9; i < 14; ++i) EXPECT_EQ(full.Place(i), ninth) << i;
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(OnFloor(*mesh, full.Place(i))) << i;

    FloorLine plain;
    plain.Reset(shape, nullptr);  // a straight line
    EXPECT_EQ(plain.Place(5), shape.origin + glm::vec3(5.0f, 0.0f, 0.0f));
    shape.rowLength = 3;  // rows of three, snaking
    plain.Reset(shape, nullptr);
    EXPECT_EQ(plain.Place(-2), shape.origin);
    EXPECT_EQ(plain.Place(3), shape.origin + glm::vec3(2.0f, 0.0f, -1.0f));
    EXPECT_EQ(plain.Place(5), shape.origin + glm::vec3(0.0f, 0.0f, -1.0f));
    shape.snake = false;
    plain.Reset(shape, nullptr);
    EXPECT_EQ(plain.Place(3), shape.origin + glm::vec3(0.0f, 0.0f, -1.0f));
}

}  // namespace
