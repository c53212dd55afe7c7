// The mixer and the synthesiser rendered into buffers: a described sound's pitch (by zero crossings),
// length and envelope; voices summing, panning, fading in and out; the limiter's ceiling; the voice cap
// dropping the oldest; mute; the output's counts; commands from another thread reaching the renderer; the WAV
// writer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/SoundSynth.h"
#include "engine/WavWriter.h"
#include "support/TempDir.h"

namespace {

using engine::AudioBus;
using engine::AudioClipView;
using engine::AudioMixer;
using engine::SoundSynth;
using nlohmann::json;

constexpr double RATE = AudioMixer::SAMPLE_RATE;

// Renders a sound under the name "t" and hands back one variant. A render that fails records a
// test failure and gives an empty buffer, because a fatal ASSERT cannot be used in a function that
// returns a value. A variant index past the end throws from at().
std::vector<float> RenderOne(const json& sound, size_t variant = 0) {
    auto r = SoundSynth::Render("t", sound, "test.json", "/sounds/t");
    EXPECT_TRUE(r.Ok()) << r.ErrorText();
    if (!r.Ok()) return {};
    return r.Value().variants.at(variant);
}

// Frequency from the upward zero crossings between two sample indices.
double Frequency(const std::vector<float>& s, size_t from, size_t to) {
    // Starting at from + 1 keeps s[i - 1] inside the range. There is no check against the buffer's
    // size, so the caller must keep to <= s.size().
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    // N crossings enclose N - 1 whole periods. Crossings at 100, 200 and 300 give 2 * RATE / 200,
    // a period of 100 samples. Fewer than two crossings hold no full period and give 0, which also
    // avoids a division by zero.
    return crossings < 2 ? 0.0 : (crossings - 1) * RATE / static_cast<double>(last - first);
}

// Largest absolute sample in [from, to), cut off at the buffer's end. An empty range gives 0.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

// The view points into the vector's own storage, so the tests keep their clips in named vectors
// that outlive the rendering.
AudioClipView View(const std::vector<float>& c) {
    return {c.data(), static_cast<std::uint32_t>(c.size())};
}

// The output is interleaved stereo: frame i has its left sample at 2 * i and its right at 2 * i +
// 1, which is why the tests index with 2 * n. Successive calls carry on from where the mixer
// stood.
std::vector<float> Render(AudioMixer& m, size_t frames) {
    std::vector<float> out(frames * 2);
    m.Render(out.data(), frames);
    return out;
}

TEST(SoundSynth, ANoteHasItsPitchLengthAndEnvelope) {
    // A4 held 0.2 s after a 10 ms attack, released over 0.1 s.
    const auto s = RenderOne(json::parse(R"({"layers": [{"wave": "sine", "note": "A4", "attack": 0.01,
                                             "hold": 0.2, "release": 0.1}]})"));
    // 0.01 attack + 0.2 hold + 0.1 release = 0.31 s. Rounding matters because 0.31 has no exact
    // binary form and truncation could lose a sample.
    EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(0.31 * RATE)));
    EXPECT_NEAR(Frequency(s, 0, s.size()), 440.0, 1.0);
    EXPECT_NEAR(Peak(s, size_t(0.05 * RATE), size_t(0.2 * RATE)), 1.0f, 0.01f);  // held at full gain
    EXPECT_LT(Peak(s, 0, 48), 0.01f) << "the attack starts from silence";
    EXPECT_GT(Peak(s, size_t(0.005 * RATE), size_t(0.006 * RATE)), 0.1f) << "and rises within it";
    // The release starts at 0.21 s, so this window begins 40% of the way through it. A straight
    // line would still be at 0.6 there, so the bound asks for a faster fall.
    EXPECT_LT(Peak(s, size_t(0.25 * RATE), size_t(0.26 * RATE)), 0.5f) << "the release falls";
    EXPECT_LT(Peak(s, s.size() - 100, s.size()), 0.001f) << "and ends in silence";
}

