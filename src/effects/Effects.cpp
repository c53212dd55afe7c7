#include "effects/Effects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundEvents.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace Gameplay::Effects {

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
    return engine::Instantiate(made.Value(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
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
