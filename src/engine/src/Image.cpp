/*
 * Binds the image's color, sprite and raycastTarget members to names for reflection.
 */
#include "engine/Image.h"

#include "engine/ComponentRegistry.h"

namespace engine {

void Image::Reflect(RecordType<Image>& t) {
    t.Field("color", &Image::_color)
        .Field("sprite", &Image::_sprite)
        .Field("raycastTarget", &Image::_raycastTarget);
}

}  // namespace engine
