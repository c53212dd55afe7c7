/*
 * Turns JSON descriptions of sounds into mono float sample buffers. Render validates one
 * description, expands its layers and note lists into a flat list of Layer records, then mixes
 * them once for each entry in steps, giving one variant per transposition. Problems are collected
 * through Reader rather than stopping at the first, and rendering begins only if none were found.
 * RenderLayer adds a single layer to a buffer through oscillator, filters and envelope, and
 * RenderAll applies Render to every named entry of an object.
 */
#include "engine/SoundSynth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace engine {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RATE = AudioMixer::SAMPLE_RATE;
constexpr double MAX_SECONDS = 60.0;  // longest sound a description may make

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One voice of a sound, with its pitch, timing and filters already resolved to hertz and seconds.
// The defaults equal the fallbacks Render passes when a key is absent, so the two should change
// together.
struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double slide = 0.0;                                              // semitones
    double start = 0.0, attack = 0.005, hold = 0.05, release = 0.1;  // seconds
    // The two cutoffs are in hertz, and 0 leaves that filter out.
    double gain = 1.0, lowpass = 0.0, highpass = 0.0;
    std::uint32_t seed = 1;
    // With the defaults this gives 0 + 0.005 + 0.05 + 0.1 = 0.155 s.
    double End() const { return start + attack + hold + release; }
};

// Reads typed values out of a JSON object. A bad value is recorded and replaced by the fallback,
// so the caller can carry on and report every problem in one pass. It keeps references only: the
// file name and the error list must outlive it.
class Reader {
  public:
    Reader(const std::string& file, std::vector<LoadError>& errors) : _file(file), _errors(errors) {}

    void Error(const std::string& path, std::string message) {
        _errors.push_back({_file, path, std::move(message)});
    }

    // A number in [lo, hi] at key, or `fallback` when absent.
    double Number(const nlohmann::json& j, const char* key, const std::string& path, double fallback,
                  double lo, double hi) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        const std::string at = path + "/" + key;
        if (!it->is_number()) {
            Error(at, fmt::format("expected a number, got {}", it->type_name()));
            return fallback;
        }
        const double v = it->get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(v >= lo && v <= hi)) {
            Error(at, fmt::format("must be from {} to {}, got {}", lo, hi, v));
            return fallback;
        }
        return v;
    }
    // Checks only that the value is text; whether the word means anything is left to the caller.
    std::string String(const nlohmann::json& j, const char* key, const std::string& path,
                       std::string fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_string()) {
            Error(path + "/" + key, fmt::format("expected a string, got {}", it->type_name()));
            return fallback;
        }
        return it->get<std::string>();
    }
    // Reports misspelt keys, which would otherwise silently leave a default in force. j must be an
    // object, since it.key() is invalid on other JSON types; both callers test that first.
    void OnlyKeys(const nlohmann::json& j, const std::string& path, std::initializer_list<const char*> keys) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
                Error(path + "/" + it.key(), "unknown field");
    }

  private:
    const std::string& _file;
    std::vector<LoadError>& _errors;
};

// Gives one sample from about -1 to 1. Only the fractional part of phase counts, so callers may
// let it grow. Noise ignores phase and advances the caller's state instead, which means pitch and
// slide do not affect it.
double Oscillator(Wave wave, double phase, std::uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * PI * p);
        case Wave::Triangle:
            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back: p = 0.75 gives 3 - 3 = 0.
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Square:
            return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * p - 1.0;
        case Wave::Noise:
            // A xorshift step: the same starting state yields the same noise on every render. The
            // result is then scaled from the 32-bit range to [-1, 1).
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<double>(noise) / 2147483648.0 - 1.0;
    }
    return 0.0;
}

