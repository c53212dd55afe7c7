// The game clock. Game time is scaled (TimeScale) and advances once per frame by the frame step;
// physics runs in fixed steps of FIXED_STEP seconds driven by an accumulator.
// Static accessors read the running engine's clock.
#pragma once

namespace engine {

struct Clock {
    static constexpr float FIXED_STEP = 0.02f;  // seconds

    double time = 0.0;          // scaled game time, seconds, at the start of the current frame
    double unscaledTime = 0.0;  // seconds
    float deltaTime = 0.0f;     // scaled seconds of the current frame (FIXED_STEP inside a fixed step)
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;  // >= 0
    int frameCount = 0;      // frames begun so far; the first frame is 1
    double fixedTime = 0.0;  // game time of the current or last fixed step
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
};

class Time {
  public:
    static double Now();       // scaled game time, seconds
    static float DeltaTime();  // seconds of this frame; the fixed step inside physics ticks
    static float FixedDeltaTime() { return Clock::FIXED_STEP; }
    static float UnscaledDeltaTime();
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int FrameCount();
};

}  // namespace engine
