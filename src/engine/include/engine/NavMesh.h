// Navigation mesh: built once at scene load from a description of the scene's floor and obstacles, then
// queried for nearest points, paths and straight walks. The crowd (engine/NavCrowd.h) moves agents on it.
//
// Design note. The scene is described by boxes, not by render meshes: floors are oriented rectangles whose
// top face is walkable (up to the slope limit), obstacles are oriented boxes that are solid and never
// walkable, not even on top. The whole level is one Recast tile (a 40 x 60 m floor at 0.15 m cells is far
// below the 65535-vertex limit of a tile). The build is a plain function of its input: no exceptions, and
// an error names the step that failed and carries the library's own log lines.
//
// Queries are not thread-safe (they share one Detour query object); everything runs on the main thread.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/LoadError.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

template <class T>
class RecordType;

// An oriented box in world space (metres).
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};        // metres, each >= 0
    glm::quat rotation{1.0f, 0, 0, 0};  // any rotation; floors normally only turn around y
};

// A box from its centre, half extents and a turn around the y axis in degrees.
NavBox MakeNavBox(const glm::vec3& center, const glm::vec3& halfExtents, float yawDegrees = 0.0f);

// What the mesh is built from.
struct NavMeshSource {
    std::vector<NavBox> floors;     // the top face of each box is walkable ground
    std::vector<NavBox> obstacles;  // solid, never walkable
};

// A scene file's "settings": {"navigation": {...}} holds these, by these names. The ranges are checked
// when a scene is read and again by NavMesh::Build (they keep every voxel count within an int).
struct NavMeshBuildSettings {
    // The agent the mesh is carved for (the largest character that must fit through every door).
    float agentRadius = 0.35f;    // metres, [0, 10]; the walkable area keeps this far from walls and drops
    float agentHeight = 1.8f;     // metres, (0, 10]; lower overhangs block
    float agentMaxClimb = 0.3f;   // metres, [0, 10]; steps up to this height are walked over
    float agentMaxSlope = 45.0f;  // degrees from horizontal, [0, 90)
    // Voxel grid. Radius, height and climb are rounded to it (radius and height up, climb down).
    float cellSize = 0.15f;   // metres on the ground plane, [0.01, 10]; radius / 3 to radius / 2
    float cellHeight = 0.1f;  // metres vertically, [0.01, 10]
    // Polygon shaping.
    float minRegionArea = 0.5f;    // square metres, [0, 10000]; smaller walkable islands are dropped
    float mergeRegionArea = 4.0f;  // square metres, [0, 10000]; smaller regions are merged into neighbours
    float maxEdgeLength = 12.0f;   // metres, [0, 1000]; longer border edges are split (0: never)
    float maxEdgeError = 1.3f;     // cells, (0, 100]; how far a simplified border may stray from the voxels
    // Queries: a point is snapped to the nearest mesh point inside this box around it.
    glm::vec3 snapHalfExtents{2.0f, 2.0f, 2.0f};  // metres (x, y, z), each (0, 1000]
    // Crowd (engine/NavCrowd.h).
    int maxCrowdAgents = 256;  // hard cap of simultaneous agents, 1..65535
    float crowdMaxAgentRadius =
        0.6f;  // metres, (0, 100]; sizes the crowd's neighbour grid, >= the largest agent
    float arriveTolerance = 0.05f;  // metres, [0, 100]; an agent with stopping distance 0 arrives this close
    float stuckTime = 1.5f;      // seconds, [0, 3600], without progress before the target is requested again
    float stuckDistance = 0.1f;  // metres, [0, 100]; less ground movement in stuckTime is no progress
    // metres, [0, 100]: a walking agent given a new destination this close to the target it walks to keeps
    // its path for now (NavCrowd::SetDestination); wider bands spare path planning but change how a
    // follower walks, so a scene whose walks are tuned names its value.
    float retargetDistance = 0.05f;

    static void Reflect(RecordType<NavMeshBuildSettings>& t);
};

class NavMesh;

// The mesh, or what kept it from being built: a LoadError whose message starts with the step that failed
// ("settings: ", "input: " or the Recast/Detour call) and carries the library's log lines; a settings
// error has the setting's path ("/cellSize").
using NavMeshBuildResult = Result<std::unique_ptr<NavMesh>>;

// A point on the mesh and the polygon it lies on.
struct NavPoint {
    glm::vec3 position{0.0f};
    uint32_t polygon = 0;  // Detour polygon reference, never 0 for a found point
};

enum class NavPathStatus {
    None,      // no start or end on the mesh
    Partial,   // the end is not reachable; the path leads to the reachable point nearest to it
    Complete,  // the path reaches the end
};

class NavMesh {
  public:
    static NavMeshBuildResult Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The mesh point nearest to `point` inside the box `halfExtents` around it (the settings' snap box
    // by default); none when the box holds no walkable ground.
    std::optional<NavPoint> FindNearest(const glm::vec3& point) const;
    std::optional<NavPoint> FindNearest(const glm::vec3& point, const glm::vec3& halfExtents) const;

    // Path from `from` to `to`, both snapped with the snap box. `corners` (optional) receives the turning
    // points from the start to the end of the path.
    NavPathStatus FindPath(const glm::vec3& from, const glm::vec3& to,
                           std::vector<glm::vec3>* corners = nullptr) const;

    // Walks the straight ground line from `from` toward `to` over the mesh. True when nothing blocks it;
    // `reached` (optional) receives the last point of the walk (`to` itself, or where a wall stops it).
    bool Raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* reached = nullptr) const;

    int PolygonCount() const;
    // The walkable surface as a triangle list (three points per triangle), for debug drawing.
    std::vector<glm::vec3> Triangles() const;
    const NavMeshBuildSettings& Settings() const { return _settings; }

    // The Detour objects, for the crowd and for tools. Owned by this mesh.
    dtNavMesh* Detour() const { return _mesh; }
    const dtQueryFilter& Filter() const { return *_filter; }

  private:
    NavMesh();

    NavMeshBuildSettings _settings;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    // FindPath's polygon and corner lists, sized at the first query and kept: routes planned during play
    // allocate nothing but the caller's corners.
    mutable std::vector<uint32_t> _pathPolys;
    mutable std::vector<float> _pathPoints;
};

}  // namespace engine
