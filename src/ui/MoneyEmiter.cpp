/*
 * Creates coins over several frames and later launches them one after another on two-leg tweens.
 * Emit and Push only start sequences and return at once, so a caller waits for OnEmitCoinsEvent
 * before calling Push; an earlier Push would fly just the coins made so far. Both sequences share
 * _coins, which holds weak references because the coins can be destroyed independently.
 */
#include "ui/MoneyEmiter.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "ui/CoinView.h"

namespace Gameplay::Level::UI {

void MoneyEmiter::Reflect(engine::ComponentType<MoneyEmiter>& t) {
    t.Field("spawnRadius", &MoneyEmiter::spawnRadius)
        .Field("minDuration", &MoneyEmiter::minDuration)
        .Field("maxDuration", &MoneyEmiter::maxDuration);
}

void MoneyEmiter::Emit(const engine::ObjectTemplate& coinPrefab, int addedSum, int partCount) {
    // Raised to at least 1 before the division below, which would otherwise divide by zero. An
    // added sum of 47 in 10 parts gives 4 per coin, 40 in all.
    partCount = std::max(1, partCount);
    StartSequence(EmitRoutine(coinPrefab, addedSum / partCount, partCount));
}

// The template is taken by value because the sequence runs on after Emit has returned, when the
// caller's reference may no longer be valid.
engine::Sequence MoneyEmiter::EmitRoutine(engine::ObjectTemplate coinPrefab, int sum, int partCount) {
    _coins.clear();
    for (int i = 0; i < partCount; ++i) {
        engine::GameObject* coin = engine::Instantiate(coinPrefab, GetTransform().Position(),
                                                       glm::quat(1, 0, 0, 0), &GetTransform());
        if (coin) {
            if (CoinView* view = coin->GetComponent<CoinView>())
                view->Init(sum);
            else
                engine::log::Warning("MoneyEmiter on '{}': the coin template '{}' has no CoinView",
                                     GetGameObject().Path(), coinPrefab.Name());
            _coins.emplace_back(coin);
            coin->SetActive(false);
        }
        // Waits a frame even when no coin could be made, so the notice below comes after partCount
        // frames in either case.
        co_await engine::NextFrame();
    }
    OnEmitCoinsEvent.Raise();
}

void MoneyEmiter::Push(engine::Transform& target) {
    StartSequence(PushRoutine(engine::WeakRef<engine::GameObject>(&target.GetGameObject())));
}

engine::Sequence MoneyEmiter::PushRoutine(engine::WeakRef<engine::GameObject> target) {
    // Works on a copy because the loop pauses between coins, and a new burst may clear and refill
    // _coins in the meantime.
    const auto coins = _coins;
    for (const auto& ref : coins) {
        // A destroyed coin is skipped but its interval still passes. Ten coins start at 0, 0.05
        // and so on up to 0.45 s.
        if (engine::GameObject* coin = ref.Get()) Fly(*coin, target);
        co_await engine::WaitSeconds(LAUNCH_INTERVAL);
    }
}

void MoneyEmiter::Fly(engine::GameObject& coin, engine::WeakRef<engine::GameObject> target) {
    coin.SetActive(true);
    engine::Random& random = engine::Engine::Current().GetRandom();
    const float scatterDuration = random.Range(SCATTER_MIN_DURATION, SCATTER_MAX_DURATION);
    const float x = random.Range(-spawnRadius, spawnRadius);
    const float y = random.Range(-spawnRadius, spawnRadius);
    const glm::vec3 scatterPoint = GetTransform().TransformPoint({x, y, 0.0f});
    engine::Transform* coinTransform = &coin.GetTransform();
    // Copied into locals so that the completion handler captures no pointer to the emitter and
    // does not depend on it when the first leg ends.
    const float minD = minDuration, maxD = maxDuration;
    engine::tween::Move(*coinTransform, scatterPoint, scatterDuration)
        .OnComplete([coinTransform, target, minD, maxD] {
            // The coin's tween is dropped with its object, so the coin exists here; the target may not.
            engine::GameObject* to = target.Get();
            // Without a target the coin gets no second leg and stays visible at its scatter point.
            if (!to) return;
            const float duration = engine::Engine::Current().GetRandom().Range(minD, maxD);
            engine::tween::Move(*coinTransform, to->GetTransform().Position(), duration);
        });
}

std::vector<engine::GameObject*> MoneyEmiter::Coins() const {
    std::vector<engine::GameObject*> out;
    for (const auto& ref : _coins)
        if (engine::GameObject* coin = ref.Get()) out.push_back(coin);
    return out;
}

}  // namespace Gameplay::Level::UI
