/*
 * Builds a navigation mesh from the floor and obstacle boxes of a scene and moves agents over it.
 * Loading a scene parses its settings, gathers the boxes in world space, builds the mesh and a
 * crowd on it, and adds the agents that have already joined. Agent components reach the crowd
 * through a handle, and without a crowd their calls do nothing or give empty answers. After the
 * frame hooks the crowd is stepped and its motion is written to the transforms. Handles belong to
 * one crowd, so they are cleared whenever it is dropped, and the crowd is dropped before its mesh.
 */
#include "engine/Navigation.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/SceneManager.h"

namespace engine {
namespace {

NavBox BoxOf(const Transform& t, const glm::vec3& size, const glm::vec3& center) {
    NavBox b;
    b.center = t.TransformPoint(center);
    // A mirrored object has a negative scale, which would give a negative half extent and fail the
    // mesh build. Size 4 at scale -0.5 becomes |-2| * 0.5 = 1.
    b.halfExtents = glm::abs(size * t.LossyScale()) * 0.5f;
    b.rotation = t.Rotation();
    return b;
}

float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    // Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart.
    const glm::vec2 d{a.x - b.x, a.z - b.z};
    return glm::length(d);
}

}  // namespace

// ------------------------------------------------------------------ floor and obstacle

NavBox NavMeshFloor::WorldBox() const {
    return BoxOf(GetTransform(), size, center);
}
void NavMeshFloor::Reflect(ComponentType<NavMeshFloor>& t) {
    t.Field("size", &NavMeshFloor::size).Field("center", &NavMeshFloor::center);
}

NavBox NavMeshObstacle::WorldBox() const {
    return BoxOf(GetTransform(), size, center);
}
void NavMeshObstacle::Reflect(ComponentType<NavMeshObstacle>& t) {
    t.Field("size", &NavMeshObstacle::size).Field("center", &NavMeshObstacle::center);
}

// ------------------------------------------------------------------ agent

void NavMeshAgent::Reflect(ComponentType<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height);
}

NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    return p;
}