// Adds the layer to what out already holds, so layers mix by summing and out must start zeroed.
// Filter and phase state are local, which keeps each layer independent of the others.
void RenderLayer(const Layer& l, double transpose, std::vector<float>& out, bool wrap) {
    const auto first = static_cast<long long>(std::llround(l.start * RATE));
    const auto count = static_cast<long long>(std::llround((l.attack + l.hold + l.release) * RATE));
    // Twelve semitones double the frequency; a transpose of 7 multiplies it by about 1.498.
    // Duration is unaffected.
    const double pitch = std::pow(2.0, transpose / 12.0);
    // Coefficients of one-pole filters. A lowpass of 0 gives 1, which makes lp equal to the input,
    // so the filter passes everything; a highpass of 0 gives 0, which skips that stage below.
    const double lpA = l.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * PI * l.lowpass / RATE) : 1.0;
    const double hpA = l.highpass > 0.0 ? 1.0 - std::exp(-2.0 * PI * l.highpass / RATE) : 0.0;
    double phase = 0.0, lp = 0.0, hp = 0.0;
    double freq = l.freq * pitch;
    // The slide is exponential: the same ratio every sample, from the start pitch to `slide` semitones on.
    const double slideStep = count > 1 ? std::pow(2.0, l.slide / 12.0 / static_cast<double>(count - 1)) : 1.0;
    std::uint32_t noise = l.seed * 2654435761u + 1u;
    const auto size = static_cast<long long>(out.size());
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double env;
        // Linear attack, flat hold, linear release, squared afterwards. With attack 0.1, hold 0.2
        // and release 0.4, t = 0.5 gives 1 - 0.2 / 0.4 = 0.5, which becomes 0.25.
        if (t < l.attack)
            env = t / l.attack;
        else if (t < l.attack + l.hold)
            env = 1.0;
        else
            env = std::max(0.0, 1.0 - (t - l.attack - l.hold) / std::max(l.release, 1e-6));
        env *= env > 0.0 ? env : 0.0;  // a squared envelope: soft tails, no corner at the top
        double s = Oscillator(l.wave, phase, noise);
        // Phase is accumulated rather than computed as freq * t, so a changing frequency bends the
        // pitch without jumps in the waveform.
        phase += freq / RATE;
        freq *= slideStep;
        lp += lpA * (s - lp);
        s = lp;
        if (hpA > 0.0) {
            // The highpass is the signal minus its own lowpassed copy.
            hp += hpA * (s - hp);
            s -= hp;
        }
        long long at = first + i;
        // Past the end of the buffer a one-shot is cut off, while a loop folds the tail onto its
        // beginning so it rings on across the seam: in a buffer of 1000 samples, position 1200
        // lands on 200. The size test also guards the modulo against zero.
        if (at >= size) {
            if (!wrap || size == 0) break;
            at %= size;
        }
        out[static_cast<size_t>(at)] += static_cast<float>(s * env * l.gain);
    }
}

}  // namespace

