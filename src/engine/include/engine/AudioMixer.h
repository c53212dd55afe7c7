// The mixer behind the game's sound: voices playing mono clips into a stereo output, each with its own
// gain and pan, summed into two buses (sound effects, music) and through the master bus and its
// limiter. Render() is what the audio device's callback calls; the game thread talks to it only through
// a lock-free command queue (Play, Stop, SetBusGain, ...), so the callback never waits on the game and
// never allocates: every voice, the queue and the scratch buffers are made in the constructor.
//
// Clicks are avoided by ramps: a voice fades in over FADE_IN_SAMPLES and out over FADE_OUT_SAMPLES
// when stopped; bus gain changes ramp over BUS_RAMP_SAMPLES. When every voice is busy a new one takes
// the place of the oldest (the oldest that does not loop: the music plays on under a flood of sounds). The
// limiter keeps every output sample within LIMIT of full scale: a peak above it lowers the gain at once,
// which comes back over about RELEASE_SECONDS.
//
// Clips are plain sample arrays at SAMPLE_RATE owned by the caller, which keeps them alive (and
// unchanged) for as long as the mixer may play them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/SpscQueue.h"

namespace engine {

enum class AudioBus : std::uint8_t { Sfx, Music };
inline constexpr int AUDIO_BUS_COUNT = 2;

struct AudioClipView {
    const float* samples = nullptr;  // mono, -1..1
    std::uint32_t length = 0;        // samples
};

class AudioMixer {
  public:
    static constexpr int SAMPLE_RATE = 48000;     // Hz
    static constexpr int FADE_IN_SAMPLES = 96;    // 2 ms
    static constexpr int FADE_OUT_SAMPLES = 480;  // 10 ms
    static constexpr int BUS_RAMP_SAMPLES = 960;  // 20 ms
    static constexpr float LIMIT = 0.89f;         // about -1 dB of full scale
    static constexpr float RELEASE_SECONDS = 0.15f;
    static constexpr size_t COMMAND_CAPACITY = 1024;
    static constexpr float AUDIBLE = 1.0f / 1024.0f;  // output level (of full scale) counted as sound, -60 dB

    explicit AudioMixer(int maxVoices = 24);

    // ---- game thread. Ids are never 0; a full command queue drops the command (false / 0).
    std::uint32_t Play(AudioClipView clip, AudioBus bus, float gain, float pan, bool loop = false);
    bool Stop(std::uint32_t voice);
    // gain >= 0; pan -1 (left) .. 1 (right).
    bool SetVoice(std::uint32_t voice, float gain, float pan);
    bool SetBusGain(AudioBus bus, float gain);
    bool SetMasterGain(float gain);

    // ---- audio thread (or the game thread when nothing else renders): `frames` stereo frames,
    // interleaved left, right.
    void Render(float* out, size_t frames);

    int MaxVoices() const { return static_cast<int>(_voices.size()); }
    // Read from any thread; updated by Render.
    int ActiveVoices() const { return _activeVoices.load(std::memory_order_relaxed); }
    std::uint64_t CommandsApplied() const { return _commandsApplied.load(std::memory_order_relaxed); }
    std::uint64_t VoicesDropped() const { return _voicesDropped.load(std::memory_order_relaxed); }
    // What has come out so far, for whoever asks whether the output really sounds (the browser page, whose
    // audio starts only at the player's first touch): the stereo frames rendered, those of them in which
    // a side reached AUDIBLE, and the voices started on a bus.
    std::uint64_t FramesRendered() const { return _framesRendered.load(std::memory_order_relaxed); }
    std::uint64_t AudibleFrames() const { return _audibleFrames.load(std::memory_order_relaxed); }
    std::uint64_t VoicesStarted(AudioBus bus) const {
        return _voicesStarted[static_cast<size_t>(bus) % AUDIO_BUS_COUNT].load(std::memory_order_relaxed);
    }

  private:
    enum class CommandKind : std::uint8_t { Play, Stop, SetVoice, SetBus, SetMaster };
    struct Command {
        CommandKind kind = CommandKind::Play;
        AudioBus bus = AudioBus::Sfx;
        bool loop = false;
        std::uint32_t voice = 0;
        AudioClipView clip;
        float gain = 1.0f;
        float pan = 0.0f;
    };
    struct Voice {
        std::uint32_t id = 0;  // 0: free
        AudioClipView clip;
        AudioBus bus = AudioBus::Sfx;
        bool loop = false;
        std::uint32_t position = 0;
        std::uint64_t started = 0;  // start order, for dropping the oldest
        float gainLeft = 0.0f, gainRight = 0.0f;
        float fade = 0.0f;      // 0..1 envelope of the start and stop ramps
        float fadeStep = 0.0f;  // per sample; < 0 while stopping
    };
    struct Ramp {
        float value = 1.0f;
        float target = 1.0f;
        void Set(float t) { target = t; }
        float Step() {
            const float step = 1.0f / BUS_RAMP_SAMPLES;
            if (value < target)
                value = value + step > target ? target : value + step;
            else if (value > target)
                value = value - step < target ? target : value - step;
            return value;
        }
    };

    void Apply(const Command& c);
    Voice* FindVoice(std::uint32_t id);
    static void PanGains(float gain, float pan, float& left, float& right);

    SpscQueue<Command> _commands{COMMAND_CAPACITY};
    std::uint32_t _nextId = 1;  // game thread
    std::vector<Voice> _voices;
    std::uint64_t _startCounter = 0;
    std::array<Ramp, AUDIO_BUS_COUNT> _bus;
    Ramp _master;
    float _limiterGain = 1.0f;
    float _release = 0.0f;  // per-sample recovery of the limiter gain
    std::atomic<int> _activeVoices{0};
    std::atomic<std::uint64_t> _commandsApplied{0};
    std::atomic<std::uint64_t> _voicesDropped{0};
    std::atomic<std::uint64_t> _framesRendered{0};
    std::atomic<std::uint64_t> _audibleFrames{0};
    std::array<std::atomic<std::uint64_t>, AUDIO_BUS_COUNT> _voicesStarted{};
};

}  // namespace engine
