#include "engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "PhysicsGeometry.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"

namespace engine {

namespace {

// A collider spanning more cells than this goes to the list every query checks.
constexpr int MAX_CELLS_PER_COLLIDER = 64;
// A static collider whose shape changed stays in the moving grid until it has been still this many
// steps, so that a moving one does not rebuild the static grid at every step.
constexpr long long SETTLE_STEPS = 25;
// Solver passes per body and step (corners between two solids need more than one).
constexpr int SOLVER_PASSES = 4;
constexpr int CELL_LIMIT = 1 << 20;  // cell coordinates are clamped to +-this
// Cells a collider smaller than a cell covers at most: what the grids reserve per member.
constexpr size_t CELLS_PER_MEMBER = 4;

bool DestroyPending(const GameObject& o) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().IsDestroyPending()) return true;
    return false;
}

bool Live(const Component& c) {
    return c.IsActiveAndEnabled() && !DestroyPending(c.GetGameObject());
}

int Cell(float x, float inv) {
    const float c = std::floor(x * inv);
    if (!(c > -CELL_LIMIT)) return -CELL_LIMIT;  // also NaN
    if (c > CELL_LIMIT) return CELL_LIMIT;
    return static_cast<int>(c);
}

std::uint32_t CellHash(int x, int z) {
    return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
}

}  // namespace

