// The game's sounds: the shipped file describes every moment, short and in tune; a level played by the
// autopilot raises a coin sound at each frame a coin reaches the player's balance (the play statistics'
// balance series), stepping up the scale in a run; positioned sounds soften and pan with the distance to
// the camera's target; the headless run writes the same WAV for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "audio/GameSounds.h"
#include "audio/SoundEvents.h"
#include "autopilot/Autopilot.h"
#include "engine/Audio.h"
#include "engine/CameraDirector.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputSystem.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/ParticleEffect.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/SoundSynth.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"
#include "frame/SoundCue.h"
#include "stats/PlayStatistics.h"
#include "support/AppRun.h"
#include "support/TempDir.h"

namespace {

using engine::AudioMixer;
using Services::Events::CueName;
using Services::Events::SoundCue;

// Estimates pitch by counting upward zero crossings in samples [from, to): n crossings span n - 1
// whole periods, measured from the first to the last. Crossings at samples 100, 200 and 300 give 2
// periods in 200 samples, so 480 Hz at 48000 samples a second. Fewer than two crossings return 0,
// which also keeps the division away from a zero span.
double Frequency(const std::vector<float>& s, size_t from, size_t to) {
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    return crossings < 2 ? 0.0 : (crossings - 1) * double(AudioMixer::SAMPLE_RATE) / double(last - first);
}

TEST(GameSounds, TheShippedFileDescribesEveryMomentShortAndInTune) {
    auto file =
        engine::ReadJsonFile(std::filesystem::path(KG_ASSET_DIR) / "audio/Sounds.json", "audio/Sounds.json");
    ASSERT_TRUE(file.Ok()) << file.ErrorText();
    auto sounds = engine::SoundSynth::RenderAll(file.Value()["sounds"], "audio/Sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.ErrorText();
    // The map holds pointers into the rendered list, so `sounds` has to stay alive and unchanged
    // while `byName` is used.
    std::map<std::string, const engine::SynthSound*> byName;
    for (const auto& s : sounds.Value()) byName[s.name] = &s;
    // Walks the cue numbers from 0 to the count, so a cue added without a sound of the same name
    // fails here.
    for (int i = 0; i < Services::Events::SOUND_CUE_COUNT; ++i) {
        const char* name = CueName(static_cast<SoundCue>(i));
        ASSERT_TRUE(byName.count(name)) << name;
        const auto* s = byName[name];
        EXPECT_EQ(s->bus, engine::AudioBus::Sfx) << name;
        EXPECT_FALSE(s->loop) << name;
        const double seconds = double(s->variants[0].size()) / AudioMixer::SAMPLE_RATE;
        if (std::string(name) == "WinJingle")
            EXPECT_LT(seconds, 3.0);
        else
            EXPECT_LE(seconds, 0.5) << name << " is short";
    }
    ASSERT_TRUE(byName.count("Music"));
    const auto* music = byName["Music"];
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->bus, engine::AudioBus::Music);
    EXPECT_GT(music->variants[0].size(), size_t(4 * AudioMixer::SAMPLE_RATE)) << "a few bars";

    // The coin climbs a major pentatonic scale: each step higher, by 2 or 3 semitones at a time.
    const auto* coin = byName["CoinPickup"];
    ASSERT_GE(coin->variants.size(), 5u);
    double previous = 0.0;
    for (size_t i = 0; i < coin->variants.size(); ++i) {
        // Only the first 0.03 s is measured, so whatever the sound does later has no part in the
        // pitch compared.
        const double f = Frequency(coin->variants[i], 0, size_t(0.03 * AudioMixer::SAMPLE_RATE));
        if (i > 0) {
            // An octave is 12 semitones: a frequency ratio of about 1.122 gives 2 and about 1.189
            // gives 3. A falling step comes out negative and fails the check, and so does a pitch
            // of 0, which makes the result infinite or NaN.
            const double semitones = 12.0 * std::log2(f / previous);
            EXPECT_TRUE(std::abs(semitones - 2.0) < 0.3 || std::abs(semitones - 3.0) < 0.3)
                << i << ": " << semitones;
        }
        previous = f;
    }
}

TEST(GameSounds, ABrokenFileIsReportedByPathAndTheGamePlaysSilent) {
    struct Case {
        const char* text;
        const char* says;
    };
    // A bad value deep in the document, a container of the wrong type, and text that ends too
    // early. The last is not parsed into a document, so only the file name is expected in its
    // message.
    const Case cases[] = {
        {R"({"sounds": {"Coin": {"layers": [{"wave": "kazoo"}]}}})",
         "audio/Sounds.json /sounds/Coin/layers/0/wave"},
        {R"({"sounds": [1, 2]})", "audio/Sounds.json /sounds"},
        {R"({"sounds": {)", "audio/Sounds.json"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir / "assets/audio");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the engine reads it.
        std::ofstream(dir / "assets/audio/Sounds.json") << c.text;
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        o.assetRoot = dir / "assets";
        engine::Engine e(o);
        engine::LogCapture log;
        EXPECT_FALSE(e.System<Services::Audio::GameSounds>().EnsureLoaded()) << c.text;
        EXPECT_EQ(e.System<engine::Audio>().SoundCount(), 0u);
        EXPECT_TRUE(log.Contains(c.says)) << c.text;
        EXPECT_EQ(e.System<engine::Audio>().Play("CoinPickup"), 0u) << "silent, and no crash";
    }
}

// Gives each test a fresh engine on the shipped assets, with its own saved game and a fixed seed,
// already stepped into Level1.
class LevelSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        o.seed = 3;
        _engine = std::make_unique<engine::Engine>(o);
        // The input state is static and outlives an engine, so it is reset here and again in
        // TearDown to keep one test's input out of the next.
        engine::InputSystem::Reset();
        // Has to be stored before the start scene loads: without it the router sends the player to
        // the tutorial and Level1 is not reached.
        E().Prefs().SetInt("ShowGameTutorial", 1);
        ASSERT_TRUE(E().Scenes().LoadStartScene().Succeeded());
        // The way through the router takes some frames. The loop stops at the first frame with
        // Level1 active, and the limit of 20 turns a stuck route into a failure instead of a hang.
        for (int i = 0; i < 20 && E().Scenes().ActiveSceneName() != "Level1"; ++i) E().StepFrame();
        ASSERT_EQ(E().Scenes().ActiveSceneName(), "Level1");
    }
    void TearDown() override {
        _engine.reset();
        engine::InputSystem::Reset();
    }
    engine::Engine& E() { return *_engine; }

    // Declared before the engine so that it is destroyed after it: the saved game's folder must
    // outlast the engine using it.
    testing_support::TempDir _dir;
    std::unique_ptr<engine::Engine> _engine;
};

