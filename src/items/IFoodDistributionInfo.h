// Where food is ready, as the tutorial asks it.
#pragma once

namespace engine {
class Transform;
}

namespace LevelEnvironment::GameItems::Food {

class IFoodDistributionInfo {
  public:
    virtual ~IFoodDistributionInfo() = default;
    // The first point, in the designer's order, that holds a portion; none when no point does.
    virtual engine::Transform* FoodPoint() const = 0;
};

}  // namespace LevelEnvironment::GameItems::Food
