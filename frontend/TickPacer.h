// How many whole game ticks a drawn frame steps: real time since the last picture is owed to the game
// and paid in ticks of 1/60 s; what is left under a tick waits for the next picture, and a stall that
// owes more than the cap pays the cap and drops the rest (the game slows down rather than racing to catch
// up). A fast screen therefore draws some pictures with no tick at all, a slow one 2 or 3 ticks a picture.
#pragma once

namespace frontend {

class TickPacer {
  public:
    explicit TickPacer(int maxTicksPerFrame) : _max(maxTicksPerFrame < 1 ? 1 : maxTicksPerFrame) {}
    // The ticks to step for a picture `seconds` of real time after the last one (negative counts as 0).
    int Ticks(double seconds);
    double Owed() const { return _owed; }  // seconds carried to the next picture, under one tick

  private:
    int _max;
    double _owed = 0.0;
};

}  // namespace frontend