TEST(SoundSynth, PitchSlidesStepsAndNotesInBeats) {
    // An octave slide: the end is twice the start.
    const auto slide = RenderOne(json::parse(
        R"({"layers": [{"wave": "triangle", "freq": 300, "slide": 12, "attack": 0.001, "hold": 1.0, "release": 0.001}]})"));
    // The pitch moves within the window, so the measured value is compared with the pitch at its
    // middle, 0.025 s: 300 * 2^0.025, about 305 Hz.
    EXPECT_NEAR(Frequency(slide, 0, size_t(0.05 * RATE)), 300.0 * std::pow(2.0, 0.025 / 12.0 * 12.0), 10.0);
    // The last 0.05 s averages about 590 Hz, not the final 600, and the tolerance of 12 covers
    // that gap.
    EXPECT_NEAR(Frequency(slide, slide.size() - size_t(0.05 * RATE), slide.size()), 600.0, 12.0);

    // Steps transpose the whole sound: a major pentatonic from C5.
    auto r = SoundSynth::Render("c", json::parse(R"({"steps": [0, 2, 4, 7, 9],
        "layers": [{"note": "C5", "attack": 0.001, "hold": 0.2, "release": 0.001}]})"),
                                "test.json", "/sounds/c");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    ASSERT_EQ(r.Value().variants.size(), 5u);
    // C5 times 2^(step / 12): step 9 gives 523.25 * 2^0.75 = 880. Variants are expected in the
    // order of the steps.
    const double expected[5] = {523.25, 587.33, 659.26, 783.99, 880.0};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(Frequency(r.Value().variants[i], 0, r.Value().variants[i].size()), expected[i], 2.0) << i;

    // A run of notes in beats: 120 beats a minute, four notes half a second apart, a rest among them.
    const auto run = RenderOne(json::parse(R"({"tempo": 120, "lengthBeats": 4,
        "layers": [{"notes": "A4 - A5 A4", "every": 1, "attack": 0.005, "release": 0.01}]})"));
    // At 120 beats a minute a beat lasts 0.5 s, so 4 beats make 2 s, and note n fills the half
    // second from 0.5 * n.
    EXPECT_EQ(run.size(), static_cast<size_t>(2 * RATE));
    EXPECT_NEAR(Frequency(run, size_t(0.05 * RATE), size_t(0.45 * RATE)), 440.0, 2.0);
    // The window opens 0.1 s into the rest, well after the first note's 0.01 s release has died
    // away.
    EXPECT_LT(Peak(run, size_t(0.6 * RATE), size_t(0.95 * RATE)), 0.001f) << "the rest is silent";
    EXPECT_NEAR(Frequency(run, size_t(1.05 * RATE), size_t(1.45 * RATE)), 880.0, 3.0);
}

TEST(SoundSynth, ALoopWrapsItsTailsAndNoiseIsTheSameEveryTime) {
    // The note runs from 0.4 s to 0.602 s in a loop of 0.5 s, so its last 0.102 s must be added at
    // the start.
    const json loop = json::parse(R"({"loop": true, "length": 0.5,
        "layers": [{"wave": "sine", "note": "A4", "start": 0.4, "attack": 0.001, "hold": 0.2, "release": 0.001}]})");
    const auto s = RenderOne(loop);
    ASSERT_EQ(s.size(), size_t(0.5 * RATE));
    EXPECT_GT(Peak(s, 0, size_t(0.09 * RATE)), 0.9f) << "the part past the end plays at the start";
    const json noise =
        json::parse(R"({"layers": [{"wave": "noise", "attack": 0.001, "hold": 0.1, "release": 0.01,
                                        "lowpass": 2000}]})");
    EXPECT_EQ(RenderOne(noise), RenderOne(noise));
    // Two silent or empty buffers would also compare equal, so the noise has to be heard as well.
    EXPECT_GT(Peak(RenderOne(noise), 0, 4800), 0.05f);
}

TEST(SoundSynth, ErrorsNameTheFieldAndNothingIsMade) {
    struct Case {
        const char* sound;
        const char* path;
    };
    // Each path is the "/sounds/t" prefix passed to Render plus the place of the fault. In the
    // last case each time is acceptable in form but they add up to 64 s, so the sound itself is
    // named.
    const Case cases[] = {
        {R"({"layers": [{"wave": "piano"}]})", "/sounds/t/layers/0/wave"},
        {R"({"layers": [{"note": "H4"}]})", "/sounds/t/layers/0/note"},
        {R"({"layers": [{"notes": "C4 X9"}]})", "/sounds/t/layers/0/notes"},
        {R"({"layers": [{"attack": -1}]})", "/sounds/t/layers/0/attack"},
        {R"({"layers": [{"gain": "loud"}]})", "/sounds/t/layers/0/gain"},
        {R"({"layers": []})", "/sounds/t/layers"},
        {R"({"bus": "voice", "layers": [{}]})", "/sounds/t/bus"},
        {R"({"layers": [{}], "volume": 1})", "/sounds/t/volume"},
        {R"({"layers": [{"hold": 59, "release": 5}]})", "/sounds/t"},
    };
    for (const Case& c : cases) {
        auto r = SoundSynth::Render("t", json::parse(c.sound), "audio/Sounds.json", "/sounds/t");
        ASSERT_FALSE(r.Ok()) << c.sound;
        EXPECT_EQ(r.Error().file, "audio/Sounds.json");
        EXPECT_EQ(r.Error().path, c.path) << c.sound << ": " << r.ErrorText();
    }
}

