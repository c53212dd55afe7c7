#include "effects/Effects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundEvents.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace Gameplay::Effects {

namespace {
// Effects that end by themselves are kept when done, not destroyed: a level puffs at every child set
// down, and building each puff from its template again allocated every time.
struct Kept {
    std::string name;  // the template's
    engine::WeakRef<engine::GameObject> object;
};
std::vector<Kept> g_kept;  // of every engine; an entry goes with its object (its scene unloaded)
}  // namespace

engine::GameObject* PlayAt(const char* name, const glm::vec3& position) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || engine->HasQuit() || engine->ActiveSceneId() == 0) return nullptr;
    auto made = engine->Scenes().LoadTemplate(name);
    if (!made) {
        // The scene manager caches the failure: say it once a run.
        static std::vector<std::string> told;
        if (std::find(told.begin(), told.end(), name) == told.end()) {
            told.push_back(name);
            engine::log::Error("effects: {}", made.ErrorText());
        }
        return nullptr;
    }
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    // A finished instance of this effect in the active scene plays again; a new one only when all are
    // still playing.
    for (size_t i = 0; i < g_kept.size();) {
        engine::GameObject* kept = g_kept[i].object.Get();
        if (!kept) {
            g_kept[i] = g_kept.back();
            g_kept.pop_back();
            continue;
        }
        if (&kept->GetEngine() == engine && kept->SceneId() == engine->ActiveSceneId() &&
            !kept->ActiveSelf() && g_kept[i].name == name) {
            kept->GetTransform().SetPositionAndRotation(position, upright);
            kept->SetActive(true);
            return kept;
        }
        ++i;
    }
    engine::GameObject* instance = engine::Instantiate(made.Value(), position, upright);
    if (!instance) return nullptr;
    bool keep = false;
    for (engine::ParticleEffect* effect : instance->GetComponentsInChildren<engine::ParticleEffect>())
        if (effect->DestroyWhenDone()) {
            effect->SetDeactivateWhenDone(true);
            keep = true;
        }
    if (keep) g_kept.push_back({name, engine::WeakRef<engine::GameObject>(instance)});
    return instance;
}

void PopIn(engine::GameObject& view) {
    engine::Transform& t = view.GetTransform();
    const glm::vec3 rest = t.LocalScale();
    t.SetLocalScale(glm::vec3(0.0f));
    engine::tween::NewSequence()
        .Append(
            engine::tween::Scale(t, rest * POP_OVERSHOOT, POP_GROW_SECONDS).SetEase(engine::Ease::OutQuad))
        .Append(engine::tween::Scale(t, rest, POP_SETTLE_SECONDS).SetEase(engine::Ease::InOutSine));
}

void PurchaseMoment(engine::GameObject* view, const glm::vec3& position) {
    Services::Audio::RaiseSound(Services::Events::SoundCue::Purchase, position);
    PlayAt(COIN_BURST, position + glm::vec3(0.0f, 0.8f, 0.0f));
    if (view && view->ActiveInHierarchy()) PopIn(*view);
}

}  // namespace Gameplay::Effects
