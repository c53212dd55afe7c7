// The game's sound: renders assets/audio/Sounds.json once (the first scene load of a world), applies the
// comfort settings' volumes, keeps the music loop going while there is an output, and plays a sound for
// every PlaySoundEvent, button click and win.
//
// Coins picked up within COIN_RUN_GAP seconds of each other step up the CoinPickup sound's scale (its
// "steps"), one step a coin up to the top; a pause starts the run again at the bottom.
//
// A moment raised several times in one frame (four children set down at once) sounds once.
//
// A file with errors is reported, error by error, in the log and the game plays silent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/EngineSystem.h"
#include "frame/GameEvents.h"

namespace engine {
class Audio;
class Button;
class Engine;
class UiSystem;
}  // namespace engine

namespace Services::Audio {

class GameSounds final : public engine::EngineSystem {
  public:
    static constexpr const char* SOUNDS_FILE = "audio/Sounds.json";
    static constexpr const char* MUSIC = "Music";
    static constexpr double COIN_RUN_GAP = 0.6;  // game seconds

    explicit GameSounds(engine::Engine& engine);
    ~GameSounds() override;

    void OnSceneLoaded(int sceneId, const nlohmann::json& settings) override;
    void OnAfterFrameHooks(float dt) override;

    // Reads the comfort settings from the preference store into the mixer's volumes.
    void ApplySettings();
    // Loads the sounds now when they are not yet (the first scene load does it otherwise).
    bool EnsureLoaded();
    bool Loaded() const { return _loaded; }
    int CoinStep() const { return _coinStep; }

  private:
    void OnPlaySound(const Events::PlaySoundEvent& e);
    void OnCompleted(const Events::GameCompletedEvent& e);
    void OnAnyClick(engine::Button& button);

    engine::Engine& _engine;
    bool _loaded = false, _tried = false;
    engine::UiSystem* _ui = nullptr;  // subscribed to for the click sound
    std::uint32_t _music = 0;         // the music's voice; 0: not playing
    double _lastCoin = -1e9;          // game time of the last coin picked up
    int _coinStep = -1;
    std::array<int, Events::SOUND_CUE_COUNT> _lastFrame{};  // frame each cue last played in
};

}  // namespace Services::Audio