struct PhysicsWorld::Step {
    struct Proxy {
        Collider* collider = nullptr;  // null: not in this step (not live)
        GameObject* object = nullptr;
        int body = -1;  // index into bodies, -1: static
        bool trigger = false;
        bool moving = false;  // in the moving grid (on a body, or its shape changed lately)
        detail::WorldShape shape;
    };
    struct Report {
        Handle trigger;
        Handle other;
    };
    struct CellRange {
        int x0, x1, z0, z1;
        long long Count() const { return static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1); }
    };
    // Hashed cells with their entries stored together (cell h holds entries[start[h] .. start[h + 1]),
    // each with the bounds of its proxy beside it); hash collisions only add candidates that the bounds
    // test drops. Colliders spanning many cells sit in `big`, which every query checks.
    struct Grid {
        struct Entry {
            int proxy;
            Bounds bounds;
        };
        std::vector<int> start;
        std::vector<int> fill;  // scratch of Build
        std::vector<Entry> entries;
        std::vector<int> big;
        std::uint32_t mask = 0;
        float cellSize = 0.0f;  // as of the last build

        template <class Member>
        void Build(const std::vector<Proxy>& proxies, float size, Member member) {
            const float inv = 1.0f / size;
            cellSize = size;
            big.clear();
            size_t total = 0;
            for (size_t i = 0; i < proxies.size(); ++i) {
                if (!member(proxies[i])) continue;
                const long long n = Range(proxies[i].shape.bounds, inv).Count();
                if (n <= MAX_CELLS_PER_COLLIDER) total += static_cast<size_t>(n);
            }
            size_t slots = 16;
            while (slots < total) slots *= 2;
            mask = static_cast<std::uint32_t>(slots - 1);
            // Room for every collider of the step straddling a cell corner (four cells each), not for
            // this step's count: moving members cross cell borders and static ones start and stop
            // moving all the time. Growing, the lists take twice that, so that colliders joining one by
            // one (pooled items) do not grow them one by one.
            const size_t expected = std::max(total, CELLS_PER_MEMBER * proxies.size());
            if (entries.capacity() < expected) entries.reserve(2 * expected);
            size_t room = 16;
            while (room < expected) room *= 2;
            if (start.capacity() < room + 1) {
                start.reserve(2 * room + 1);
                fill.reserve(2 * room + 1);
            }
            start.assign(slots + 1, 0);
            auto eachCell = [&](auto&& f) {
                for (size_t i = 0; i < proxies.size(); ++i) {
                    if (!member(proxies[i])) continue;
                    const CellRange r = Range(proxies[i].shape.bounds, inv);
                    if (r.Count() > MAX_CELLS_PER_COLLIDER) continue;
                    for (int x = r.x0; x <= r.x1; ++x)
                        for (int z = r.z0; z <= r.z1; ++z) f(i, CellHash(x, z) & mask);
                }
            };
            eachCell([&](size_t, std::uint32_t h) { ++start[h + 1]; });
            for (size_t h = 0; h < slots; ++h) start[h + 1] += start[h];
            fill.assign(start.begin(), start.end() - 1);
            entries.resize(total);
            eachCell([&](size_t i, std::uint32_t h) {
                entries[static_cast<size_t>(fill[h]++)] = {static_cast<int>(i), proxies[i].shape.bounds};
            });
            for (size_t i = 0; i < proxies.size(); ++i)
                if (member(proxies[i]) &&
                    Range(proxies[i].shape.bounds, inv).Count() > MAX_CELLS_PER_COLLIDER)
                    big.push_back(static_cast<int>(i));
        }
        // Calls visit(proxy) for every entry in the cells of `r` whose bounds meet `bounds`, and for
        // every big one (the caller tests those).
        template <class F>
        void Visit(const CellRange& r, const Bounds& bounds, F&& visit) const {
            if (start.empty()) return;
            for (int x = r.x0; x <= r.x1; ++x)
                for (int z = r.z0; z <= r.z1; ++z) {
                    const std::uint32_t h = CellHash(x, z) & mask;
                    for (int e = start[h], end = start[h + 1]; e < end; ++e) {
                        const Entry& entry = entries[static_cast<size_t>(e)];
                        if (entry.bounds.Intersects(bounds)) visit(entry.proxy);
                    }
                }
            for (int j : big) visit(j);
        }
    };

    static CellRange Range(const Bounds& b, float inv) {
        return {Cell(b.min.x, inv), Cell(b.max.x, inv), Cell(b.min.z, inv), Cell(b.max.z, inv)};
    }

    std::vector<Rigidbody*> bodies;
    std::vector<std::pair<const GameObject*, int>> bodyObjects;  // (object, index into bodies), sorted
    // One proxy per registered collider, at the collider's index in the registration list; kept between
    // steps, so a still shape is neither built nor copied again.
    std::vector<Proxy> proxies;
    std::vector<Proxy> reordered;  // scratch of Tidy
    std::vector<int> bodyStart;    // proxies of body b: bodyProxies[bodyStart[b] .. bodyStart[b + 1])
    std::vector<int> bodyProxies;
    std::vector<int> bodyFill;

    // Static colliders stay in their own grid, built again only when its members change (one joins,
    // leaves or changes its shape); everything that moves goes into the moving grid, built every step.
    Grid staticGrid;
    Grid movingGrid;
    std::vector<char> staticMember;  // proxy i is in the static grid as built
    bool staticDirty = true;
    std::vector<Bounds> boxes;  // bounds of every proxy as of the last grid build, packed for queries
    std::vector<std::uint32_t> marks;
    std::uint32_t stamp = 0;

    std::vector<int> candidates;
    std::vector<Report> reports;

    void TranslateBody(int b, const glm::vec3& d) {
        for (int k = bodyStart[static_cast<size_t>(b)]; k < bodyStart[static_cast<size_t>(b) + 1]; ++k)
            proxies[static_cast<size_t>(bodyProxies[static_cast<size_t>(k)])].shape.Translate(d);
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine), _step(std::make_unique<Step>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _colliders)
        if (c) c->_world = nullptr;
    for (Rigidbody* b : _bodies)
        if (b) b->_world = nullptr;
}

void PhysicsWorld::SetCellSize(float size) {
    _cellSize = size > 1e-3f ? size : 1e-3f;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider& c) {
    if (c._world == this) return;
    c._world = this;
    c._worldIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    _collidersDirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c._world != this) return;
    _colliders[static_cast<size_t>(c._worldIndex)] = nullptr;
    c._world = nullptr;
    c._worldIndex = -1;
    _collidersDirty = true;
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b._world == this) return;
    b._world = this;
    b._worldIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&b);
    _bodiesDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b._world != this) return;
    _bodies[static_cast<size_t>(b._worldIndex)] = nullptr;
    b._world = nullptr;
    b._worldIndex = -1;
    b._stepIndex = -1;
    _bodiesDirty = true;
}

