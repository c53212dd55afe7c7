// The audio callback's cost: the mixer rendering one second of 48 kHz stereo in 512-frame callbacks
// with N voices playing (voices mixed per second of audio on one core), and whether a callback
// allocates (the counting allocator counts every allocation of the process while callbacks run: it must
// stay 0). Also the sound file's one-off rendering at load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/JsonDocument.h"
#include "engine/SoundSynth.h"
#include "support/CountingAllocator.h"

namespace {

using engine::AudioMixer;

constexpr size_t CALLBACK_FRAMES = 512;

void BM_MixerSecondOfAudio(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    std::vector<float> clip(AudioMixer::SAMPLE_RATE);
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = 0.2f * std::sin(0.05f * static_cast<float>(i));
    AudioMixer mixer(voices);
    for (int v = 0; v < voices; ++v)
        mixer.Play({clip.data(), static_cast<std::uint32_t>(clip.size())}, engine::AudioBus::Sfx, 0.3f,
                   (v % 3 - 1) * 0.5f, true);
    std::vector<float> out(CALLBACK_FRAMES * 2);
    mixer.Render(out.data(), CALLBACK_FRAMES);  // the commands are applied
    const size_t callbacks = AudioMixer::SAMPLE_RATE / CALLBACK_FRAMES;
    long long allocations = 0, rendered = 0;
    for (auto _ : state) {
        const long long before = bench::g_allocations.load();
        for (size_t c = 0; c < callbacks; ++c) {
            // A command or two a callback, as the game sends them.
            mixer.SetBusGain(engine::AudioBus::Music, (c % 2) ? 0.5f : 0.6f);
            mixer.Render(out.data(), CALLBACK_FRAMES);
        }
        allocations += bench::g_allocations.load() - before;
        rendered += static_cast<long long>(callbacks);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
    // Voice-seconds of audio mixed per second of one core.
    state.counters["voice_s_per_s"] =
        benchmark::Counter(static_cast<double>(voices) * static_cast<double>(callbacks * CALLBACK_FRAMES) /
                               AudioMixer::SAMPLE_RATE,
                           benchmark::Counter::kIsIterationInvariantRate);
    state.counters["allocs_per_callback"] =
        rendered > 0 ? static_cast<double>(allocations) / static_cast<double>(rendered) : 0.0;
}
BENCHMARK(BM_MixerSecondOfAudio)->Arg(1)->Arg(8)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_RenderShippedSounds(benchmark::State& state) {
    auto file =
        engine::ReadJsonFile(std::filesystem::path(KG_ASSET_DIR) / "audio/Sounds.json", "audio/Sounds.json");
    if (!file) {
        state.SkipWithError(file.ErrorText().c_str());
        return;
    }
    size_t samples = 0;
    for (auto _ : state) {
        auto sounds = engine::SoundSynth::RenderAll(file.Value()["sounds"], "audio/Sounds.json");
        samples = 0;
        for (const auto& s : sounds.Value())
            for (const auto& v : s.variants) samples += v.size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["seconds_of_sound"] = static_cast<double>(samples) / AudioMixer::SAMPLE_RATE;
}
BENCHMARK(BM_RenderShippedSounds)->Unit(benchmark::kMillisecond);

}  // namespace
