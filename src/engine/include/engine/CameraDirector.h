// Chooses the live virtual camera and drives the main camera from it.
//
// Live camera: the enabled VirtualCamera with the highest priority; ties go to the one enabled most
// recently. When the live camera changes, the main camera blends from where it was to the new camera's
// pose (which keeps moving with its targets) over BlendTime() seconds of game time, with a smooth
// in-out curve; the first camera of all, and any change with a blend time of 0, cut at once.
//
// Runs after the frame hooks (EngineSystem::OnAfterFrameHooks): targets moved by the physics step and
// the frame hooks are seen in the same frame, targets moved later in the frame (tasks, sequences,
// tweens, late hooks) on the next. Apply() is safe to call again at any time (the front-end may call it
// right before drawing): the result depends only on the cameras and the game clock.
#pragma once

#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/VirtualCamera.h"

namespace engine {

class Engine;
class MainCamera;
class Transform;

class CameraDirector final : public EngineSystem {
  public:
    explicit CameraDirector(Engine& engine) : _engine(engine) {}

    // The live camera as of the last Apply (null when no virtual camera is enabled).
    VirtualCamera* LiveCamera() const;
    // The best camera now, by the rule above.
    VirtualCamera* ChooseLiveCamera() const;
    bool IsBlending() const;

    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds < 0.0f ? 0.0f : seconds; }

    // The first enabled MainCamera; made on demand (an object "Main Camera" in the active scene) when
    // there is none.
    MainCamera& GetMainCamera();
    Transform& MainCameraTransform();

    // Poses the virtual cameras and writes the main camera.
    void Apply();
    void OnAfterFrameHooks(float dt) override;

  private:
    friend class VirtualCamera;
    friend class MainCamera;

    Engine& _engine;
    std::vector<VirtualCamera*> _cameras;  // enabled ones
    std::vector<VirtualCamera*> _posing;   // scratch of Apply: the cameras it poses
    std::vector<MainCamera*> _mains;       // enabled ones
    unsigned long long _nextStamp = 1;
    float _blendTime = 0.5f;  // seconds
    WeakRef<VirtualCamera> _live;
    CameraPose _blendFrom;
    Ticks _blendStart = 0;     // game tick
    Ticks _blendDuration = 0;  // game ticks; 0: a cut
};

}  // namespace engine
