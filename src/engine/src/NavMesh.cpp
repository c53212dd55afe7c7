// Build pipeline: boxes -> triangles -> voxel heightfield -> compact heightfield (eroded by the agent
// radius) -> watershed regions -> contours -> polygons (+ height detail) -> one Detour tile.
#include "engine/NavMesh.h"

#include "engine/ComponentRegistry.h"

#include "engine/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Build writes this bit on walkable polygons and the NavMesh constructor puts it in the query
// filter. Both must use the same bit, since Detour's filter passes a polygon only if it has one of
// the included flags.
constexpr unsigned short POLY_FLAG_WALK = 0x01;
constexpr unsigned char POLY_AREA_GROUND = 0;
constexpr int MAX_VERTS_PER_POLY = 6;
// Room for the polygon corridor in FindPath and for the visited list in Raycast. A longer corridor
// is cut off here, so its last polygon is not the goal's and FindPath reports Partial.
constexpr int MAX_PATH_POLYS = 512;
// Size of the node pool of Detour's path search. A search that runs out of nodes returns the best
// corridor found so far, marked as partial.
constexpr int MAX_QUERY_NODES = 4096;
// Upper limit for columns on the ground plane, 16777216 in all: a grid of 4096 x 4096 still
// passes, which at a cellSize of 0.1 is about 410 m a side.
constexpr long long MAX_GRID_CELLS = 16LL * 1024 * 1024;
// Rounding slack when converting metres to voxels: 0.3 / 0.1 is 2.9999998 in floats.
constexpr float VOXEL_EPSILON = 1e-3f;

// Keeps Recast's log, which is the only place it says why a step failed.
class BuildContext : public rcContext {
  public:
    BuildContext() : rcContext(true) {}
    std::string Joined() const {
        std::string all;
        for (const std::string& line : _lines) {
            if (!all.empty()) all += "; ";
            all += line;
        }
        return all;
    }

  protected:
    void doResetLog() override { _lines.clear(); }
    // The category is dropped, so progress lines and warnings are kept along with errors. A
    // negative length is raised to 0 because the cast to size_t would turn it into a huge one.
    void doLog(const rcLogCategory, const char* msg, const int len) override {
        _lines.emplace_back(msg, static_cast<size_t>(std::max(0, len)));
    }

  private:
    std::vector<std::string> _lines;
};

// Failing steps after the settings check end here, so a failure is logged once with the step's
// name and returned as a LoadError. Steps that ran Recast pass ctx, which appends its log in
// brackets; input and Detour failures have nothing to add.
NavMeshBuildResult Fail(std::string step, std::string message, const BuildContext* ctx = nullptr) {
    if (ctx) {
        std::string logged = ctx->Joined();
        if (!logged.empty()) message += " (" + logged + ")";
    }
    log::Error("Navigation mesh build failed at {}: {}", step, message);
    return LoadError{"", "", step + ": " + message};
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns an empty string for a usable box, otherwise the end of a sentence that Build starts with
// "floor 2" or "obstacle 0".
std::string CheckBox(const NavBox& box, bool floor) {
    // This test has to come first: a NaN makes each comparison below false and would pass as a
    // good extent.
    if (!Finite(box.center) || !Finite(box.halfExtents) ||
        !(std::isfinite(box.rotation.x) && std::isfinite(box.rotation.y) && std::isfinite(box.rotation.z) &&
          std::isfinite(box.rotation.w)))
        return "has a value that is not a finite number";
    // The length need not be 1, as Corners normalises the rotation, but one close to 0 holds no
    // direction to normalise.
    if (glm::length(box.rotation) < 1e-6f) return "has a zero rotation quaternion";
    if (box.halfExtents.x < 0 || box.halfExtents.y < 0 || box.halfExtents.z < 0)
        return "has a negative half extent";
    // A floor may have zero height because only its top face is used. An obstacle may be flat
    // along any axis; Build then skips its footprint if that covers no area.
    if (floor && (box.halfExtents.x <= 0 || box.halfExtents.z <= 0))
        return "has no area (half extent x or z is 0)";
    return {};
}

// Every setting out of its range, each with its path.
std::vector<LoadError> CheckSettings(const NavMeshBuildSettings& s) {
    std::vector<LoadError> errors = CheckRecord(s);
    // Reports all bad settings at once and so does its own logging instead of calling Fail.
    // substr(1) drops the first character of the path and throws on an empty one, so an error from
    // CheckRecord must carry a path.
    for (LoadError& e : errors) {
        log::Error("Navigation mesh build failed at settings: {} {}", e.path.substr(1), e.message);
        e.message = "settings: " + e.path.substr(1) + " " + e.message;
    }
    return errors;
}

// The eight corners of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
std::array<glm::vec3, 8> Corners(const NavBox& box) {
    // A corner is scaled in the box's own axes, then rotated, then moved to the centre. For i = 5
    // (binary 101) the signs are +x, -y, +z. AddFloorTop and AddSolidBox index their faces by this
    // numbering.
    const glm::quat q = glm::normalize(box.rotation);
    std::array<glm::vec3, 8> c;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        c[i] = box.center + q * (box.halfExtents * s);
    }
    return c;
}

