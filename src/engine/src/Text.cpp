/*
 * Lists the component's four fields by name for reflection and gives the three alignment values
 * the string names they go by.
 */
#include "engine/Text.h"

#include "engine/ComponentRegistry.h"

namespace engine {

ENGINE_ENUM_NAMES(TextAlignment, {"left", TextAlignment::Left}, {"center", TextAlignment::Center},
                  {"right", TextAlignment::Right})

void Text::Reflect(RecordType<Text>& t) {
    t.Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("color", &Text::_color)
        .Field("alignment", &Text::_alignment);
}

}  // namespace engine