void PhysicsWorld::Tidy() {
    auto compactAndSort = [](auto& list) {
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        std::sort(list.begin(), list.end(),
                  [](auto* a, auto* b) { return a->InstanceId() < b->InstanceId(); });
    };
    if (_collidersDirty) {
        // Proxies follow their colliders to their new places; a collider added since the last step
        // (its index lies beyond the old list) starts with an empty one.
        Step& s = *_step;
        compactAndSort(_colliders);
        s.reordered.resize(_colliders.size());
        for (size_t i = 0; i < _colliders.size(); ++i) {
            const size_t old = static_cast<size_t>(_colliders[i]->_worldIndex);
            const bool kept = old < s.proxies.size() && s.proxies[old].collider == _colliders[i];
            s.reordered[i] = kept ? s.proxies[old] : Step::Proxy{};
            _colliders[i]->_worldIndex = static_cast<int>(i);
        }
        s.proxies.swap(s.reordered);
        s.staticDirty = true;
    }
    if (_bodiesDirty) {
        compactAndSort(_bodies);
        for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_worldIndex = static_cast<int>(i);
    }
    _collidersDirty = _bodiesDirty = false;
}

size_t PhysicsWorld::ColliderCount() const {
    return static_cast<size_t>(
        std::count_if(_colliders.begin(), _colliders.end(), [](auto* c) { return c; }));
}

size_t PhysicsWorld::BodyCount() const {
    return static_cast<size_t>(std::count_if(_bodies.begin(), _bodies.end(), [](auto* b) { return b; }));
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnPhysicsStep(float dt) {
    _stats = {};
    ++_stepCount;
    Tidy();
    MoveBodies(dt);
    Gather();
    KeepOnFloor();
    BuildGrids();
    ResolveBodies();
    CollectReports();
    Deliver();
}

void PhysicsWorld::MoveBodies(float dt) {
    Step& s = *_step;
    s.bodies.clear();
    if (const size_t room = _bodies.capacity(); s.bodies.capacity() < room) {  // as in Gather
        s.bodies.reserve(room);
        s.bodyObjects.reserve(room);
        s.bodyStart.reserve(room + 1);
        s.bodyFill.reserve(room + 1);
    }
    for (Rigidbody* b : _bodies) {
        if (!b) continue;
        if (!Live(*b)) {
            b->_stepIndex = -1;
            continue;
        }
        b->_stepIndex = static_cast<int>(s.bodies.size());
        s.bodies.push_back(b);
        Transform& t = b->GetTransform();
        if (b->_hasNextRotation) t.SetRotation(b->_nextRotation);
        if (b->_hasNextPosition) t.SetPosition(b->_nextPosition);
        b->_hasNextRotation = b->_hasNextPosition = false;
        if (b->_isKinematic) continue;

        glm::vec3 v = b->_velocity;
        if (b->_useGravity) v += _gravity * dt;
        if (b->_drag > 0.0f) v /= 1.0f + b->_drag * dt;
        glm::vec3 w = b->_angularVelocity;
        const std::uint8_t frozen = b->Constraints();
        for (int k = 0; k < 3; ++k) {
            if (frozen & (FREEZE_POSITION_X << k)) v[k] = 0.0f;
            if (frozen & (FREEZE_ROTATION_X << k)) w[k] = 0.0f;
        }
        b->_velocity = v;
        b->_angularVelocity = w;
        if (v != glm::vec3(0.0f)) t.SetPosition(t.Position() + v * dt);
        const float speed = glm::length(w);
        if (speed > 1e-9f) t.SetRotation(glm::angleAxis(speed * dt, w / speed) * t.Rotation());
    }
    _stats.bodies = static_cast<int>(s.bodies.size());
}

void PhysicsWorld::Gather() {
    Step& s = *_step;
    // Which object carries which enabled body: a sorted list searched for each collider's ancestors
    // (cheaper than asking every object on the way for its components).
    s.bodyObjects.clear();
    for (size_t b = 0; b < s.bodies.size(); ++b)
        s.bodyObjects.push_back({&s.bodies[b]->GetGameObject(), static_cast<int>(b)});
    std::sort(s.bodyObjects.begin(), s.bodyObjects.end());
    auto bodyOf = [&](const GameObject& o) {
        if (s.bodyObjects.empty()) return -1;
        for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
            const std::pair<const GameObject*, int> key{&t->GetGameObject(), -1};
            auto it = std::lower_bound(s.bodyObjects.begin(), s.bodyObjects.end(), key);
            if (it != s.bodyObjects.end() && it->first == key.first) return it->second;
        }
        return -1;
    };
    // Per-collider lists follow the registration list's capacity, so that they grow when it does and
    // not again whenever a pooled collider comes and goes.
    if (const size_t room = _colliders.capacity(); s.marks.capacity() < room) {
        for (auto* list : {&s.proxies, &s.reordered}) list->reserve(room);
        s.marks.reserve(room);
        s.boxes.reserve(room);
        s.staticMember.reserve(room);
        s.bodyProxies.reserve(room);
    }
    s.proxies.resize(_colliders.size());
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider* c = _colliders[i];
        Step::Proxy& p = s.proxies[i];
        if (!c || !Live(*c)) {
            p.collider = nullptr;
            continue;
        }
        const bool fresh = p.collider != c;  // not in the last step
        bool rebuilt = false;
        const detail::WorldShape& shape = c->CurrentShape(&rebuilt);
        if (rebuilt && !fresh) c->_movedAtStep = _stepCount;
        p.collider = c;
        p.object = &c->GetGameObject();
        p.body = bodyOf(*p.object);
        p.trigger = c->IsTrigger();
        p.moving = p.body >= 0 || _stepCount - c->_movedAtStep < SETTLE_STEPS;
        // Bodies' proxies are moved by the solver: they start from the collider's shape every step.
        if (fresh || rebuilt || p.body >= 0) p.shape = shape;
        ++_stats.colliders;
    }

    s.bodyStart.assign(s.bodies.size() + 1, 0);
    for (const auto& p : s.proxies)
        if (p.collider && p.body >= 0) ++s.bodyStart[static_cast<size_t>(p.body) + 1];
    for (size_t b = 0; b < s.bodies.size(); ++b) s.bodyStart[b + 1] += s.bodyStart[b];
    s.bodyProxies.assign(static_cast<size_t>(s.bodyStart.back()), 0);
    s.bodyFill.assign(s.bodyStart.begin(), s.bodyStart.end() - 1);
    for (size_t i = 0; i < s.proxies.size(); ++i)
        if (const int b = s.proxies[i].body; s.proxies[i].collider && b >= 0)
            s.bodyProxies[static_cast<size_t>(s.bodyFill[static_cast<size_t>(b)]++)] = static_cast<int>(i);
}