// Flat arrays in the layout Recast reads. Floors must be added before obstacles, because Build
// runs the slope test over the leading triangles and takes them to be floor.
struct TriangleSoup {
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle
    std::vector<unsigned char> areas;

    // Returns the index of the new vertex: with four vertices stored, verts holds 12 floats and
    // the result is 12 / 3 - 1 = 3.
    int AddVertex(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    void AddTriangle(int a, int b, int c, unsigned char area) {
        tris.insert(tris.end(), {a, b, c});
        areas.push_back(area);
    }
    int VertexCount() const { return static_cast<int>(verts.size() / 3); }
    int TriangleCount() const { return static_cast<int>(areas.size()); }
};

// Recast calls a triangle walkable from the normal cross(v1 - v0, v2 - v0); orient the top face so that
// it points up under that rule.
void AddFloorTop(TriangleSoup& soup, const NavBox& box) {
    const auto c = Corners(box);
    // These four indices have the +y bit set, and neighbours differ in one bit, so the order runs
    // around the edge. For an unrotated box with half extents 1 the two edges are (0, 0, 2) and
    // (2, 0, 2), whose cross product (0, 4, 0) points up.
    const glm::vec3 quad[4] = {c[2], c[6], c[7], c[3]};  // the +y face, around its edge
    const glm::vec3 n = glm::cross(quad[1] - quad[0], quad[2] - quad[0]);
    const int base = soup.VertexCount();
    for (const glm::vec3& v : quad) soup.AddVertex(v);
    // Area is decided later by the slope test.
    if (n.y >= 0) {
        soup.AddTriangle(base, base + 1, base + 2, RC_NULL_AREA);
        soup.AddTriangle(base, base + 2, base + 3, RC_NULL_AREA);
    } else {
        // The box is tipped past vertical, so its own +y face looks down. Swapping the last two
        // indices reverses the normal, and the slope test then treats the face like one that looks
        // up.
        soup.AddTriangle(base, base + 2, base + 1, RC_NULL_AREA);
        soup.AddTriangle(base, base + 3, base + 2, RC_NULL_AREA);
    }
}

void AddSolidBox(TriangleSoup& soup, const NavBox& box) {
    const auto c = Corners(box);
    const int base = soup.VertexCount();
    // The eight corners are shared by the twelve triangles below. Each face lists its corners
    // around the edge, so cutting it from the first to the third corner gives two triangles that
    // cover it without overlap.
    for (const glm::vec3& v : c) soup.AddVertex(v);
    // Winding does not matter: every face is unwalkable.
    static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        soup.AddTriangle(base + f[0], base + f[1], base + f[2], RC_NULL_AREA);
        soup.AddTriangle(base + f[0], base + f[2], base + f[3], RC_NULL_AREA);
    }
}

