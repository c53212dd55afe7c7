/*
 * Gives ShapeKind its text names and lists the ShapeRenderer fields for reflection. The enum table
 * and ToString spell the same words separately, so a renamed or added shape has to be changed in
 * both.
 */
#include "engine/ShapeRenderer.h"

#include "engine/ComponentRegistry.h"

namespace engine {

ENGINE_ENUM_NAMES(ShapeKind, {"box", ShapeKind::Box}, {"sphere", ShapeKind::Sphere},
                  {"capsule", ShapeKind::Capsule}, {"cylinder", ShapeKind::Cylinder},
                  {"plane", ShapeKind::Plane})

const char* ToString(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Box:
            return "box";
        case ShapeKind::Sphere:
            return "sphere";
        case ShapeKind::Capsule:
            return "capsule";
        case ShapeKind::Cylinder:
            return "cylinder";
        case ShapeKind::Plane:
            return "plane";
    }
    // Reached when shape holds a value that no case above matches.
    return "?";
}

void ShapeRenderer::Reflect(RecordType<ShapeRenderer>& t) {
    t.Field("shape", &ShapeRenderer::_shape)
        .Field("size", &ShapeRenderer::_size)
        .Field("color", &ShapeRenderer::_color)
        .Field("offset", &ShapeRenderer::_offset);
}

}  // namespace engine
