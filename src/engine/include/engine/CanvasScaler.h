// How a screen-space canvas turns screen pixels into canvas units. With ScaleWithScreenSize the canvas is
// laid out for `referenceResolution` and scaled to the screen: the scale factor is the geometric blend
// 2^lerp(log2(w / refW), log2(h / refH), match) for MatchWidthOrHeight, the smaller of the two ratios
// for Expand (all of the reference area stays visible) and the larger for Shrink. ConstantPixelSize
// uses `scaleFactor` as it stands. Read by the Canvas on the same object.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
  public:
    static void Reflect(RecordType<CanvasScaler>& t);

    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& r) { _referenceResolution = r; }
    CanvasMatchMode MatchMode() const { return _matchMode; }
    void SetMatchMode(CanvasMatchMode mode) { _matchMode = mode; }
    float Match() const { return _match; }
    void SetMatch(float match) { _match = match; }

    // Pixels per canvas unit on a screen of `screenSize` pixels; always > 0.
    float ScaleFactorFor(const glm::vec2& screenSize) const;

  private:
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 _referenceResolution{800.0f, 600.0f};  // canvas units, each > 0
    CanvasMatchMode _matchMode = CanvasMatchMode::MatchWidthOrHeight;
    float _match = 0.0f;        // 0 = follow the width, 1 = follow the height
    float _scaleFactor = 1.0f;  // ConstantPixelSize only; > 0
};

}  // namespace engine
