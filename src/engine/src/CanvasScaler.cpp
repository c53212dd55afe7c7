/*
 * Works out how many pixels one canvas unit covers. In constant mode that is the configured
 * factor; otherwise it comes from the ratios of screen to reference size, combined by the match
 * mode.
 */
#include "engine/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"

namespace engine {

ENGINE_ENUM_NAMES(CanvasScaleMode, {"constantPixelSize", CanvasScaleMode::ConstantPixelSize},
                  {"scaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize})
ENGINE_ENUM_NAMES(CanvasMatchMode, {"matchWidthOrHeight", CanvasMatchMode::MatchWidthOrHeight},
                  {"expand", CanvasMatchMode::Expand}, {"shrink", CanvasMatchMode::Shrink})

void CanvasScaler::Reflect(RecordType<CanvasScaler>& t) {
    t.Field("scaleMode", &CanvasScaler::_scaleMode)
        .Field("referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("matchMode", &CanvasScaler::_matchMode)
        .Field("match", &CanvasScaler::_match)
        .Field("scaleFactor", &CanvasScaler::_scaleFactor);
}

float CanvasScaler::ScaleFactorFor(const glm::vec2& screenSize) const {
    float scale = _scaleFactor;
    // Sizes must be positive for the division and the logarithms below; if one is not, the
    // constant factor is used.
    if (_scaleMode == CanvasScaleMode::ScaleWithScreenSize && _referenceResolution.x > 0.0f &&
        _referenceResolution.y > 0.0f && screenSize.x > 0.0f && screenSize.y > 0.0f) {
        const float rx = screenSize.x / _referenceResolution.x;
        const float ry = screenSize.y / _referenceResolution.y;
        switch (_matchMode) {
            case CanvasMatchMode::MatchWidthOrHeight: {
                const float m = std::clamp(_match, 0.0f, 1.0f);
                // Blends the ratios as logarithms, so doubling and halving cancel out: ratios 2
                // and 0.5 at match 0.5 give 1, where a plain average would give 1.25.
                scale = std::exp2(std::log2(rx) * (1.0f - m) + std::log2(ry) * m);
                break;
            }
            // For an 800x600 reference on 1600x900 the ratios are 2 and 1.5. Expand takes 1.5, so
            // the whole reference fits; Shrink takes 2, leaving 800x450 units.
            case CanvasMatchMode::Expand:
                scale = std::min(rx, ry);
                break;
            case CanvasMatchMode::Shrink:
                scale = std::max(rx, ry);
                break;
        }
    }
    // NaN fails the first test. Callers divide by this result, so it must be positive and finite.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace engine
