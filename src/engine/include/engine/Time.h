// The game clock, counted in whole ticks of 1/60 s. Every frame the engine steps is one tick of real
// time; game time advances by the frame's ticks times the time scale (0 pauses it: the tick count stands
// still while frames go on). Seconds are derived from the tick count, never summed, so a clock 72 game
// hours in keeps the same frames as one a second in.
//
// One rule for every wait: a wait of d seconds started during the frame of game tick n ends on the frame
// of tick n + TicksFor(d), TicksFor(d) = round(d x 60) (a delay given as a float is rounded to the frame
// it means: 0.4f is 24 ticks, not 25). Physics runs in fixed steps of FIXED_STEP seconds (50 a second),
// counted in whole units of 1/300 s, so a frame runs 0 or 1 of them at the normal time scale.
//
// Game code reads the clock through Time (and waits with engine::Cooldown); only the engine writes it.
#pragma once

#include <cstdint>

namespace engine {

using Ticks = std::int64_t;

struct Clock {
    static constexpr int TICKS_PER_SECOND = 60;
    static constexpr double TICK_SECONDS = 1.0 / TICKS_PER_SECOND;
    static constexpr float FIXED_STEP = 0.02f;  // seconds
    // Both steps in whole units of 1/300 s: a tick is 5 of them, a fixed step 6.
    static constexpr int UNITS_PER_TICK = 5;
    static constexpr int UNITS_PER_FIXED_STEP = 6;
    // The longest wait a delay can ask for, about 4.9 million years: twice it still fits a Ticks.
    static constexpr Ticks MAX_WAIT_TICKS = Ticks(1) << 52;

    Ticks tick = 0;           // game ticks elapsed at the current frame (scaled: frozen while paused)
    Ticks unscaledTick = 0;   // frames stepped, pauses included
    int ticksThisFrame = 0;   // game ticks the current frame advanced (0 while paused, 1 at scale 1)
    float timeScale = 1.0f;   // >= 0
    double scaleCarry = 0.0;  // scaled ticks owed to the next frames (a time scale below 1), 0..1
    int frameCount = 0;       // frames begun so far; the first frame is 1
    Ticks fixedSteps = 0;     // fixed steps run so far
    int fixedUnits = 0;       // 1/300 s of game time not yet run as a fixed step, 0..5
    bool inFixedStep = false;
};

class Time {
  public:
    static constexpr int TICKS_PER_SECOND = Clock::TICKS_PER_SECOND;
    // The longest delay a content field (configuration, scene) may set: a game day. Readers check their
    // delay fields against 0..MAX_DELAY_SECONDS, so a typo's huge wait is a load error, not a frozen game.
    static constexpr float MAX_DELAY_SECONDS = 86400.0f;

    static Ticks Tick();          // game ticks elapsed at the current frame
    static double Now();          // game time, seconds (Tick() / 60)
    static Ticks UnscaledTick();  // frames stepped so far, pauses included
    static double UnscaledTime();
    static float DeltaTime();  // seconds of this frame (0 while paused); the fixed step inside physics ticks
    static float FixedDeltaTime() { return Clock::FIXED_STEP; }
    static float UnscaledDeltaTime();
    static int FrameTicks();        // game ticks the current frame advanced (0 while paused, 1 at scale 1)
    static Ticks FixedStepCount();  // fixed steps run so far; the current one's number inside a fixed step
    static float TimeScale();
    static void SetTimeScale(float scale);  // 0 pauses the game clock
    static int FrameCount();

    // The ticks a wait of `seconds` lasts: round(seconds x 60), 0 for a negative or NaN delay, at most
    // Clock::MAX_WAIT_TICKS.
    static Ticks TicksFor(double seconds);
    static double SecondsOf(Ticks ticks) { return static_cast<double>(ticks) * Clock::TICK_SECONDS; }
    // True from the frame whose tick is `start` + TicksFor(seconds) on.
    static bool HasPassed(Ticks start, double seconds);
};

}  // namespace engine
