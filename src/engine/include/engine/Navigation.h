// Navigation in the scene: the navmesh of the loaded scene and the agents that walk on it.
//
// Scene files mark walkable ground with NavMeshFloor (the top face of a box) and walls and furniture with
// NavMeshObstacle (a solid box); both take the object's position, yaw and scale. When a scene finishes
// loading, NavigationSystem builds the mesh from every active floor and obstacle of that scene, with the
// agent size and crowd capacity of the scene's "settings": { "navigation": { ... } } (the keys are the
// field names of NavMeshBuildSettings: agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize,
// cellHeight, maxCrowdAgents, crowdMaxAgentRadius, snapHalfExtents, stuckTime, stuckDistance, ...).
//
// NavMeshAgent is a crowd agent while it is enabled and its object active: enabling places it at the mesh
// point nearest its transform; disabling takes it out of the crowd and leaves the transform alone, so
// tweens and parents can move it. Once per frame (frame phase 5) the crowd moves, and every agent's
// transform takes its position and turns toward its velocity at `angularSpeed` degrees per second.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/EngineSystem.h"
#include "engine/LoadError.h"
#include "engine/NavCrowd.h"
#include "engine/NavMesh.h"

namespace engine {

class NavMeshFloor : public Component {
  public:
    glm::vec3 size{10.0f, 0.2f, 10.0f};   // metres, before the object's scale; the top face is walkable
    glm::vec3 center{0.0f, -0.1f, 0.0f};  // local offset of the box centre
    NavBox WorldBox() const;
    static void Reflect(ComponentType<NavMeshFloor>& t);
};

class NavMeshObstacle : public Component {
  public:
    glm::vec3 size{1.0f, 2.0f, 1.0f};    // metres, before the object's scale
    glm::vec3 center{0.0f, 1.0f, 0.0f};  // local offset of the box centre
    NavBox WorldBox() const;
    static void Reflect(ComponentType<NavMeshObstacle>& t);
};

class NavMeshAgent : public Component {
  public:
    // Designer fields.
    float speed = 3.5f;             // metres per second
    float angularSpeed = 120.0f;    // degrees per second the transform turns toward the velocity
    float acceleration = 8.0f;      // metres per second squared
    float stoppingDistance = 0.0f;  // metres (ground plane)
    float radius = 0.35f;           // metres
    float height = 1.8f;            // metres
    static void Reflect(ComponentType<NavMeshAgent>& t);

    // Walks to the mesh point nearest `point` (within the mesh's snap box). False when the agent is not
    // in the crowd (disabled, no mesh) or nothing walkable lies near the point.
    bool SetDestination(const glm::vec3& point);
    void ResetPath();
    // Moves the agent at once (on the mesh) without walking.
    bool Warp(const glm::vec3& point);

    bool IsOnNavMesh() const;
    bool HasDestination() const;
    std::optional<glm::vec3> Destination() const;  // the snapped destination
    bool Arrived() const;                          // within stopping distance of its destination
    bool IsWalking() const;                        // has a destination it has not arrived at
    glm::vec3 Velocity() const;
    float RemainingGroundDistance() const;  // to the destination; 0 without one

    void SetSpeed(float metresPerSecond);
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed = degreesPerSecond; }
    void SetAcceleration(float metresPerSecondSquared);
    void SetStoppingDistance(float metres);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavigationSystem;
    NavAgentParams Params() const;
    std::optional<NavAgentState> State() const;  // none while the agent is not in a crowd
    NavAgentHandle _handle;
};

class NavigationSystem final : public EngineSystem {
  public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    static NavigationSystem& Get();

    // Builds the mesh from every active floor and obstacle (of `sceneId`, or of every scene for -1) and
    // puts every enabled agent into the new crowd. A failure is logged with the build step and leaves
    // no mesh. Tests that build scenes in code call this directly.
    bool Build(const NavMeshBuildSettings& settings = {}, int sceneId = -1);
    // A scene's "settings"/"navigation" object (null: the defaults); errors name `file` and the path.
    static Result<NavMeshBuildSettings> ParseSettings(const nlohmann::json& navigation,
                                                      const std::string& file = {});

    NavMesh* Mesh() const { return _mesh.get(); }
    NavCrowd* Crowd() const { return _crowd.get(); }

    std::vector<LoadError> CheckSceneSettings(const nlohmann::json& settings,
                                              const std::string& file) const override;
    void OnSceneLoaded(int sceneId, const nlohmann::json& settings) override;
    void OnSceneUnloading(int sceneId) override;
    void OnAfterFrameHooks(float dt) override;

  private:
    friend class NavMeshAgent;
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);

    Engine& _engine;
    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    int _meshScene = -1;
    std::vector<NavMeshAgent*> _agents;  // enabled agents, in the order they were enabled
};

}  // namespace engine
