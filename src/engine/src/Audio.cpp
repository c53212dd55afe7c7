/*
 * Plays named synthesised sounds through the mixer and can record the mix to a WAV file. A play
 * request picks a variant, is counted and noted, and reaches the mixer only while output is on,
 * which here happens between StartCapture and FinishCapture. Positional plays first turn a world
 * position into gain and pan relative to the live camera. CaptureFrame must run once per frame
 * during a capture, since it is what pulls samples out of the mixer.
 */
#include "engine/Audio.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/CameraDirector.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"

namespace engine {

Audio::Audio(Engine& engine) : _engine(engine), _mixer(std::make_unique<AudioMixer>()) {}

// Closes a capture that is still open; nobody is left to receive the error text, so it is dropped.
Audio::~Audio() {
    std::string error;
    FinishCapture(error);
}

void Audio::AddSound(std::shared_ptr<const SynthSound> sound) {
    if (!sound) return;
    const std::string name = sound->name;
    _sounds[name] = std::move(sound);
}

int Audio::Variants(const std::string& name) const {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? 0 : static_cast<int>(it->second->variants.size());
}

// Returns the mixer's voice id, or 0 when nothing was started. The variant is clamped, so asking
// for 7 of 3 variants plays index 2.
std::uint32_t Audio::Play(const std::string& name, int variant, float gain, float pan) {
    auto it = _sounds.find(name);
    if (it == _sounds.end() || it->second->variants.empty()) {
        // One warning per name, however often the missing sound is requested.
        if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
            _warned.push_back(name);
            log::Warning("audio: no sound named \"{}\"", name);
        }
        return 0;
    }
    const SynthSound& s = *it->second;
    variant = std::clamp(variant, 0, static_cast<int>(s.variants.size()) - 1);
    // Counted and noted before the output check, so the play counts are also right when no sound
    // is being produced.
    ++_counts[name];
    if (_played.size() < MAX_PLAYED)
        _played.push_back({_engine.GetClock().frameCount, Time::SecondsOf(_engine.GetClock().tick), name,
                           variant, gain, pan});
    if (!_output || gain <= 0.0f) return 0;
    const std::vector<float>& clip = s.variants[static_cast<size_t>(variant)];
    // The clip is passed as a pointer and a length, not as a copy of the samples.
    return _mixer->Play({clip.data(), static_cast<std::uint32_t>(clip.size())}, s.bus, gain, pan, s.loop);
}

// Without a live camera the sound plays at full gain in the middle. Distance is measured on the
// ground plane from the camera's follow target if it has one, else from the camera; left and right
// always follow the camera's own right axis.
void Audio::Placement(const glm::vec3& position, float& gain, float& pan) const {
    gain = 1.0f;
    pan = 0.0f;
    // The live camera only: asking for the main camera would make one in a world that has none.
    auto* director = _engine.FindSystem<CameraDirector>();
    VirtualCamera* live = director ? director->LiveCamera() : nullptr;
    if (!live) return;
    const Transform& camera = live->GetTransform();
    const Transform* target = live->Follow();
    const glm::vec3 listener = target ? target->Position() : camera.Position();
    const glm::vec3 d = position - listener;
    const float distance = glm::length(glm::vec2(d.x, d.z));
    // Written as a negated comparison so that a NaN distance also ends up silent.
    if (!(distance < MAX_DISTANCE)) {
        gain = 0.0f;
        return;
    }
    // Full gain up to NEAR_DISTANCE, then falling: ROLLOFF units further out it is 1 / (1 + 1) =
    // 0.5, and at three times ROLLOFF 0.25.
    gain = 1.0f / (1.0f + std::max(0.0f, distance - NEAR_DISTANCE) / ROLLOFF);
    pan = std::clamp(glm::dot(d, camera.Right()) / PAN_DISTANCE, -1.0f, 1.0f) * MAX_PAN;
}

std::uint32_t Audio::PlayAt(const std::string& name, const glm::vec3& position, int variant, float gain) {
    float g = 1.0f, pan = 0.0f;
    Placement(position, g, pan);
    return Play(name, variant, gain * g, pan);
}

void Audio::Stop(std::uint32_t voice) {
    if (voice != 0) _mixer->Stop(voice);
}

void Audio::SetVolumes(float sfx, float music, bool muted) {
    _sfx = std::clamp(sfx, 0.0f, 1.0f);
    _music = std::clamp(music, 0.0f, 1.0f);
    _muted = muted;
    _mixer->SetBusGain(AudioBus::Sfx, _sfx);
    _mixer->SetBusGain(AudioBus::Music, _music);
    ApplyMaster();
}

void Audio::SetBackground(bool background) {
    _background = background;
    ApplyMaster();
}

// Mute and background are separate flags, so coming back to the foreground does not undo a mute.
void Audio::ApplyMaster() {
    _mixer->SetMasterGain(_muted || _background ? 0.0f : 1.0f);
}

int Audio::PlayCount(const std::string& name) const {
    auto it = _counts.find(name);
    return it == _counts.end() ? 0 : it->second;
}

bool Audio::StartCapture(const std::filesystem::path& wav, std::string& error) {
    if (!_wav.Open(wav, AudioMixer::SAMPLE_RATE, error)) return false;
    _wavPath = wav;
    _capturedTicks = 0;
    _capturedFrames = 0;
    _output = true;
    return true;
}

void Audio::CaptureFrame() {
    if (!_wav.IsOpen()) return;
    // Every frame is one tick of real time, paused or not: 800 samples at 60 frames a second.
    _capturedTicks += 1;
    // Derived from the total tick count and not added up per frame, so a fraction lost to integer
    // division in one frame is made up in a later one.
    const auto target =
        static_cast<std::uint64_t>(_capturedTicks) * AudioMixer::SAMPLE_RATE / Clock::TICKS_PER_SECOND;
    if (target <= _capturedFrames) return;
    const size_t frames = static_cast<size_t>(target - _capturedFrames);
    // Two floats per frame, left and right interleaved.
    _scratch.resize(frames * 2);
    _mixer->Render(_scratch.data(), frames);
    _wav.Append(_scratch.data(), frames);
    _capturedFrames = target;
}

// With no capture open this succeeds without doing anything. Output is switched off before the
// close, so it is off even when the close fails.
bool Audio::FinishCapture(std::string& error) {
    if (!_wav.IsOpen()) return true;
    _output = false;
    if (!_wav.Close()) {
        error = _wavPath.string() + ": could not be written in full";
        return false;
    }
    return true;
}

}  // namespace engine