// Plays the level once and compares two separate records of it: the sounds the audio system lists
// as played and the balance series the statistics sampled.
TEST_F(LevelSounds, ACoinSoundAtEveryFrameACoinIsPickedUpSteppingUpInARun) {
    Stats::PlayStatistics statistics;
    Autopilot::Autopilot autopilot;
    auto& audio = E().System<engine::Audio>();
    // The first parents pay after about three minutes; the autopilot then fetches their coins.
    size_t played = 0;
    int puffs = 0, setDowns = 0, foamFrames = 0;
    // 330 seconds at 60 frames each, 19800 frames, which leaves about two and a half minutes of
    // coins after the first payments.
    for (int i = 0; i < 330 * 60; ++i) {
        autopilot.Update(E());
        E().StepFrame();
        statistics.Sample(E());
        // A child set down makes its puff in the same frame; a bath in use makes foam.
        const auto& all = audio.PlayedSounds();
        // `played` carries over from frame to frame, so each sound is examined once, right after
        // the frame that played it, while that frame's puff can still be found.
        for (; played < all.size(); ++played)
            if (all[played].name == "ChildSetDown") {
                ++setDowns;
                puffs += E().FindObject("ChildPuff") != nullptr;
            }
        // Looks twice a second of game time, so `foamFrames` counts these samples and not every
        // frame with foam.
        if (i % 30 == 0)
            if (engine::GameObject* foam = E().FindObject("FoamBubbles"))
                foamFrames += foam->GetComponent<engine::ParticleEffect>()->Emitted() > 0;
    }
    EXPECT_GT(setDowns, 0);
    EXPECT_EQ(puffs, setDowns) << "a puff for every child set down";
    EXPECT_GT(foamFrames, 0) << "foam rises from a bath in use";
    // Every rise of the balance by a coin, by the statistics' clock (seconds since sampling began).
    std::vector<double> rises;
    const auto& balance = statistics.Balance();
    // A rise of exactly 1 is taken as one coin. Two coins between neighbouring entries would show
    // as a rise of 2, be left out, and upset the equal counts required below.
    for (size_t i = 1; i < balance.size(); ++i)
        if (balance[i].value == balance[i - 1].value + 1) rises.push_back(balance[i].time);
    std::vector<const engine::Audio::Played*> coins;
    std::set<std::string> heard;
    for (const auto& p : audio.PlayedSounds()) {
        heard.insert(p.name);
        if (p.name == "CoinPickup") coins.push_back(&p);
    }
    ASSERT_GT(rises.size(), 10u) << "the autopilot collects coins";
    // Must stop the test on a mismatch, because the next loop uses the index of a rise to reach
    // into `coins`.
    ASSERT_EQ(coins.size(), rises.size()) << "one sound a coin";
    // The statistics stamp what happens in a frame with the time of the frame they last sampled.
    for (size_t i = 0; i < rises.size(); ++i)
        EXPECT_NEAR(coins[i]->time - 1.0 / 60.0, rises[i], 0.5 / 60.0) << "coin " << i;
    // A run climbs the scale one step a coin; a pause starts again at the bottom.
    int runs = 0, longest = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        // Up to 36 frames, 0.6 s, between two coins still counts as one run. Coins at frames 1000,
        // 1036 and 1073 are expected as variants 0, 1 and 0. A run that reaches the last variant
        // stays on it.
        const bool inRun = i > 0 && coins[i]->frame - coins[i - 1]->frame <= 36;
        const int expected =
            inRun ? std::min(coins[i - 1]->variant + 1, audio.Variants("CoinPickup") - 1) : 0;
        EXPECT_EQ(coins[i]->variant, expected) << "coin " << i;
        if (!inRun) ++runs;
        longest = std::max(longest, coins[i]->variant);
    }
    EXPECT_GE(longest, 3) << "some runs are several coins long";
    for (const char* moment :
         {"CoinPay", "Purchase", "ChildPickUp", "ChildSetDown", "TaskDone", "FoodTake", "FoodGive"})
        EXPECT_TRUE(heard.count(moment)) << moment << " was heard";
}

