// The kinds of game items and of food portions. Scene files may name the values.
#pragma once

#include "engine/ComponentRegistry.h"

namespace LevelEnvironment::GameItems {

enum class GameItemType : int { FOOD = 0, MONEY = 1 };
ENGINE_ENUM_NAMES(GameItemType, {"FOOD", GameItemType::FOOD}, {"MONEY", GameItemType::MONEY})

enum class FoodResource : int { CHICKEN = 0, BURGER = 1 };
ENGINE_ENUM_NAMES(FoodResource, {"CHICKEN", FoodResource::CHICKEN}, {"BURGER", FoodResource::BURGER})

}  // namespace LevelEnvironment::GameItems