// Recast voxelises surfaces, not volumes: a box rasterised as triangles leaves its inside hollow, and
// its bottom face merges with the floor under it as walkable. So each obstacle's footprint (the convex
// hull of its corners on the ground plane) is also marked unwalkable over its height range, before the
// erosion that keeps agents a radius away from it.
struct Footprint {
    std::vector<float> verts;  // x, y, z per hull point (y unused)
    // World heights between which the ground under the hull is marked unwalkable.
    float hmin = 0, hmax = 0;
};

// Projects the corners onto the ground plane and wraps them in a convex hull, so a tilted box is
// covered as well as an upright one. climb widens the height range downwards: a box whose bottom
// is at 0.3 with a climb of 0.4 gets hmin -0.1 and covers ground at height 0.
Footprint MakeFootprint(const NavBox& box, float climb) {
    const auto c = Corners(box);
    std::array<glm::vec2, 8> pts;
    Footprint f;
    f.hmin = std::numeric_limits<float>::max();
    f.hmax = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 8; ++i) {
        pts[i] = {c[i].x, c[i].z};
        f.hmin = std::min(f.hmin, c[i].y);
        f.hmax = std::max(f.hmax, c[i].y);
    }
    // Ground under the box counts as covered when the box bottom is within a climb of it.
    f.hmin -= climb;
    // The chain below needs the points ordered by x and then by z, which is held in the y of the
    // 2D points. Equal points end up next to each other.
    std::sort(pts.begin(), pts.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when the path o, a, b turns left, negative when it turns right, and 0 when the
    // three lie on a line or two of them coincide.
    const auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull;  // monotone chain
    // The first pass builds one side of the hull from left to right, the second the other side on
    // the way back. floor marks where the current side starts, so that popping never eats into the
    // finished one.
    for (int pass = 0; pass < 2; ++pass) {
        const size_t floor = hull.size();
        for (int k = 0; k < 8; ++k) {
            const glm::vec2& p = pts[pass == 0 ? k : 7 - k];
            // Using <= 0 rather than < 0 also drops points on a straight edge and duplicates. An
            // upright box projects its corners in pairs, so eight points shrink to a hull of four.
            while (hull.size() >= floor + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        // The last point of one side is the first of the other, so it is removed here to appear
        // once in the hull.
        hull.pop_back();
    }
    for (const glm::vec2& p : hull) f.verts.insert(f.verts.end(), {p.x, 0.0f, p.y});
    return f;
}

// Owners for Recast's intermediate products.
struct RecastData {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Runs on every return from Build once the object exists, so the steps need no cleanup of
    // their own. The rcFree functions accept null, which covers an allocation that failed. The
    // struct must not be copied, or the pointers would be freed twice.
    ~RecastData() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

glm::vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

bool InsideBox(const glm::vec3& p, const glm::vec3& center, const glm::vec3& halfExtents) {
    // A little slack: Detour's closest point may sit a hair outside an edge of the box it searched.
    const glm::vec3 d = glm::abs(p - center);
    // A millimetre, if the scene is in metres: with a half extent of 0.5, a distance of 0.5005
    // still counts as inside.
    const float slack = 1e-3f;
    return d.x <= halfExtents.x + slack && d.y <= halfExtents.y + slack && d.z <= halfExtents.z + slack;
}

}  // namespace

// These limits guard the arithmetic in Build, which divides by cellSize and cellHeight and casts
// the results to int. Lowering their minimum towards 0 would make those quotients grow without
// bound.
void NavMeshBuildSettings::Reflect(RecordType<NavMeshBuildSettings>& t) {
    t.Field("agentRadius", &NavMeshBuildSettings::agentRadius)
        .Min(0.0f)
        .Max(10.0f)
        .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
        .Above(0.0f)
        .Max(10.0f)
        .Field("agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb)
        .Min(0.0f)
        .Max(10.0f)
        .Field("agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope)
        .Min(0.0f)
        .Below(90.0f)
        .Field("cellSize", &NavMeshBuildSettings::cellSize)
        .Min(0.01f)
        .Max(10.0f)
        .Field("cellHeight", &NavMeshBuildSettings::cellHeight)
        .Min(0.01f)
        .Max(10.0f)
        .Field("minRegionArea", &NavMeshBuildSettings::minRegionArea)
        .Min(0.0f)
        .Max(10000.0f)
        .Field("mergeRegionArea", &NavMeshBuildSettings::mergeRegionArea)
        .Min(0.0f)
        .Max(10000.0f)
        .Field("maxEdgeLength", &NavMeshBuildSettings::maxEdgeLength)
        .Min(0.0f)
        .Max(1000.0f)
        .Field("maxEdgeError", &NavMeshBuildSettings::maxEdgeError)
        .Above(0.0f)
        .Max(100.0f)
        .Field("snapHalfExtents", &NavMeshBuildSettings::snapHalfExtents)
        .Check([](const glm::vec3& v, FieldReader& r, bool) {
            // The range is tested as a negated "inside" so that a NaN, for which both comparisons
            // are false, is refused too. The first bad axis ends the check.
            for (int i = 0; i < 3; ++i)
                if (!(v[i] > 0.0f && v[i] <= 1000.0f))
                    return r.Fail(
                        fmt::format("each half extent must be above 0 and at most 1000, got {}", v[i]));
            return true;
        })
        .Field("maxCrowdAgents", &NavMeshBuildSettings::maxCrowdAgents)
        .Min(1)
        .Max(65535)
        .Field("crowdMaxAgentRadius", &NavMeshBuildSettings::crowdMaxAgentRadius)
        .Above(0.0f)
        .Max(100.0f)
        .Field("arriveTolerance", &NavMeshBuildSettings::arriveTolerance)
        .Min(0.0f)
        .Max(100.0f)
        .Field("stuckTime", &NavMeshBuildSettings::stuckTime)
        .Min(0.0f)
        .Max(3600.0f)
        .Field("stuckDistance", &NavMeshBuildSettings::stuckDistance)
        .Min(0.0f)
        .Max(100.0f)
        .Field("retargetDistance", &NavMeshBuildSettings::retargetDistance)
        .Min(0.0f)
        .Max(100.0f);
}

// Turns about +y in the right-handed sense: a yaw of 90 degrees takes +z to +x.
NavBox MakeNavBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees) {
    return {center, halfExtents, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0))};
}

// The filter lives as long as the mesh and is shared by the queries. With no exclude flags, the
// include bit alone decides which polygons can be entered.
NavMesh::NavMesh() : _filter(std::make_unique<dtQueryFilter>()) {
    _filter->setIncludeFlags(POLY_FLAG_WALK);
    _filter->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    // The query holds a pointer to the mesh, so it goes first. Both calls accept null, as happens
    // when Build drops a mesh whose query could not be allocated.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

// Returns either a mesh that is ready for queries or the errors, never a half built one. The order
// of the steps is fixed, since each reads what the one before it wrote, and the first failure ends
// the build.
NavMeshBuildResult NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    const auto started = std::chrono::steady_clock::now();
    // Comes before any other work because the voxel sizes below are divisors. CheckSettings has
    // logged the problems already, so they are returned as they are.
    if (std::vector<LoadError> problems = CheckSettings(s); !problems.empty()) return problems;
    if (source.floors.empty()) return Fail("input", "no floor: the scene describes no walkable ground");
    for (size_t i = 0; i < source.floors.size(); ++i)
        if (std::string problem = CheckBox(source.floors[i], true); !problem.empty())
            return Fail("input", fmt::format("floor {} {}", i, problem));
    for (size_t i = 0; i < source.obstacles.size(); ++i)
        if (std::string problem = CheckBox(source.obstacles[i], false); !problem.empty())
            return Fail("input", fmt::format("obstacle {} {}", i, problem));

    BuildContext ctx;
    TriangleSoup soup;
    for (const NavBox& floor : source.floors) AddFloorTop(soup, floor);
    // Remembers where the floors end in the soup. The slope test and the bounds below both stop at
    // this count.
    const int floorTriangles = soup.TriangleCount();
    // Marks a triangle walkable when its normal is steep enough upwards. A floor tilted by 30
    // degrees has a normal with y = 0.87, above cos(45) = 0.71, so it passes an agentMaxSlope of
    // 45.
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, soup.verts.data(), soup.VertexCount(), soup.tris.data(),
                            floorTriangles, soup.areas.data());
    // Added after the slope test so that an obstacle's flat top keeps the null area it was given.
    for (const NavBox& obstacle : source.obstacles) AddSolidBox(soup, obstacle);

    // Bounds: the floors on the ground plane; vertically enough room above the highest floor that a
    // tall obstacle is clipped well above head height rather than flattened onto the floor.
    glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(std::numeric_limits<float>::lowest());
    // Walks the vertex indices of the floor triangles, three per triangle. Obstacles do not widen
    // the bounds; the parts that reach outside are clipped when they are voxelised.
    for (int i = 0; i < floorTriangles * 3; ++i) {
        const glm::vec3 v = ToVec(&soup.verts[soup.tris[i] * 3]);
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    // Recast rounds a surface up to the next voxel boundary, so the mesh floats up to one cellHeight
    // above the floor. Put the lowest floor just under a boundary: there the mesh lies within 1% of a
    // cell of it. Floors at other heights keep the usual error.
    const float ground = bmin.y;
    // With a cellHeight of 0.25 this is ceil(4) + 1 = 5, so bmin.y becomes ground - 4.99 * 0.25.
    // The floor then sits 4.99 cells up and rounds to boundary 5, which is 0.0025 above it. The
    // grid also reaches at least 1 below the lowest floor.
    const float cellsBelow = std::ceil(1.0f / s.cellHeight) + 1.0f;
    bmin.y = ground - (cellsBelow - 0.01f) * s.cellHeight;
    bmin.x -= s.cellSize;
    bmin.z -= s.cellSize;
    bmax += glm::vec3(s.cellSize, s.agentHeight + 1.0f, s.cellSize);

    // Fields that are not set below stay 0. The struct mostly serves to hold the values in voxel
    // units, which are passed to the steps one by one.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is not smaller or more
    // able than the real one. A radius of 0.5 at cellSize 0.3 is 1.67 cells and becomes 2. The
    // slack keeps a quotient of 3.0000002 from becoming 4, or 2.9999998 from becoming 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - VOXEL_EPSILON));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + VOXEL_EPSILON));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - VOXEL_EPSILON));
    // Truncated to whole cells. A result of 0, from a length of 0 or one shorter than a cell,
    // tells Recast not to split long edges at all.
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    // Passed on without conversion, so this setting counts in cells, unlike the lengths around it.
    cfg.maxSimplificationError = s.maxEdgeError;
    // Recast counts regions in cells, so the areas are divided by the area of one cell: 2 at a
    // cellSize of 0.25 gives 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = MAX_VERTS_PER_POLY;
    // Never 0: this build of rcBuildPolyMeshDetail loops until it runs out of memory without samples.
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The width is widened to 64 bits before the multiplication, since the product of two large
    // ints could overflow. The check comes before the grid is allocated.
    if (static_cast<long long>(cfg.width) * cfg.height > MAX_GRID_CELLS)
        return Fail("settings",
                    fmt::format("the floor needs a grid of {} x {} cells at cellSize {}; raise cellSize",
                                cfg.width, cfg.height, s.cellSize));

    RecastData rc;
    if (!rc.solid || !rc.chf || !rc.cset || !rc.pmesh || !rc.dmesh) return Fail("rcAlloc", "out of memory");

    if (!rcCreateHeightfield(&ctx, *rc.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("rcCreateHeightfield", "could not create the voxel grid", &ctx);
    // The climb also serves as the merge limit here: where spans overlap and their tops differ by
    // no more than that, the higher area value wins, so walkable beats null.
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), soup.VertexCount(), soup.tris.data(),
                              soup.areas.data(), soup.TriangleCount(), *rc.solid, cfg.walkableClimb))
        return Fail("rcRasterizeTriangles", "could not voxelise the scene", &ctx);

    // This filter can turn spans walkable, while the two after it only take walkable spans away.
    // Run later, it could bring back ledges and low gaps that they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rc.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rc.solid);

    // The steps below work on the open space above the spans; the solid heightfield is not read
    // again.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.solid, *rc.chf))
        return Fail("rcBuildCompactHeightfield", "could not compact the voxel grid", &ctx);
    for (const NavBox& obstacle : source.obstacles) {
        const Footprint f = MakeFootprint(obstacle, s.agentMaxClimb);
        // Three hull points are nine floats. An upright obstacle with no width projects to a line
        // and has no area to mark, though its triangles were still voxelised.
        if (f.verts.size() >= 9)
            rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3), f.hmin, f.hmax,
                                 RC_NULL_AREA, *rc.chf);
    }
    // What is left is the ground where an agent's centre may be, so the path queries can treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rc.chf))
        return Fail("rcErodeWalkableArea", "could not erode the walkable area by the agent radius", &ctx);
    // The watershed in rcBuildRegions grows its regions from these distances, so this must run
    // first and after the last change to the areas.
    if (!rcBuildDistanceField(&ctx, *rc.chf))
        return Fail("rcBuildDistanceField", "could not build the distance field", &ctx);
    // The 0 is the border size. A border is for overlapping neighbouring tiles, and the whole mesh
    // is a single tile here.
    if (!rcBuildRegions(&ctx, *rc.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail("rcBuildRegions", "could not partition the walkable area", &ctx);
    if (!rcBuildContours(&ctx, *rc.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rc.cset))
        return Fail("rcBuildContours", "could not trace the region borders", &ctx);
    if (!rcBuildPolyMesh(&ctx, *rc.cset, cfg.maxVertsPerPoly, *rc.pmesh))
        return Fail("rcBuildPolyMesh", "could not build polygons", &ctx);
    // Recast counts an empty mesh as a success, so it has to be caught here, where the message can
    // still name the likely causes.
    if (rc.pmesh->npolys == 0)
        return Fail(
            "rcBuildPolyMesh",
            "no walkable polygon: the floor is covered by obstacles, too steep, or narrower than the agent "
            "diameter",
            &ctx);
    // Detour's tile builder refuses this many vertices too, as its indices have 16 bits, but
    // without saying why. 65534 is the largest count that passes.
    if (rc.pmesh->nverts >= 0xffff)
        return Fail(
            "rcBuildPolyMesh",
            fmt::format("{} vertices do not fit one tile (limit 65535); raise cellSize", rc.pmesh->nverts));
    if (!rcBuildPolyMeshDetail(&ctx, *rc.pmesh, *rc.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *rc.dmesh))
        return Fail("rcBuildPolyMeshDetail", "could not build the height detail", &ctx);

    // rcBuildPolyMesh leaves the flags 0, which Detour's filters reject: every query would "succeed"
    // with polygon 0. Flags and areas must be set before the tile data is made.
    for (int i = 0; i < rc.pmesh->npolys; ++i) {
        if (rc.pmesh->areas[i] == RC_WALKABLE_AREA) {
            // The filter keeps Detour's default cost of 1 for this area, so the cost of a path is
            // its plain length.
            rc.pmesh->areas[i] = POLY_AREA_GROUND;
            rc.pmesh->flags[i] = POLY_FLAG_WALK;
        } else {
            rc.pmesh->flags[i] = 0;
        }
    }

    // The pointers below borrow from rc, which must stay alive until dtCreateNavMeshData has
    // copied the arrays. Fields left at 0 mean no off-mesh connections and a tile at grid position
    // 0, 0.
    dtNavMeshCreateParams params{};
    params.verts = rc.pmesh->verts;
    params.vertCount = rc.pmesh->nverts;
    params.polys = rc.pmesh->polys;
    params.polyAreas = rc.pmesh->areas;
    params.polyFlags = rc.pmesh->flags;
    params.polyCount = rc.pmesh->npolys;
    params.nvp = rc.pmesh->nvp;
    params.detailMeshes = rc.dmesh->meshes;
    params.detailVerts = rc.dmesh->verts;
    params.detailVertsCount = rc.dmesh->nverts;
    params.detailTris = rc.dmesh->tris;
    params.detailTriCount = rc.dmesh->ntris;
    // Detour wants the agent's size in world units, so these come from the settings and not from
    // the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, rc.pmesh->bmin);
    rcVcopy(params.bmax, rc.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets FindNearest look up polygons by box without testing every one in the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // On success data is a block from Detour's allocator that Build owns until the tile has been
    // added to a mesh.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail("dtCreateNavMeshData",
                    fmt::format("could not pack {} polygons into a tile", params.polyCount));

    std::unique_ptr<NavMesh> mesh(new NavMesh());
    // Kept because the short form of FindNearest, and through it FindPath and Raycast, takes its
    // search box from here.
    mesh->_settings = s;
    mesh->_mesh = dtAllocNavMesh();
    if (!mesh->_mesh) {
        dtFree(data);
        return Fail("dtAllocNavMesh", "out of memory");
    }
    // The mesh owns the data only once init succeeds.
    if (dtStatus st = mesh->_mesh->init(data, dataSize, DT_TILE_FREE_DATA); dtStatusFailed(st)) {
        // Only the data is freed by hand; the mesh object itself goes with the unique_ptr on
        // return.
        dtFree(data);
        return Fail("dtNavMesh::init", fmt::format("status 0x{:x}", st));
    }
    mesh->_query = dtAllocNavMeshQuery();
    if (!mesh->_query) return Fail("dtAllocNavMeshQuery", "out of memory");
    if (dtStatus st = mesh->_query->init(mesh->_mesh, MAX_QUERY_NODES); dtStatusFailed(st))
        return Fail("dtNavMeshQuery::init", fmt::format("status 0x{:x}", st));

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log::Info("Navigation mesh built: {} polygons, {} vertices, {} x {} cells, {:.1f} ms", rc.pmesh->npolys,
              rc.pmesh->nverts, cfg.width, cfg.height, ms);
    return NavMeshBuildResult(std::move(mesh));
}

std::optional<NavPoint> NavMesh::FindNearest(const glm::vec3& point) const {
    return FindNearest(point, _settings.snapHalfExtents);
}

// Snaps a point to the mesh within a box around it. Gives nothing for values that are not finite,
// when no polygon is near, or when the nearest point lies outside the box.
std::optional<NavPoint> NavMesh::FindNearest(const glm::vec3& point, const glm::vec3& halfExtents) const {
    if (!Finite(point) || !Finite(halfExtents)) return std::nullopt;
    dtPolyRef ref = 0;
    float nearest[3] = {point.x, point.y, point.z};
    // Success with ref 0 means nothing was found; the point found may also lie outside the box.
    const dtStatus st = _query->findNearestPoly(&point.x, &halfExtents.x, _filter.get(), &ref, nearest);
    if (dtStatusFailed(st) || ref == 0) return std::nullopt;
    const glm::vec3 found = ToVec(nearest);
    // With a half extent of 0.5, a nearest point 0.8 away along x is refused. Without this test an
    // agent or path end could snap further than the caller allowed.
    if (!InsideBox(found, point, halfExtents)) return std::nullopt;
    return NavPoint{found, ref};
}

// Both ends are snapped first, then a corridor of polygons is searched, then pulled tight into
// corners. The corridor and corners use scratch buffers of the object, and the query has its own
// search state, so calls on one mesh must not overlap although the method is const.
NavPathStatus NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>* corners) const {
    // Cleared before anything can return, so a caller that gets None never sees the corners of an
    // earlier path.
    if (corners) corners->clear();
    const auto start = FindNearest(from);
    const auto end = FindNearest(to);
    if (!start || !end) return NavPathStatus::None;

    // The scratch buffer is handed to Detour as its own reference type. Detour can be configured
    // for 64-bit references, and this stops such a build at compile time.
    static_assert(sizeof(dtPolyRef) == sizeof(uint32_t));
    _pathPolys.resize(MAX_PATH_POLYS);
    dtPolyRef* polys = _pathPolys.data();
    int count = 0;
    const dtStatus st = _query->findPath(start->polygon, end->polygon, &start->position.x, &end->position.x,
                                         _filter.get(), polys, &count, MAX_PATH_POLYS);
    if (dtStatusFailed(st) || count == 0) return NavPathStatus::None;
    // Both tests are needed for the two ways to fall short: an unreachable goal sets the partial
    // bit, and a corridor longer than the buffer ends in another polygon than the goal's.
    const bool complete = polys[count - 1] == end->polygon && !dtStatusDetail(st, DT_PARTIAL_RESULT);

    if (corners) {
        // A partial path ends at the point of its last polygon nearest to the goal.
        glm::vec3 goal = end->position;
        if (!complete) {
            float closest[3];
            if (dtStatusSucceed(
                    _query->closestPointOnPoly(polys[count - 1], &end->position.x, closest, nullptr)))
                goal = ToVec(closest);
        }
        _pathPoints.resize(MAX_PATH_POLYS * 3);
        const float* pts = _pathPoints.data();
        // Starts at 0 so that a failed call adds no corners. On success the first corner is the
        // snapped start and the last is the goal chosen above.
        int n = 0;
        _query->findStraightPath(&start->position.x, &goal.x, polys, count, _pathPoints.data(), nullptr,
                                 nullptr, &n, MAX_PATH_POLYS);
        for (int i = 0; i < n; ++i) corners->push_back(ToVec(&pts[i * 3]));
    }
    return complete ? NavPathStatus::Complete : NavPathStatus::Partial;
}