void PhysicsWorld::KeepOnFloor() {
    Step& s = *_step;
    for (size_t b = 0; b < s.bodies.size(); ++b) {
        Rigidbody& body = *s.bodies[b];
        if (body._isKinematic) continue;
        Transform& t = body.GetTransform();
        float bottom = INFINITY;
        for (int k = s.bodyStart[b]; k < s.bodyStart[b + 1]; ++k) {
            const auto& p = s.proxies[static_cast<size_t>(s.bodyProxies[static_cast<size_t>(k)])];
            if (!p.trigger) bottom = std::min(bottom, p.shape.bounds.min.y);
        }
        if (bottom == INFINITY) bottom = t.Position().y;
        if (!(bottom < _floorHeight)) continue;
        const glm::vec3 lift{0.0f, _floorHeight - bottom, 0.0f};
        t.SetPosition(t.Position() + lift);
        s.TranslateBody(static_cast<int>(b), lift);
        if (body._velocity.y < 0.0f) body._velocity.y = 0.0f;
    }
}

void PhysicsWorld::BuildGrids() {
    Step& s = *_step;
    const size_t n = s.proxies.size();
    s.marks.assign(n, 0);
    s.stamp = 0;
    s.boxes.resize(n);
    for (size_t i = 0; i < n; ++i)
        if (s.proxies[i].collider) s.boxes[i] = s.proxies[i].shape.bounds;
    if (_broadphase == Broadphase::BruteForce) {
        s.staticDirty = true;  // built anew when the grid is used again
        return;
    }
    auto isStatic = [](const Step::Proxy& p) { return p.collider && !p.moving; };
    if (!s.staticDirty && s.staticGrid.cellSize == _cellSize) {
        for (size_t i = 0; i < n && !s.staticDirty; ++i)
            if (isStatic(s.proxies[i]) != (s.staticMember[i] != 0)) s.staticDirty = true;
    } else {
        s.staticDirty = true;
    }
    if (s.staticDirty) {
        s.staticGrid.Build(s.proxies, _cellSize, isStatic);
        s.staticMember.resize(n);
        for (size_t i = 0; i < n; ++i) s.staticMember[i] = isStatic(s.proxies[i]) ? 1 : 0;
        s.staticDirty = false;
        ++_stats.staticBuilds;
    }
    BuildMovingGrid();
}

