// Adds a registered component to an object with designer-set fields, as a scene file would.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"

namespace testutil {

template <class T>
T& AddFromFields(engine::GameObject& object, const char* typeName, const nlohmann::json& fields) {
    auto& registry = engine::ComponentRegistry::Instance();
    const engine::ComponentTypeInfo* type = registry.Find(typeName);
    EXPECT_NE(type, nullptr) << typeName << " is not registered";
    std::unique_ptr<engine::Component> c = registry.Create(*type);
    engine::FieldReader reader("test");
    EXPECT_TRUE(registry.ReadFields(*type, *c, fields, reader)) << reader.Error().ToString();
    return dynamic_cast<T&>(object.AddComponent(std::move(c)));
}

}  // namespace testutil
