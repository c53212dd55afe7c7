// A fixed little scene built in code, to look at the renderer without a game: a floor, boxes, capsules,
// a sphere and a cylinder, a label and a bit of screen UI with one button.
//
// Placement (seen from the camera, which stands at -z looking along +z): the red box in the middle, the
// blue box on the left (-x), the yellow capsule on the right (+x).
#pragma once

#include "FrameSource.h"

namespace frontend {

class DemoScene : public FrameSource {
  public:
    static constexpr glm::vec4 FLOOR_COLOR{0.55f, 0.78f, 0.45f, 1.0f};
    static constexpr glm::vec4 RED{0.90f, 0.12f, 0.10f, 1.0f};
    static constexpr glm::vec4 BLUE{0.15f, 0.30f, 0.90f, 1.0f};
    static constexpr glm::vec4 YELLOW{0.98f, 0.85f, 0.10f, 1.0f};
    static constexpr std::uint64_t BUTTON_ID = 1;

    void Gather(glm::ivec2 screenSize, FrameDrawList& out) override;
    void OnButtonClick(std::uint64_t id) override { ++_clicks; }
    int Clicks() const { return _clicks; }

    static FrameDrawList Build(glm::ivec2 screenSize);

  private:
    int _clicks = 0;
};

}  // namespace frontend