void PhysicsWorld::BuildMovingGrid() {
    Step& s = *_step;
    if (_broadphase == Broadphase::BruteForce) return;
    s.movingGrid.Build(s.proxies, _cellSize, [](const Step::Proxy& p) { return p.collider && p.moving; });
}

void PhysicsWorld::Query(const Bounds& bounds, std::vector<int>& out) {
    Step& s = *_step;
    out.clear();
    const float inv = 1.0f / _cellSize;
    const Step::CellRange r = Step::Range(bounds, inv);
    if (_broadphase == Broadphase::BruteForce || r.Count() > 4 * MAX_CELLS_PER_COLLIDER) {
        for (size_t j = 0; j < s.boxes.size(); ++j)
            if (s.proxies[j].collider && s.boxes[j].Intersects(bounds)) out.push_back(static_cast<int>(j));
        return;
    }
    if (++s.stamp == 0) {
        std::fill(s.marks.begin(), s.marks.end(), 0);
        s.stamp = 1;
    }
    auto visit = [&](int j) {
        auto& mark = s.marks[static_cast<size_t>(j)];
        if (mark == s.stamp) return;
        mark = s.stamp;
        if (s.boxes[static_cast<size_t>(j)].Intersects(bounds)) out.push_back(j);
    };
    s.staticGrid.Visit(r, bounds, visit);
    s.movingGrid.Visit(r, bounds, visit);
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::ResolveBodies() {
    Step& s = *_step;
    bool moved = false;
    for (size_t b = 0; b < s.bodies.size(); ++b) {
        Rigidbody& body = *s.bodies[b];
        if (body._isKinematic) continue;
        Transform& bt = body.GetTransform();
        glm::vec3 freeze{1.0f};
        for (int k = 0; k < 3; ++k)
            if (body.Constraints() & (FREEZE_POSITION_X << k)) freeze[k] = 0.0f;
        for (int pass = 0; pass < SOLVER_PASSES; ++pass) {
            bool pushed = false;
            for (int k = s.bodyStart[b]; k < s.bodyStart[b + 1]; ++k) {
                const size_t own = static_cast<size_t>(s.bodyProxies[static_cast<size_t>(k)]);
                if (s.proxies[own].trigger) continue;
                Query(s.proxies[own].shape.bounds, s.candidates);
                for (int j : s.candidates) {
                    const Step::Proxy& other = s.proxies[static_cast<size_t>(j)];
                    if (other.trigger || other.body == static_cast<int>(b)) continue;
                    if (other.object->GetTransform().IsChildOf(bt)) continue;
                    glm::vec2 push;
                    const float rise = detail::Rise(s.proxies[own].shape, other.shape);
                    if (rise > 1e-4f && rise <= STEP_HEIGHT && freeze.y > 0.0f &&
                        detail::FootprintPush(s.proxies[own].shape, other.shape, push)) {
                        // A low solid underfoot: the body steps onto it rather than being pushed aside.
                        const glm::vec3 lift{0.0f, rise, 0.0f};
                        bt.SetPosition(bt.Position() + lift);
                        s.TranslateBody(static_cast<int>(b), lift);
                        if (body._velocity.y < 0.0f) body._velocity.y = 0.0f;
                        pushed = moved = true;
                        continue;
                    }
                    if (!detail::GroundPush(s.proxies[own].shape, other.shape, push)) continue;
                    const glm::vec3 d = glm::vec3(push.x, 0.0f, push.y) * freeze;
                    const float len = glm::length(d);
                    if (len < 1e-7f) continue;
                    bt.SetPosition(bt.Position() + d);
                    s.TranslateBody(static_cast<int>(b), d);
                    // Lose the speed that points into the solid.
                    const glm::vec3 n = d / len;
                    const float into = glm::dot(body._velocity, n);
                    if (into < 0.0f) body._velocity -= n * into;
                    pushed = moved = true;
                }
            }
            if (!pushed) break;
        }
    }
    if (moved) {
        // Only bodies moved: their bounds, and the moving grid.
        for (size_t b = 0; b < s.bodies.size(); ++b)
            for (int k = s.bodyStart[b]; k < s.bodyStart[b + 1]; ++k) {
                const size_t i = static_cast<size_t>(s.bodyProxies[static_cast<size_t>(k)]);
                s.boxes[i] = s.proxies[i].shape.bounds;
            }
        BuildMovingGrid();
    }
}

void PhysicsWorld::CollectReports() {
    Step& s = *_step;
    s.reports.clear();
    // Whether a report to the object could reach anyone: false once every component of it is known to
    // leave OnTriggerOverlap alone (a component added later is asked again).
    auto hasListener = [](const GameObject& o) {
        for (const auto& c : o.Components())
            if (!c->_ignoresOverlaps) return true;
        return false;
    };
    for (size_t i = 0; i < s.proxies.size(); ++i) {
        const Step::Proxy& p = s.proxies[i];
        if (!p.collider || !p.trigger || p.body < 0 || !hasListener(*p.object)) continue;
        Query(p.shape.bounds, s.candidates);
        for (int j : s.candidates) {
            const Step::Proxy& q = s.proxies[static_cast<size_t>(j)];
            if (q.object == p.object) continue;
            ++_stats.candidates;
            if (detail::Overlap(p.shape, q.shape))
                s.reports.push_back({p.collider->GetHandle(), q.collider->GetHandle()});
        }
    }
    _stats.reports = static_cast<int>(s.reports.size());
}

void PhysicsWorld::Deliver() {
    std::vector<Step::Report> reports;
    reports.swap(_step->reports);
    for (const Step::Report& r : reports) {
        auto alive = [&r] {
            auto* trigger = static_cast<Collider*>(r.trigger.Get());
            auto* other = static_cast<Collider*>(r.other.Get());
            return trigger && other && Live(*trigger) && Live(*other);
        };
        if (!alive()) continue;
        auto* trigger = static_cast<Collider*>(r.trigger.Get());
        auto* other = static_cast<Collider*>(r.other.Get());
        GameObject& go = trigger->GetGameObject();
        const Handle object = go.GetHandle();
        ++_stats.delivered;
        // Components are walked by index: a report may add components. Anything a report did to the
        // world is looked at again before the next call.
        for (size_t k = 0; k < go.Components().size(); ++k) {
            Component* c = go.Components()[k].get();
            if (c->_ignoresOverlaps || !c->IsActiveAndEnabled()) continue;
            const std::string_view type = c->TypeName();
            _engine.RunAs({go.SceneId(), object}, [&] {
                try {
                    c->OnTriggerOverlap(*other);
                } catch (const std::exception& e) {
                    auto* o = static_cast<GameObject*>(object.Get());
                    log::Error("Exception in {} on '{}': {}", type.empty() ? "component" : type,
                               o ? o->Path() : "(destroyed)", e.what());
                } catch (...) {
                    auto* o = static_cast<GameObject*>(object.Get());
                    log::Error("Unknown exception in a component on '{}'", o ? o->Path() : "(destroyed)");
                }
            });
            if (!alive()) break;
        }
    }
    reports.clear();
    if (_step->reports.empty()) _step->reports.swap(reports);  // keep the capacity
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   bool includeTriggers) const {
    detail::WorldShape probe;
    probe.kind = ColliderShape::Sphere;
    probe.p0 = probe.p1 = center;
    probe.radius = std::max(0.0f, radius);
    probe.ComputeBounds();
    std::vector<Collider*> out;
    for (Collider* c : _colliders) {
        if (!c || !Live(*c) || (!includeTriggers && c->IsTrigger())) continue;
        if (detail::Overlap(probe, c->CurrentShape())) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

}  // namespace engine