void NavMeshAgent::OnEnable() {
    // The system keeps a raw pointer to the agent from here until OnDisable takes it out again.
    NavigationSystem::Get().Join(*this);
}
void NavMeshAgent::OnDisable() {
    NavigationSystem::Get().Leave(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& point) {
    NavCrowd* crowd = NavigationSystem::Get().Crowd();
    return crowd && crowd->SetDestination(_handle, point);
}

void NavMeshAgent::ResetPath() {
    if (NavCrowd* crowd = NavigationSystem::Get().Crowd()) crowd->ClearDestination(_handle);
}

bool NavMeshAgent::Warp(const glm::vec3& point) {
    NavCrowd* crowd = NavigationSystem::Get().Crowd();
    if (!crowd || !crowd->Place(_handle, point)) return false;
    // The position is read back from the crowd rather than taken from point, so the transform
    // agrees with where the crowd put the agent.
    if (auto s = crowd->State(_handle)) GetTransform().SetPosition(s->position);
    return true;
}

std::optional<NavAgentState> NavMeshAgent::State() const {
    NavCrowd* crowd = NavigationSystem::Get().Crowd();
    return crowd ? crowd->State(_handle) : std::nullopt;
}

bool NavMeshAgent::IsOnNavMesh() const {
    const auto s = State();
    return s && s->onMesh;
}

bool NavMeshAgent::HasDestination() const {
    return Destination().has_value();
}

std::optional<glm::vec3> NavMeshAgent::Destination() const {
    const auto s = State();
    if (!s || !s->hasDestination) return std::nullopt;
    return s->destination;
}

bool NavMeshAgent::Arrived() const {
    const auto s = State();
    return s && s->hasDestination && s->arrived;
}

bool NavMeshAgent::IsWalking() const {
    NavCrowd* crowd = NavigationSystem::Get().Crowd();
    return crowd && crowd->IsWalking(_handle);
}

glm::vec3 NavMeshAgent::Velocity() const {
    const auto s = State();
    return s ? s->velocity : glm::vec3(0.0f);
}

// Also 0 without a crowd or a destination, so 0 alone does not mean the agent has arrived; Arrived
// tells these apart.
float NavMeshAgent::RemainingGroundDistance() const {
    const auto s = State();
    return s && s->hasDestination ? GroundDistance(s->position, s->destination) : 0.0f;
}

void NavMeshAgent::SetSpeed(float v) {
    // Stored in the field as well as sent to the running crowd, because Params hands the fields to
    // the next crowd when the mesh is rebuilt. The other two setters work the same way.
    speed = v < 0.0f ? 0.0f : v;
    if (NavCrowd* crowd = NavigationSystem::Get().Crowd()) crowd->SetSpeed(_handle, speed);
}

void NavMeshAgent::SetAcceleration(float a) {
    acceleration = a;
    if (NavCrowd* crowd = NavigationSystem::Get().Crowd()) crowd->SetAcceleration(_handle, a);
}

void NavMeshAgent::SetStoppingDistance(float d) {
    stoppingDistance = d;
    if (NavCrowd* crowd = NavigationSystem::Get().Crowd()) crowd->SetStoppingDistance(_handle, d);
}

// ------------------------------------------------------------------ system

NavigationSystem::NavigationSystem(Engine& engine) : _engine(engine) {}
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Get() {
    return Engine::Current().System<NavigationSystem>();
}

void NavigationSystem::Join(NavMeshAgent& agent) {
    // Joining twice leaves one entry, and the test for a null handle below keeps the agent from
    // being added to the crowd twice. With no crowd yet, the agent waits in the list until Build
    // adds it.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
    if (_crowd && agent._handle.IsNull())
        agent._handle = _crowd->AddAgent(agent.GetTransform().Position(), agent.Params());
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
    if (_crowd && !agent._handle.IsNull()) _crowd->RemoveAgent(agent._handle);
    // Cleared even without a crowd, so that enabling the agent again makes Join ask for a new
    // handle.
    agent._handle = {};
}

// Replaces the current mesh with one for the given scene, or for all loaded scenes if sceneId is
// negative. The old mesh and crowd are gone even when this returns false.
bool NavigationSystem::Build(const NavMeshBuildSettings& settings, int sceneId) {
    for (NavMeshAgent* a : _agents) a->_handle = {};
    // The crowd was made from a reference to the mesh, so it has to go first.
    _crowd.reset();
    _mesh.reset();
    _meshScene = sceneId;

    NavMeshSource source;
    for (NavMeshFloor* f : _engine.FindObjectsOfType<NavMeshFloor>())
        if (sceneId < 0 || f->GetGameObject().SceneId() == sceneId) source.floors.push_back(f->WorldBox());
    for (NavMeshObstacle* o : _engine.FindObjectsOfType<NavMeshObstacle>())
        if (sceneId < 0 || o->GetGameObject().SceneId() == sceneId) source.obstacles.push_back(o->WorldBox());
    // A scene without floors simply has no navigation, so this is not logged as an error.
    // NavMesh::Build would report it as one.
    if (source.floors.empty()) return false;

    NavMeshBuildResult built = NavMesh::Build(source, settings);
    if (!built) {
        log::Error("Navigation mesh not built: {}", built.Error().message);
        return false;
    }
    _mesh = std::move(built.Value());
    _crowd = std::make_unique<NavCrowd>(*_mesh);
    // Agents enabled before the mesh existed, or left without a handle above, get one in the new
    // crowd.
    for (NavMeshAgent* a : _agents) a->_handle = _crowd->AddAgent(a->GetTransform().Position(), a->Params());
    return true;
}

Result<NavMeshBuildSettings> NavigationSystem::ParseSettings(const nlohmann::json& nav,
                                                             const std::string& file) {
    NavMeshBuildSettings s;
    // A scene that says nothing about navigation gets the default settings.
    if (nav.is_null()) return s;
    FieldReader r(file);
    // The two results are held in variables so that they live until ReadRecord has run.
    auto settings = r.Enter("settings");
    auto navigation = r.Enter("navigation");
    if (!ReadRecord(nav, s, r)) return r.Errors();
    return s;
}

namespace {
const nlohmann::json& NavigationOf(const nlohmann::json& settings) {
    // Static because a reference to it is returned. It is a JSON null, which ParseSettings turns
    // into the defaults.
    static const nlohmann::json none;
    if (!settings.is_object()) return none;
    auto it = settings.find("navigation");
    return it == settings.end() ? none : *it;
}
}  // namespace

std::vector<LoadError> NavigationSystem::CheckSceneSettings(const nlohmann::json& settings,
                                                            const std::string& file) const {
    // Uses the same parser as OnSceneLoaded, so the check and the load judge a scene's settings
    // alike.
    return ParseSettings(NavigationOf(settings), file).Errors();
}

void NavigationSystem::OnSceneLoaded(int sceneId, const nlohmann::json& settings) {
    // Scenes are checked before they load (CheckSceneSettings); this is for scenes made in code.
    Result<NavMeshBuildSettings> parsed = ParseSettings(
        NavigationOf(settings), fmt::format("scenes/{}.json", _engine.Scenes().ActiveSceneName()));
    if (!parsed) {
        for (const LoadError& e : parsed.Errors())
            log::Error("Navigation settings of the scene: {}", e.ToString());
        log::Error("Navigation settings of the scene are wrong; the defaults are used");
        Build(NavMeshBuildSettings{}, sceneId);
        return;
    }
    Build(parsed.Value(), sceneId);
}

void NavigationSystem::OnSceneUnloading(int sceneId) {
    // Unloading another scene keeps the mesh. One built for all scenes has a negative id, so no
    // ordinary scene id matches it here.
    if (_meshScene != sceneId) return;
    for (NavMeshAgent* a : _agents) a->_handle = {};
    _crowd.reset();
    _mesh.reset();
    _meshScene = -1;
}

void NavigationSystem::OnAfterFrameHooks(float dt) {
    if (!_crowd || dt <= 0.0f) return;
    // Stepped once for all agents before the loop reads their motion. A dt of 0 or less returned
    // above, so nothing moves or turns then.
    _crowd->Update(dt);
    glm::vec3 position, velocity;
    for (NavMeshAgent* a : _agents) {
        if (!_crowd->Motion(a->_handle, position, velocity)) continue;
        Transform& t = a->GetTransform();
        if (t.Position() != position) t.SetPosition(position);  // a still agent keeps its cache
        const glm::vec3 flat{velocity.x, 0.0f, velocity.z};
        // This compares the squared ground speed, so agents slower than 0.1 keep their facing. A
        // velocity near zero has no usable direction to look along.
        if (glm::dot(flat, flat) > 0.01f) {
            const glm::quat target = math::LookRotation(flat);
            const glm::quat current = t.Rotation();
            // Caps the turn per frame: an angularSpeed of 120 and a dt of 0.02 allow 2.4, however
            // far away the target facing is.
            const glm::quat turned = math::RotateTowards(current, target, a->angularSpeed * dt);
            if (turned != current) t.SetRotation(turned);  // one walking straight keeps its cache
        }
    }
}

}  // namespace engine