// True when the straight walk from the snapped start to the target meets no wall. Detour casts on
// the ground plane, so the height of the target plays no part. A start off the mesh gives false,
// with the unsnapped point as the one reached.
bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* reached) const {
    const auto start = FindNearest(from);
    if (!start) {
        if (reached) *reached = from;
        return false;
    }
    float t = 0;
    float normal[3];
    std::array<dtPolyRef, MAX_PATH_POLYS> visited;
    int visitedCount = 0;
    const dtStatus st = _query->raycast(start->polygon, &start->position.x, &to.x, _filter.get(), &t, normal,
                                        visited.data(), &visitedCount, MAX_PATH_POLYS);
    if (dtStatusFailed(st)) {
        if (reached) *reached = start->position;
        return false;
    }
    const bool clear = t >= 1.0f;  // FLT_MAX when no wall was hit
    // t is a fraction of the way from the snapped start, not from the point passed in. A start at
    // x = 0, a target at x = 10 and t = 0.4 give x = 4.
    if (reached) {
        glm::vec3 p = clear ? to : start->position + (to - start->position) * t;
        // The walk follows the ground: take the height of the last polygon reached.
        if (visitedCount > 0) {
            // The interpolated height stays in use if Detour has no height for this polygon at
            // that spot.
            float h = p.y;
            if (dtStatusSucceed(_query->getPolyHeight(visited[visitedCount - 1], &p.x, &h))) p.y = h;
        }
        *reached = p;
    }
    return clear;
}

int NavMesh::PolygonCount() const {
    // The const pointer is needed: on a non-const dtNavMesh the call would pick the private
    // overload of getTile and not compile. Triangles does the same.
    const dtNavMesh* mesh = _mesh;
    int count = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Tile slots not in use have no header.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// Returns the height detail as loose triangles, three points each, with shared corners repeated.
std::vector<glm::vec3> NavMesh::Triangles() const {
    std::vector<glm::vec3> out;
    const dtNavMesh* mesh = _mesh;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Off-mesh connections have no entry in detailMeshes, so indexing it with i would be
            // wrong for them.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[i];
            for (int j = 0; j < detail.triCount; ++j) {
                // A detail triangle takes four bytes: three vertex indices and one byte of edge
                // flags, which is not used here.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount mean the polygon's own corners, the rest its extra
                    // detail vertices. For a polygon with 5 corners, index 6 is the detail vertex
                    // at vertBase + 1.
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    out.push_back(ToVec(v));
                }
            }
        }
    }
    return out;
}

}  // namespace engine
