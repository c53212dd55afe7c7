#include "engine/Object.h"

#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {

struct Registry {
    std::vector<Object*> objects{nullptr};  // slot 0 is never used
    std::vector<std::uint32_t> generations{0};
    std::vector<std::uint32_t> freeSlots;
    int nextInstanceId = 1;
};

// The current engine's registry: ids and handles of one engine are its own, so two engines in one process
// number their objects as they would alone. Objects made with no engine running use the process's own.
Registry& Reg() {
    if (Engine* engine = Engine::TryCurrent()) return engine->Local<Registry>();
    static Registry none;
    return none;
}

}  // namespace

bool Handle::IsAlive() const {
    return Get() != nullptr;
}

Object* Handle::Get() const {
    const Registry& r = Reg();
    if (slot == 0 || slot >= r.objects.size() || r.generations[slot] != generation) return nullptr;
    return r.objects[slot];
}

Object::Object() {
    Registry& r = Reg();
    std::uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.objects.size());
        r.objects.push_back(nullptr);
        r.generations.push_back(0);
    }
    r.objects[slot] = this;
    _handle = {slot, r.generations[slot]};
    _instanceId = r.nextInstanceId++;
}

void Object::NewGeneration() {
    Registry& r = Reg();
    _handle.generation = ++r.generations[_handle.slot];
}

Object::~Object() {
    Registry& r = Reg();
    r.objects[_handle.slot] = nullptr;
    // Old handles stop matching before the slot is reused: after {5, 0} dies, the next object
    // there is {5, 1}, and Get on {5, 0} returns null.
    ++r.generations[_handle.slot];
    r.freeSlots.push_back(_handle.slot);
}

}  // namespace engine
