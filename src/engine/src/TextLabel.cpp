/*
 * Registers the label's five members under string keys, so that code working through the record
 * type can reach them by name.
 */
#include "engine/TextLabel.h"

#include "engine/ComponentRegistry.h"

namespace engine {

void TextLabel::Reflect(RecordType<TextLabel>& t) {
    t.Field("text", &TextLabel::_text)
        .Field("size", &TextLabel::_size)
        .Field("color", &TextLabel::_color)
        .Field("offset", &TextLabel::_offset)
        .Field("billboard", &TextLabel::_billboard);
}

}  // namespace engine
