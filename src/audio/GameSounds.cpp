/*
 * Turns game events, button clicks and scene loads into calls on the engine's audio system. Event
 * listeners are attached for the object's whole life, but they stay silent until a scene load, or
 * a direct EnsureLoaded call, has handed the rendered sounds to the mixer. The audio system is
 * looked up anew at each use and may be absent, while the UI system's pointer is kept for
 * unsubscribing. Music is driven from the frame hook rather than from an event.
 */
#include "audio/GameSounds.h"

#include <map>
#include <memory>
#include <vector>

#include "data/ComfortSettings.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/SoundSynth.h"
#include "engine/Time.h"
#include "engine/UiSystem.h"
#include "frame/EventBus.h"

namespace Services::Audio {

using Events::EventBus;
using Events::EventListener;
using Events::GameCompletedEvent;
using Events::PlaySoundEvent;
using Events::SoundCue;

GameSounds::GameSounds(engine::Engine& engine) : _engine(engine) {
    EventBus<PlaySoundEvent>::AddListener(EventListener(this, &GameSounds::OnPlaySound), false);
    EventBus<GameCompletedEvent>::AddListener(EventListener(this, &GameSounds::OnCompleted), false);
}

// The listeners were registered with this object's address, so they are removed with the same
// object and method pairs before it goes away.
GameSounds::~GameSounds() {
    EventBus<PlaySoundEvent>::RemoveListener(EventListener(this, &GameSounds::OnPlaySound));
    EventBus<GameCompletedEvent>::RemoveListener(EventListener(this, &GameSounds::OnCompleted));
    // The UI system comes later in the engine's order, so it is still there; the engine's other systems
    // may not be, so it is not looked up again here.
    if (_ui) _ui->AnyClickEvent.Unsubscribe(this, &GameSounds::OnAnyClick);
}

bool GameSounds::EnsureLoaded() {
    if (_tried) return _loaded;
    // Set before anything can fail, so the first outcome is final for this object: after a missing
    // audio system or a bad file, later calls return false without reading or logging again.
    _tried = true;
    auto* audio = _engine.FindSystem<engine::Audio>();
    if (!audio || _engine.Options().assetRoot.empty()) return false;
    const auto path = _engine.Options().assetRoot / SOUNDS_FILE;
    auto text = engine::ReadTextFile(path, SOUNDS_FILE);
    if (!text) {
        engine::log::Error("sounds: {}; the game plays silent", text.ErrorText());
        return false;
    }
    // Rendering takes a few tens of milliseconds; a world made again on the same file (a test's, a
    // restart's) takes the sounds already made from it.
    static std::map<std::string, std::vector<std::shared_ptr<const engine::SynthSound>>> rendered;
    // Keyed by the file's whole text, so an edited file is rendered anew. Only successful renders
    // are stored.
    auto cached = rendered.find(text.Value());
    if (cached == rendered.end()) {
        auto json = engine::ParseJson(text.Value(), SOUNDS_FILE);
        if (!json) {
            engine::log::Error("sounds: {}; the game plays silent", json.ErrorText());
            return false;
        }
        const nlohmann::json& root = json.Value();
        if (!root.is_object() || !root.contains("sounds")) {
            engine::log::Error(
                "sounds: {} /sounds: expected an object of named sounds; the game plays silent", SOUNDS_FILE);
            return false;
        }
        auto sounds = engine::SoundSynth::RenderAll(root["sounds"], SOUNDS_FILE);
        if (!sounds) {
            engine::log::Error("sounds: the file has errors; the game plays silent:\n{}", sounds.ErrorText());
            return false;
        }
        // With four texts held, a fifth empties the map before it is added. This must come before
        // the emplace, which gives the iterator used below.
        if (rendered.size() >= 4) rendered.clear();  // a few versions of the file at most
        std::vector<std::shared_ptr<const engine::SynthSound>> made;
        for (engine::SynthSound& s : sounds.Value())
            made.push_back(std::make_shared<const engine::SynthSound>(std::move(s)));
        cached = rendered.emplace(text.Value(), std::move(made)).first;
    }
    for (const auto& s : cached->second) audio->AddSound(s);
    _loaded = true;
    return true;
}

void GameSounds::ApplySettings() {
    auto* audio = _engine.FindSystem<engine::Audio>();
    if (!audio) return;
    const auto s = Data::Player::ComfortSettings::Read(_engine.Prefs());
    audio->SetVolumes(s.SoundVolume, s.MusicVolume, s.Mute);
}

void GameSounds::OnSceneLoaded(int, const nlohmann::json&) {
    EnsureLoaded();
    ApplySettings();
    // Later scene loads find _ui set and skip this, so one click does not get a second handler.
    if (!_ui)
        if ((_ui = _engine.FindSystem<engine::UiSystem>()))
            _ui->AnyClickEvent.Subscribe(this, &GameSounds::OnAnyClick);
}

void GameSounds::OnAfterFrameHooks(float) {
    auto* audio = _engine.FindSystem<engine::Audio>();
    if (!_loaded || !audio) return;
    // Forgetting the voice while there is no output makes the next frame with output start the
    // music again. A Play that returns 0 is likewise retried on the next frame.
    if (!audio->OutputActive()) {
        _music = 0;
        return;
    }
    if (_music == 0 && audio->HasSound(MUSIC)) _music = audio->Play(MUSIC);
}

void GameSounds::OnPlaySound(const PlaySoundEvent& e) {
    auto* audio = _engine.FindSystem<engine::Audio>();
    if (!_loaded || !audio) return;
    // The same sound twice in one frame would only play louder (the copies add up in phase): once.
    const auto cue = static_cast<size_t>(e.Cue);
    // Checked before the coin step, so two coins in one frame count as one step of the run.
    const int frame = _engine.GetClock().frameCount;
    if (cue < _lastFrame.size()) {
        if (_lastFrame[cue] == frame) return;
        _lastFrame[cue] = frame;
    }
    int variant = 0;
    if (e.Cue == SoundCue::CoinPickup) {
        const double now = engine::Time::SecondsOf(_engine.GetClock().tick);
        // Coins at 10.0, 10.5 and 11.2 s give steps 0, 1 and 0, as the last gap of 0.7 exceeds
        // 0.6. With 8 variants the step stays at 7. The first coin starts at 0 because _lastCoin
        // begins far in the past.
        _coinStep =
            now - _lastCoin <= COIN_RUN_GAP ? std::min(_coinStep + 1, audio->Variants("CoinPickup") - 1) : 0;
        _lastCoin = now;
        variant = _coinStep;
    }
    const char* name = Events::CueName(e.Cue);
    if (e.Positioned)
        audio->PlayAt(name, e.Position, variant);
    else
        audio->Play(name, variant);
}

void GameSounds::OnCompleted(const GameCompletedEvent&) {
    if (auto* audio = _engine.FindSystem<engine::Audio>(); audio && _loaded) audio->Play("WinJingle");
}

void GameSounds::OnAnyClick(engine::Button&) {
    if (auto* audio = _engine.FindSystem<engine::Audio>(); audio && _loaded) audio->Play("ButtonClick");
}

}  // namespace Services::Audio
