/*
 * Mixes mono clips into interleaved stereo. The control methods only push commands to a queue;
 * Render pops and applies them before it mixes, so voices, bus gains and the master are changed
 * from the rendering side alone. Each voice runs through its fade, its bus gain and its pan into
 * the output, and the sum then passes the master gain and a peak limiter. A voice slot with id 0
 * is free.
 */
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer(int maxVoices) : _voices(static_cast<size_t>(std::max(1, maxVoices))) {
    // The step per sample that brings the limiter gain from LIMIT back to 1 in RELEASE_SECONDS.
    _release = (1.0f - LIMIT) / (RELEASE_SECONDS * SAMPLE_RATE);
}

// Returns the id for later Stop and SetVoice calls, or 0 if the clip is empty or the queue is
// full. The samples are read during Render, so they must outlive the voice.
std::uint32_t AudioMixer::Play(AudioClipView clip, AudioBus bus, float gain, float pan, bool loop) {
    if (!clip.samples || clip.length == 0) return 0;
    Command c;
    c.kind = CommandKind::Play;
    c.bus = bus;
    c.loop = loop;
    c.voice = _nextId;
    c.clip = clip;
    c.gain = gain;
    c.pan = pan;
    if (!_commands.Push(c)) return 0;
    // The id advances only after a successful push, and skips 0 on wrap-around because 0 marks a
    // free slot and a failed call.
    if (++_nextId == 0) _nextId = 1;
    return c.voice;
}

// True means the command was queued, not that the voice still exists; an id that has ended by then
// is ignored in Apply.
bool AudioMixer::Stop(std::uint32_t voice) {
    Command c;
    c.kind = CommandKind::Stop;
    c.voice = voice;
    return voice != 0 && _commands.Push(c);
}

bool AudioMixer::SetVoice(std::uint32_t voice, float gain, float pan) {
    Command c;
    c.kind = CommandKind::SetVoice;
    c.voice = voice;
    c.gain = gain;
    c.pan = pan;
    return voice != 0 && _commands.Push(c);
}

bool AudioMixer::SetBusGain(AudioBus bus, float gain) {
    Command c;
    c.kind = CommandKind::SetBus;
    c.bus = bus;
    c.gain = gain;
    return _commands.Push(c);
}

bool AudioMixer::SetMasterGain(float gain) {
    Command c;
    c.kind = CommandKind::SetMaster;
    c.gain = gain;
    return _commands.Push(c);
}

void AudioMixer::PanGains(float gain, float pan, float& left, float& right) {
    // Constant power: a sound moved across keeps its loudness; the middle gives each side 0.71.
    if (!(gain >= 0.0f)) gain = 0.0f;  // also NaN
    // A NaN pan fails this comparison too and becomes -1.
    if (!(pan >= -1.0f)) pan = -1.0f;
    if (pan > 1.0f) pan = 1.0f;
    // Maps pan -1..1 to an angle of 0..90 degrees: -1 gives left = gain and right = 0, and 1 the
    // reverse. The squares of both sides always add up to gain squared.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    left = gain * std::cos(angle);
    right = gain * std::sin(angle);
}