TEST(AudioMixer, VoicesSumWithTheirGainAndPan) {
    // Constant clips make an output sample equal to the gains applied, with no waveform to allow
    // for.
    const std::vector<float> a(4800, 0.1f), b(4800, 0.2f);
    AudioMixer m;
    m.Play(View(a), AudioBus::Sfx, 1.0f, -1.0f);  // hard left
    m.Play(View(b), AudioBus::Sfx, 0.5f, 1.0f);   // hard right, half gain
    const auto out = Render(m, 1000);
    // Frame 500 lies past the fade-in. The left side holds only a at 0.1, the right only b at 0.2
    // * 0.5 = 0.1.
    EXPECT_NEAR(out[2 * 500], 0.1f, 1e-5f);
    EXPECT_NEAR(out[2 * 500 + 1], 0.1f, 1e-5f);
    AudioMixer centre;
    centre.Play(View(a), AudioBus::Sfx, 1.0f, 0.0f);
    centre.Play(View(b), AudioBus::Sfx, 1.0f, 0.0f);
    const auto both = Render(centre, 1000);
    // A centred voice reaches each side at sqrt(0.5), which keeps its total power the same as when
    // panned hard: (0.1 + 0.2) * 0.707 = 0.212.
    EXPECT_NEAR(both[2 * 500], 0.3f * std::sqrt(0.5f), 1e-5f) << "the middle gives each side 0.71";
    EXPECT_NEAR(both[2 * 500 + 1], both[2 * 500], 1e-6f);
    EXPECT_EQ(centre.ActiveVoices(), 2);
}

TEST(AudioMixer, VoicesFadeInAndOutWithoutAClick) {
    const std::vector<float> dc(48000, 0.5f);
    AudioMixer m;
    const auto id = m.Play(View(dc), AudioBus::Sfx, 1.0f, -1.0f);
    const auto start = Render(m, 200);
    EXPECT_LT(start[0], 0.01f) << "the first sample is near silence";
    // Each left sample may not be lower than the one before it; the 1e-7 allows for float
    // rounding.
    for (int i = 1; i < AudioMixer::FADE_IN_SAMPLES; ++i) EXPECT_LE(start[2 * (i - 1)], start[2 * i] + 1e-7f);
    EXPECT_NEAR(start[2 * 150], 0.5f, 1e-5f);
    m.Stop(id);
    const auto stop = Render(m, 1000);
    EXPECT_GT(stop[0], 0.45f) << "a stop fades, it does not cut";
    // Halfway through the fade the gain is one half: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(stop[2 * (AudioMixer::FADE_OUT_SAMPLES / 2)], 0.25f, 0.01f);
    EXPECT_EQ(stop[2 * (AudioMixer::FADE_OUT_SAMPLES + 1)], 0.0f);
    EXPECT_EQ(m.ActiveVoices(), 0);

    // A clip that ends is dropped; a looping one starts over.
    const std::vector<float> shortClip(100, 0.5f);
    AudioMixer loops;
    // The looping clip goes left and the single one right, so each can be read alone. By frame 950
    // the loop is in its tenth pass, while the other ended at frame 100.
    loops.Play(View(shortClip), AudioBus::Music, 1.0f, -1.0f, true);
    loops.Play(View(shortClip), AudioBus::Sfx, 1.0f, 1.0f, false);
    const auto l = Render(loops, 1000);
    EXPECT_NEAR(l[2 * 950], 0.5f, 1e-5f);
    EXPECT_EQ(l[2 * 950 + 1], 0.0f);
    EXPECT_EQ(loops.ActiveVoices(), 1);
}

