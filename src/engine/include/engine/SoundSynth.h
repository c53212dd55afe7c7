// Sounds made from a description instead of recordings: layers of oscillators (sine, triangle, square,
// saw) and noise, each with its own start, pitch sweep, attack-hold-release envelope and one-pole
// low-pass and high-pass filters, summed into one mono clip at the mixer's rate. A designer writes the
// descriptions (JSON); they are rendered once, when the game loads them.
//
// A sound:
//   { "bus": "sfx" | "music", "gain": 0.5, "loop": false,
//     "tempo": 96,               beats a minute, for layers timed in beats
//     "length": 2.0,             seconds; or "lengthBeats": 16; default: the end of the last layer's tail
//     "steps": [0, 2, 4, 7, 9],  semitone offsets: one variant of the whole sound per step (a scale)
//     "layers": [ layer, ... ] }
// A layer:
//   { "wave": "sine" | "triangle" | "square" | "saw" | "noise",
//     "note": "C#5" or "freq": 440,   pitch (noise ignores it)
//     "slide": 12,                    semitones the pitch travels over the layer (exponential sweep)
//     "start": 0.1 or "beat": 2,      seconds (beats) from the sound's start
//     "attack": 0.005, "hold": 0.05 or "beats": 1, "release": 0.1,    seconds (hold in beats)
//     "gain": 1, "lowpass": 4000, "highpass": 200,                   Hz; 0: no filter
//     "notes": "C4 E4 - G4", "every": 1 }   a run of notes, one layer each, `every` beats apart ("-": rest)
// A looping sound's tails past its length wrap round to its start, so the loop has no seam.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/LoadError.h"

namespace engine {

struct SynthSound {
    std::string name;
    AudioBus bus = AudioBus::Sfx;
    bool loop = false;
    std::vector<std::vector<float>> variants;  // one per step (one when the sound has no steps)
};

class SoundSynth {
  public:
    // Every sound of `sounds` (an object: name -> sound), or every error, each naming `file` and the
    // JSON path under `path`.
    static Result<std::vector<SynthSound>> RenderAll(const nlohmann::json& sounds, const std::string& file,
                                                     const std::string& path = "/sounds");
    static Result<SynthSound> Render(const std::string& name, const nlohmann::json& sound,
                                     const std::string& file, const std::string& path);
    // "A4" = 440 Hz; sharps with '#', flats with 'b'; octave 0..9. Negative: not a note.
    static double NoteFrequency(const std::string& note);
};

}  // namespace engine