// Must not be called with id 0, which would match a free slot; Stop and SetVoice refuse 0 before
// queueing.
AudioMixer::Voice* AudioMixer::FindVoice(std::uint32_t id) {
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Apply(const Command& c) {
    switch (c.kind) {
        case CommandKind::Play: {
            Voice* slot = nullptr;
            for (Voice& v : _voices)
                if (v.id == 0) {
                    slot = &v;
                    break;
                }
            // With every slot taken, one voice is replaced. For a loop started at 1 and one-shots
            // started at 5 and 3, the loop is chosen first, gives way to 5 because it loops, and 5
            // gives way to the older 3.
            if (!slot) {
                // The oldest one-shot; a loop (the music) only when every voice is a loop.
                for (Voice& v : _voices)
                    if (!slot || (v.loop == slot->loop ? v.started < slot->started : slot->loop)) slot = &v;
                _voicesDropped.fetch_add(1, std::memory_order_relaxed);
            }
            Voice& v = *slot;
            v.id = c.voice;
            v.clip = c.clip;
            v.bus = c.bus;
            v.loop = c.loop;
            v.position = 0;
            v.started = ++_startCounter;
            const size_t bus = static_cast<size_t>(c.bus) % AUDIO_BUS_COUNT;
            _voicesStarted[bus].fetch_add(1, std::memory_order_relaxed);
            PanGains(c.gain, c.pan, v.gainLeft, v.gainRight);
            v.fade = 0.0f;
            v.fadeStep = 1.0f / FADE_IN_SAMPLES;
            break;
        }
        case CommandKind::Stop:
            // Stopping only turns the fade downwards; Render frees the slot once the fade reaches
            // zero, which avoids a click.
            if (Voice* v = FindVoice(c.voice)) v->fadeStep = -1.0f / FADE_OUT_SAMPLES;
            break;
        case CommandKind::SetVoice:
            if (Voice* v = FindVoice(c.voice)) PanGains(c.gain, c.pan, v->gainLeft, v->gainRight);
            break;
        case CommandKind::SetBus:
            _bus[static_cast<size_t>(c.bus) % AUDIO_BUS_COUNT].Set(std::max(0.0f, c.gain));
            break;
        case CommandKind::SetMaster:
            _master.Set(std::max(0.0f, c.gain));
            break;
    }
}

// Fills frames * 2 floats at out, overwriting what was there. Commands waiting in the queue take
// effect at the start of this buffer, not in the middle of it.
void AudioMixer::Render(float* out, size_t frames) {
    Command c;
    std::uint64_t applied = 0;
    while (_commands.Pop(c)) {
        Apply(c);
        ++applied;
    }
    if (applied) _commandsApplied.fetch_add(applied, std::memory_order_relaxed);

    std::fill(out, out + frames * 2, 0.0f);
    // Bus gains ramp per sample; they are the same for every voice of the bus, so each voice reads the
    // ramp's values from a short block computed once.
    constexpr size_t BLOCK = 256;
    float busGain[AUDIO_BUS_COUNT][BLOCK];
    int active = 0;
    std::uint64_t audible = 0;
    for (size_t begin = 0; begin < frames; begin += BLOCK) {
        const size_t count = std::min(BLOCK, frames - begin);
        // Every bus ramp is stepped, also for buses without a voice, so the ramps keep pace with
        // the rendered time.
        for (int b = 0; b < AUDIO_BUS_COUNT; ++b)
            for (size_t i = 0; i < count; ++i) busGain[b][i] = _bus[static_cast<size_t>(b)].Step();
        float* block = out + begin * 2;
        for (Voice& v : _voices) {
            if (v.id == 0) continue;
            const float* gains = busGain[static_cast<size_t>(v.bus) % AUDIO_BUS_COUNT];
            for (size_t i = 0; i < count; ++i) {
                // The end is tested before the read, so a finished one-shot frees its slot and a
                // loop restarts at sample 0. That index is valid because Play refuses empty clips.
                if (v.position >= v.clip.length) {
                    if (!v.loop) {
                        v.id = 0;
                        break;
                    }
                    v.position = 0;
                }
                // The fade moves before the sample is used, so a new voice starting at 0 is
                // already above it here. Only a falling fade that reaches 0 ends the voice.
                v.fade += v.fadeStep;
                if (v.fade >= 1.0f) {
                    v.fade = 1.0f;
                    v.fadeStep = 0.0f;
                } else if (v.fade <= 0.0f && v.fadeStep < 0.0f) {
                    v.id = 0;
                    break;
                }
                const float s = v.clip.samples[v.position++] * v.fade * gains[i];
                block[i * 2] += s * v.gainLeft;
                block[i * 2 + 1] += s * v.gainRight;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            const float m = _master.Step();
            float l = block[i * 2] * m, r = block[i * 2 + 1] * m;
            const float peak = std::max(std::abs(l), std::abs(r));
            // The limiter reacts within the same sample: the gain drops to LIMIT / peak, which
            // puts the louder side exactly at LIMIT. Both sides share one gain, so the stereo
            // position does not shift.
            if (peak * _limiterGain > LIMIT) _limiterGain = LIMIT / peak;
            audible += peak * _limiterGain >= AUDIBLE;
            block[i * 2] = l * _limiterGain;
            block[i * 2 + 1] = r * _limiterGain;
            // Recovers slowly after each sample and never rises above 1, so quiet sound is not
            // amplified.
            _limiterGain = std::min(1.0f, _limiterGain + _release);
        }
    }
    for (const Voice& v : _voices) active += v.id != 0;
    // Relaxed order is enough for standalone statistics; readers must not take these numbers as
    // one consistent snapshot.
    _activeVoices.store(active, std::memory_order_relaxed);
    _framesRendered.fetch_add(frames, std::memory_order_relaxed);
    if (audible) _audibleFrames.fetch_add(audible, std::memory_order_relaxed);
}

}  // namespace engine