TEST(AudioMixer, TheLimiterKeepsThePeakBelowFullScale) {
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * 3.14159265 * 220.0 * i / RATE));
    // Room for 16 voices lets all 12 sound together, so the limiter is tested and not the voice
    // cap.
    AudioMixer m(16);
    for (int i = 0; i < 12; ++i)
        m.Play(View(tone), AudioBus::Sfx, 1.0f, 0.0f);  // 8.5 times full scale a side
    const auto out = Render(m, 24000);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, AudioMixer::LIMIT + 1e-6f);
    // The lower bound rules out a limiter that meets its ceiling by turning the sound far down.
    EXPECT_GT(peak, 0.8f) << "loud, only not clipped";
    // A quiet sound passes unchanged.
    AudioMixer quiet;
    quiet.Play(View(tone), AudioBus::Sfx, 0.5f, -1.0f);
    const auto q = Render(quiet, 4800);
    // The first 200 frames are skipped because the fade-in still shapes them.
    for (size_t i = 200; i < 4800; ++i) ASSERT_NEAR(q[2 * i], 0.5f * tone[i], 1e-5f) << i;
}

TEST(AudioMixer, TheVoiceCapDropsTheOldest) {
    const std::vector<float> a(48000, 0.1f), b(48000, 0.2f), c(48000, 0.3f);
    AudioMixer m(2);
    m.Play(View(a), AudioBus::Sfx, 1.0f, -1.0f);
    // The short render makes the mixer take up this voice before the next is queued, so their ages
    // differ.
    Render(m, 10);
    m.Play(View(b), AudioBus::Sfx, 1.0f, -1.0f);
    Render(m, 10);
    m.Play(View(c), AudioBus::Sfx, 1.0f, -1.0f);
    const auto out = Render(m, 500);
    // 0.2 + 0.3 = 0.5; with a still sounding it would be 0.6. Frame 400 leaves time for a to fade
    // out and c to fade in.
    EXPECT_NEAR(out[2 * 400], 0.5f, 1e-5f) << "b and c play, a is gone";
    EXPECT_EQ(m.ActiveVoices(), 2);
    EXPECT_EQ(m.VoicesDropped(), 1u);

    // A loop started first is not the one dropped: the music plays on under a flood of sounds.
    AudioMixer music(2);
    music.Play(View(a), AudioBus::Music, 1.0f, -1.0f, true);
    Render(music, 10);
    music.Play(View(b), AudioBus::Sfx, 1.0f, -1.0f);
    Render(music, 10);
    music.Play(View(c), AudioBus::Sfx, 1.0f, -1.0f);
    // 0.1 + 0.3 = 0.4. Dropping the loop instead of b would give 0.2 + 0.3 = 0.5.
    EXPECT_NEAR(Render(music, 500)[2 * 400], 0.4f, 1e-5f) << "the loop and c play, b is gone";
}

TEST(AudioMixer, MuteAndBusVolumesSilence) {
    const std::vector<float> dc(48000, 0.5f);
    AudioMixer muted;
    muted.SetMasterGain(0.0f);
    muted.Play(View(dc), AudioBus::Sfx, 1.0f, 0.0f);
    const auto m = Render(muted, 4000);
    // The ramp is counted in frames and m in samples, hence the factor 2. The comparison is exact,
    // so the ramp must land on zero and not merely approach it.
    for (size_t i = AudioMixer::BUS_RAMP_SAMPLES * 2; i < m.size(); ++i) ASSERT_EQ(m[i], 0.0f) << i;

    AudioMixer buses;
    buses.Play(View(dc), AudioBus::Sfx, 1.0f, -1.0f);
    buses.Play(View(dc), AudioBus::Music, 1.0f, 1.0f);
    buses.SetBusGain(AudioBus::Music, 0.0f);
    buses.SetBusGain(AudioBus::Sfx, 0.5f);
    const auto b = Render(buses, 2000);
    // b[1] and b[3] are the right samples of the first two frames; a sudden change of the Music
    // gain would show as a jump between them.
    EXPECT_LT(std::abs(b[1] - b[3]), 0.01f) << "a bus change ramps";
    EXPECT_NEAR(b[2 * 1500], 0.25f, 1e-5f);
    EXPECT_EQ(b[2 * 1500 + 1], 0.0f);
}