// Accepts a letter in either case, an optional '#' or lowercase 'b', and one octave digit;
// anything else returns -1, which callers test as a negative frequency.
double SoundSynth::NoteFrequency(const std::string& note) {
    static const int SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note.size() > 3) return -1.0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return -1.0;
    int semitone = SEMITONES[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    // The digit must be the last character. For "C#" the length test fails first, so note[i] is
    // not read past the text.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return -1.0;
    const int octave = note[i] - '0';
    // Octaves change at C, hence the table counted from C and the 9 that moves the origin to A. C5
    // gives 12 + 0 - 9 = 3 semitones above A4, about 523.25 Hz; Cb4 gives -10, the same as B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

Result<SynthSound> SoundSynth::Render(const std::string& name, const nlohmann::json& sound,
                                      const std::string& file, const std::string& path) {
    std::vector<LoadError> errors;
    Reader r(file, errors);
    if (!sound.is_object())
        return LoadError{file, path, fmt::format("expected an object, got {}", sound.type_name())};
    // "comment" is accepted here and in layers but not read, leaving room for notes in the data.
    r.OnlyKeys(sound, path,
               {"bus", "gain", "loop", "tempo", "length", "lengthBeats", "steps", "layers", "comment"});

    SynthSound out;
    out.name = name;
    const std::string bus = r.String(sound, "bus", path, "sfx");
    if (bus == "music")
        out.bus = AudioBus::Music;
    else if (bus != "sfx")
        r.Error(path + "/bus", fmt::format("expected \"sfx\" or \"music\", got \"{}\"", bus));
    const double gain = r.Number(sound, "gain", path, 1.0, 0.0, 4.0);
    if (auto it = sound.find("loop"); it != sound.end()) {
        if (it->is_boolean())
            out.loop = it->get<bool>();
        else
            r.Error(path + "/loop", fmt::format("expected true or false, got {}", it->type_name()));
    }
    const double tempo = r.Number(sound, "tempo", path, 120.0, 1.0, 1000.0);
    // Seconds per beat: a tempo of 120 gives 0.5.
    const double beat = 60.0 / tempo;
    double length = r.Number(sound, "length", path, 0.0, 0.0, MAX_SECONDS);
    // lengthBeats takes precedence over length when both are present; 8 beats at tempo 120 make 4
    // s.
    if (sound.contains("lengthBeats")) length = r.Number(sound, "lengthBeats", path, 0.0, 0.0, 1000.0) * beat;

    std::vector<double> steps;
    if (auto it = sound.find("steps"); it != sound.end()) {
        if (!it->is_array() || it->empty())
            r.Error(path + "/steps", "expected a list of semitone offsets");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                if ((*it)[i].is_number())
                    steps.push_back((*it)[i].get<double>());
                else
                    r.Error(fmt::format("{}/steps/{}", path, i), "expected a number of semitones");
            }
    }
    // Without steps there is still one variant, at the written pitch.
    if (steps.empty()) steps.push_back(0.0);

    std::vector<Layer> layers;
    auto list = sound.find("layers");
    if (list == sound.end() || !list->is_array() || list->empty()) {
        r.Error(path + "/layers", "expected a list of at least one layer");
    } else {
        for (size_t li = 0; li < list->size(); ++li) {
            const nlohmann::json& j = (*list)[li];
            const std::string at = fmt::format("{}/layers/{}", path, li);
            if (!j.is_object()) {
                r.Error(at, "expected an object");
                continue;
            }
            r.OnlyKeys(j, at,
                       {"wave", "note", "freq", "slide", "start", "beat", "attack", "hold", "beats",
                        "release", "gain", "lowpass", "highpass", "notes", "every", "comment"});
            Layer l;
            const std::string wave = r.String(j, "wave", at, "sine");
            static const std::pair<const char*, Wave> WAVES[] = {{"sine", Wave::Sine},
                                                                 {"triangle", Wave::Triangle},
                                                                 {"square", Wave::Square},
                                                                 {"saw", Wave::Saw},
                                                                 {"noise", Wave::Noise}};
            bool known = false;
            for (const auto& [n, w] : WAVES)
                if (wave == n) l.wave = w, known = true;
            if (!known)
                r.Error(at + "/wave",
                        fmt::format("unknown wave \"{}\" (sine, triangle, square, saw, noise)", wave));
            l.freq = r.Number(j, "freq", at, 440.0, 1.0, 20000.0);
            // A note overrides freq. A bad name leaves -1 in the layer, but the recorded error
            // makes Render return before it is used.
            if (j.contains("note")) {
                const std::string note = r.String(j, "note", at, "A4");
                l.freq = NoteFrequency(note);
                if (l.freq < 0.0)
                    r.Error(at + "/note", fmt::format("\"{}\" is not a note (like \"C#5\")", note));
            }
            l.slide = r.Number(j, "slide", at, 0.0, -48.0, 48.0);
            l.start = r.Number(j, "start", at, 0.0, 0.0, MAX_SECONDS);
            if (j.contains("beat")) l.start = r.Number(j, "beat", at, 0.0, 0.0, 1000.0) * beat;
            l.attack = r.Number(j, "attack", at, 0.005, 0.0005, 10.0);
            l.hold = r.Number(j, "hold", at, 0.05, 0.0, MAX_SECONDS);
            // beats spans attack and hold together, overriding hold, and the release follows after
            // it. One beat at tempo 120 with the default attack holds for 0.5 - 0.005 = 0.495 s.
            if (j.contains("beats"))
                l.hold = std::max(0.0, r.Number(j, "beats", at, 1.0, 0.0, 1000.0) * beat - l.attack);
            l.release = r.Number(j, "release", at, 0.1, 0.0, 10.0);
            l.gain = r.Number(j, "gain", at, 1.0, 0.0, 4.0);
            l.lowpass = r.Number(j, "lowpass", at, 0.0, 0.0, 20000.0);
            l.highpass = r.Number(j, "highpass", at, 0.0, 0.0, 20000.0);
            l.seed = static_cast<std::uint32_t>(li + 1);
            // A note list turns this layer into a template, copied once per sounding note; the
            // template itself is not added.
            if (j.contains("notes")) {
                const std::string notes = r.String(j, "notes", at, "");
                const double every = r.Number(j, "every", at, 1.0, 0.01, 64.0) * beat;
                std::istringstream words(notes);
                std::string word;
                int n = 0;
                for (; words >> word; ++n) {
                    // A rest adds no layer, but the loop still advances n, so later notes keep
                    // their place in time.
                    if (word == "-") continue;
                    Layer one = l;
                    one.freq = NoteFrequency(word);
                    if (one.freq < 0.0)
                        r.Error(at + "/notes", fmt::format("\"{}\" is not a note (like \"C#5\")", word));
                    // Computed from the word's index, so with every at 0.5 s the third word starts
                    // 1 s after the layer's start.
                    one.start = l.start + n * every;
                    // With no explicit duration, a note sustains until the next slot begins, and
                    // its release overlaps that slot.
                    if (!j.contains("beats") && !j.contains("hold"))
                        one.hold = std::max(0.0, every - l.attack);
                    // Varies the seed from word to word, so noise notes in a list do not repeat
                    // one identical burst.
                    one.seed = static_cast<std::uint32_t>(li * 1000 + static_cast<size_t>(n) + 1);
                    layers.push_back(one);
                }
                if (n == 0) r.Error(at + "/notes", "expected notes separated by spaces");
            } else {
                layers.push_back(l);
            }
        }
    }
    double end = 0.0;
    for (const Layer& l : layers) end = std::max(end, l.End());
    if (end > MAX_SECONDS) r.Error(path, fmt::format("lasts {:.1f} s, more than {} s", end, MAX_SECONDS));
    // Problems have only been recorded up to this point. Leaving here keeps placeholder values,
    // such as a frequency of -1, away from the renderer.
    if (!errors.empty()) return errors;

    // A length of zero or none means the sound lasts until its latest layer ends. A longer one
    // leaves silence at the end.
    if (length <= 0.0) length = end;
    // At least one sample, so a list holding only rests still yields a non-empty clip.
    const auto samples = static_cast<size_t>(std::max<long long>(1, std::llround(length * RATE)));
    for (double step : steps) {
        std::vector<float> clip(samples, 0.0f);
        for (const Layer& l : layers) RenderLayer(l, step, clip, out.loop);
        // The overall gain applies to the finished mix, and the clamp comes last because summed
        // layers can exceed full scale.
        for (float& s : clip) s = std::clamp(static_cast<float>(s * gain), -1.0f, 1.0f);
        out.variants.push_back(std::move(clip));
    }
    return out;
}

// All or nothing: one faulty sound fails the whole set, yet the loop goes on through the rest so
// that their errors are reported together.
Result<std::vector<SynthSound>> SoundSynth::RenderAll(const nlohmann::json& sounds, const std::string& file,
                                                      const std::string& path) {
    if (!sounds.is_object()) return LoadError{file, path, "expected an object of named sounds"};
    std::vector<SynthSound> out;
    std::vector<LoadError> errors;
    for (auto it = sounds.begin(); it != sounds.end(); ++it) {
        Result<SynthSound> one = Render(it.key(), it.value(), file, path + "/" + it.key());
        if (one)
            out.push_back(std::move(one.Value()));
        else
            errors.insert(errors.end(), one.Errors().begin(), one.Errors().end());
    }
    if (!errors.empty()) return errors;
    return out;
}

}  // namespace engine
