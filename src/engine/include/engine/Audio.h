// The world's sound service: the clips the game made (SoundSynth) by name, the mixer that plays them,
// the listener that places positioned sounds, the volumes, and where the mixed sound goes.
//
// Output: nothing at first; a front-end that opens an audio device calls SetOutputActive(true) and
// renders the mixer from its callback; headless, StartCapture() writes what the mixer plays into a WAV
// file, CaptureFrame() after each engine frame rendering exactly that frame's share of samples (so the
// file is locked to game frames: the same run gives the same bytes). With no output, Play only records
// (Played() is what tests read) and the mixer is left alone.
//
// Positioned sounds: the listener is the live camera's follow target (the player, in a level), else the
// live camera itself (no live camera: every sound as if at the listener); a sound within NEAR_DISTANCE plays
// at full gain, further ones soften with distance and are silent beyond MAX_DISTANCE; the pan follows the
// sound's offset along the live camera's right axis.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/EngineSystem.h"
#include "engine/SoundSynth.h"
#include "engine/WavWriter.h"

namespace engine {

class Engine;

class Audio final : public EngineSystem {
  public:
    static constexpr float NEAR_DISTANCE = 4.0f;  // metres
    static constexpr float ROLLOFF = 10.0f;       // metres past NEAR_DISTANCE that halve the gain
    static constexpr float MAX_DISTANCE = 45.0f;  // metres
    static constexpr float PAN_DISTANCE = 10.0f;  // metres to the side for a full pan
    static constexpr float MAX_PAN = 0.8f;
    static constexpr size_t MAX_PLAYED = 1 << 16;  // entries Played() keeps

    struct Played {
        int frame = 0;      // the engine's frame count
        double time = 0.0;  // game seconds at the frame's start
        std::string name;
        int variant = 0;
        float gain = 0.0f, pan = 0.0f;
    };

    explicit Audio(Engine& engine);
    ~Audio() override;

    AudioMixer& Mixer() { return *_mixer; }

    // Adds or replaces a sound (while the output plays, replace only what is not playing). Shared: the
    // same rendered sounds may serve several worlds one after another.
    void AddSound(std::shared_ptr<const SynthSound> sound);
    bool HasSound(const std::string& name) const { return _sounds.count(name) != 0; }
    int Variants(const std::string& name) const;
    size_t SoundCount() const { return _sounds.size(); }

    // Plays variant `variant` (clamped into range) of a sound on its bus; 0 when it is unknown, out of
    // range of the listener, or there is no output. Unknown names are warned about once.
    std::uint32_t Play(const std::string& name, int variant = 0, float gain = 1.0f, float pan = 0.0f);
    std::uint32_t PlayAt(const std::string& name, const glm::vec3& position, int variant = 0,
                         float gain = 1.0f);
    void Stop(std::uint32_t voice);
    // Gain 0..1 and pan -1..1 of a sound at `position` as heard now.
    void Placement(const glm::vec3& position, float& gain, float& pan) const;

    // Volumes 0..1 of the two buses; mute silences everything; background silences everything while
    // the window is not in front. Each ramps in the mixer (no click).
    void SetVolumes(float sfx, float music, bool muted);
    void SetBackground(bool background);
    float SfxVolume() const { return _sfx; }
    float MusicVolume() const { return _music; }
    bool Muted() const { return _muted; }
    bool InBackground() const { return _background; }

    void SetOutputActive(bool active) { _output = active; }
    bool OutputActive() const { return _output; }

    // ---- headless capture
    bool StartCapture(const std::filesystem::path& wav, std::string& error);
    // Renders the samples of the frame just stepped (one tick of real time) into the file.
    void CaptureFrame();
    // Closes the file; false when writing failed.
    bool FinishCapture(std::string& error);
    bool Capturing() const { return _wav.IsOpen(); }

    const std::vector<Played>& PlayedSounds() const { return _played; }
    int PlayCount(const std::string& name) const;

  private:
    void ApplyMaster();

    Engine& _engine;
    std::unique_ptr<AudioMixer> _mixer;
    std::map<std::string, std::shared_ptr<const SynthSound>> _sounds;  // clips never move while playing
    std::map<std::string, int> _counts;
    std::vector<std::string> _warned;
    std::vector<Played> _played;
    float _sfx = 1.0f, _music = 1.0f;
    bool _muted = false, _background = false, _output = false;
    WavWriter _wav;
    std::filesystem::path _wavPath;
    std::uint64_t _capturedTicks = 0;  // frames captured
    std::uint64_t _capturedFrames = 0;
    std::vector<float> _scratch;
};

}  // namespace engine