TEST_F(LevelSounds, PositionedSoundsSoftenAndPanWithDistanceFromTheCameraTarget) {
    E().StepFrames(5);
    auto& audio = E().System<engine::Audio>();
    auto& director = E().System<engine::CameraDirector>();
    ASSERT_TRUE(director.LiveCamera() && director.LiveCamera()->Follow());
    // Target and right vector are read once; no frame is stepped until the placements below are
    // done, so the camera cannot move away from them.
    const glm::vec3 target = director.LiveCamera()->Follow()->Position();
    const glm::vec3 right = director.LiveCamera()->GetTransform().Right();
    float gain = 0.0f, pan = 0.0f;
    audio.Placement(target, gain, pan);
    EXPECT_FLOAT_EQ(gain, 1.0f);
    EXPECT_NEAR(pan, 0.0f, 1e-4f);
    // The expected gain counts only 10 of these 14 units as fall-off, while the pan has already
    // reached its limit.
    audio.Placement(target + right * 14.0f, gain, pan);
    EXPECT_NEAR(gain, 1.0f / (1.0f + 10.0f / engine::Audio::ROLLOFF), 1e-3f);
    EXPECT_NEAR(pan, engine::Audio::MAX_PAN, 1e-3f) << "to the right";
    float leftGain = 0.0f, leftPan = 0.0f;
    audio.Placement(target - right * 5.0f, leftGain, leftPan);
    EXPECT_LT(leftPan, -0.3f);
    EXPECT_GT(leftGain, gain) << "nearer is louder";
    // The gain is compared with exactly 0: far sounds are cut off, since the fall-off formula
    // alone would only approach it.
    audio.Placement(target + glm::vec3(0, 0, 60), gain, pan);
    EXPECT_EQ(gain, 0.0f) << "out of earshot";

    // Four children set down in one frame sound once (four copies would only add up, louder).
    const int before = audio.PlayCount("ChildSetDown");
    for (int i = 0; i < 4; ++i) Services::Audio::RaiseSound(SoundCue::ChildSetDown, target);
    EXPECT_EQ(audio.PlayCount("ChildSetDown"), before + 1);
    // Stepping the frame is what lets the cue sound again; without it the fifth raise would be
    // merged with the four before.
    E().StepFrame();
    Services::Audio::RaiseSound(SoundCue::ChildSetDown, target);
    EXPECT_EQ(audio.PlayCount("ChildSetDown"), before + 2) << "the next frame's plays again";
}