TEST(AudioMixer, CountsTheFramesRenderedThoseThatSoundAndTheVoicesStarted) {
    AudioMixer m;
    Render(m, 1000);
    EXPECT_EQ(m.FramesRendered(), 1000u);
    EXPECT_EQ(m.AudibleFrames(), 0u) << "silence is not sound";
    const std::vector<float> blip(100, 0.5f), hum(48000, 1.0f);
    m.Play(View(blip), AudioBus::Sfx, 1.0f, 0.0f);
    // Full-scale samples at a quarter of AUDIBLE, then 0.71 a side for the centre, stay under the
    // threshold, so the hum counts as a started voice but adds no audible frames.
    m.Play(View(hum), AudioBus::Music, AudioMixer::AUDIBLE / 4.0f, 0.0f, true);  // below hearing
    EXPECT_EQ(m.VoicesStarted(AudioBus::Sfx), 0u) << "a voice starts when the renderer takes it up";
    Render(m, 1000);
    EXPECT_EQ(m.FramesRendered(), 2000u);
    EXPECT_EQ(m.AudibleFrames(), 100u) << "the blip's frames, from its first (faded-in) one";
    EXPECT_EQ(m.VoicesStarted(AudioBus::Sfx), 1u);
    EXPECT_EQ(m.VoicesStarted(AudioBus::Music), 1u);
}

TEST(AudioMixer, CommandsFromTheGameThreadReachTheCallbackWithoutALock) {
    // Stops the build on a platform where atomics of this size would fall back to a lock.
    static_assert(std::atomic<size_t>::is_always_lock_free);
    const std::vector<float> dc(480, 0.25f);
    AudioMixer m(8);
    std::atomic<bool> stop{false};
    std::atomic<int> nonSilent{0};
    std::thread callback([&] {
        std::vector<float> out(2 * 256);
        while (!stop.load()) {
            m.Render(out.data(), 256);
            for (float s : out)
                if (s != 0.0f) {
                    // Counts blocks that contain sound, not samples, so one hit ends the scan.
                    nonSilent.fetch_add(1);
                    break;
                }
        }
    });
    std::uint64_t sent = 0;
    for (int i = 0; i < 2000; ++i) {
        // A full queue refuses a command at once; the game thread never waits on the callback.
        while (!m.Play(View(dc), AudioBus::Sfx, 0.5f, 0.0f)) std::this_thread::yield();
        // Counted only after the queue accepted the command, so refused attempts do not enter the
        // total.
        ++sent;
        while (!m.SetBusGain(AudioBus::Music, (i % 2) ? 1.0f : 0.5f)) std::this_thread::yield();
        ++sent;
    }
    while (m.CommandsApplied() < sent) std::this_thread::yield();
    // The renderer may stop only once everything sent has been applied; stopped earlier, the wait
    // above would spin forever on commands left in the queue.
    stop = true;
    callback.join();
    EXPECT_EQ(m.CommandsApplied(), sent);
    EXPECT_GT(nonSilent.load(), 0);
}

TEST(WavWriter, WritesAPlayableHeaderAndTheSamples) {
    testing_support::TempDir dir;
    engine::WavWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(dir / "a.wav", 48000, error)) << error;
    const float frames[6] = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -2.0f};
    // The count is in stereo frames: 3 frames are 6 samples of 2 bytes, the 12 data bytes expected
    // below.
    w.Append(frames, 3);
    ASSERT_TRUE(w.Close());
    std::ifstream in(dir / "a.wav", std::ios::binary);
    // Unsigned bytes keep the shifts below free of sign extension, and the stream-buffer iterator
    // does not skip whitespace values.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 44u + 12u);
    auto u32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    // The cast restores the sign: bytes 01 80 form 0x8001, which reads as -32767.
    auto s16 = [&](size_t at) { return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8-byte start: 56 - 8 = 48.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(40), 12u);
    EXPECT_EQ(s16(44), 0);
    EXPECT_EQ(s16(46), 32767);
    EXPECT_EQ(s16(48), -32767);
    // 0.5 * 32767 = 16383.5, which rounds up and is not truncated.
    EXPECT_EQ(s16(50), 16384);
    EXPECT_EQ(s16(52), 32767) << "clamped";
    // The folder does not exist, so opening must fail, and the message must contain the path so
    // the user can see which one.
    EXPECT_FALSE(w.Open(dir / "missing" / "b.wav", 48000, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

}  // namespace
