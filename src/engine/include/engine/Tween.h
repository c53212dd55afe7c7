// Tweens: transforms moved, jumped and rotated over time; advanced in frame phase 8.
#pragma once

namespace engine {

class Engine;

class TweenManager {
  public:
    explicit TweenManager(Engine& engine) : _engine(engine) {}
    ~TweenManager();
    // Frame phase 8: advances every running tween by `dt` scaled seconds.
    void Update(float dt);

  private:
    Engine& _engine;
};

}  // namespace engine