TEST(AudioOut, TheSameSeedWritesTheSameBytesFrameByFrame) {
    testing_support::TempDir dir;
    // Each run gets a data folder of its own, since a saved game left by one run could change how
    // the next one plays. A missing WAV reads as an empty vector, which the size checks catch.
    auto run = [&](const std::string& name, int seed, int seconds = 12) {
        const auto data = dir / ("data-" + name);
        const auto wav = dir / (name + ".wav");
        const auto r = testing_support::RunApp("--scene Level1 --autoplay --seconds " +
                                               std::to_string(seconds) + " --seed " + std::to_string(seed) +
                                               " --data " + data.string() + " --audio-out " + wav.string());
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream in(wav, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
    };
    const auto a = run("a", 4), b = run("b", 4), half = run("half", 4, 6);
    // 44 header bytes, then 4 bytes for each stereo frame (two channels of 2 bytes): 2304044 in
    // all.
    ASSERT_EQ(a.size(), 44u + 12u * 48000u * 4u) << "twelve seconds of 48 kHz stereo, 16 bits";
    EXPECT_TRUE(a == b) << "same seed, same bytes";
    // Locked to frames: a shorter run of the same game is the longer one's beginning.
    ASSERT_EQ(half.size(), 44u + 6u * 48000u * 4u);
    // The headers are skipped because a WAV header records the data length, which differs between
    // 6 and 12 seconds.
    EXPECT_TRUE(std::equal(half.begin() + 44, half.end(), a.begin() + 44));
    int loud = 0;
    for (size_t i = 44; i + 1 < a.size(); i += 2) {
        // Joins two bytes, low one first, into a signed sample. The unsigned casts keep a negative
        // char from spreading its sign bits over the high byte: 0x18 0xFC becomes 0xFC18, which is
        // -1000.
        const int v = std::abs(static_cast<std::int16_t>((unsigned char)a[i] | (unsigned char)a[i + 1] << 8));
        loud += v > 1000;
    }
    // The file holds 1152000 samples over both channels, so more than one in 24 has to be louder
    // than 1000.
    EXPECT_GT(loud, 48000) << "the music and the sounds are in the file";

    // A file that cannot be written is refused before the run.
    const auto wrong =
        testing_support::RunApp(true, "--seconds 1 --audio-out " + (dir / "no" / "x.wav").string());
    // The folder "no" is never created, so the WAV cannot be opened and the run ends with status
    // 2.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.out.find("--audio-out: cannot write"), std::string::npos) << wrong.out;
}

}  // namespace
