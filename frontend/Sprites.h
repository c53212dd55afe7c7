// Pictures drawn in code, named by an Image's sprite: the coin glyph, the bubbles' cloud and pictograms,
// the progress ring, the stick, rounded panels. Each is drawn in the unit square of its element (mapped
// onto the projected quad of a world element, so a bubble turned in the world stays a picture on its
// card) and tinted by the element's colour: the pictograms take it as their main colour, the others
// take its alpha only (their own colours come from the palette).
//
//   coin        a gold disc with a rim, a highlight and a dark outline
//   panel       a rounded panel with a soft drop shadow, in the tint
//   cloud       a white cloud with a soft outline and a little tail
//   tub, slide, plate, bed, house   the rooms' pictures (a bath with bubbles, a slide with its ladder,
//               a plate with food and a spoon, a bed with its pillow, a house with a door)
//   happy, angry   faces
//   progress    a ring filling clockwise from the top with the element's fill, on a dark track
//   stick-ring  a ring with a dark outline and a light fill at the tint's alpha
//   stick-knob  a light knob with a dark outline
//   child       a child's head and shoulders
//   glyph:bath, glyph:slide, glyph:plate, glyph:bed, glyph:home, glyph:coin, glyph:child
//               the screens' names for the same pictures, in the rooms' colours under a white tint
#pragma once

#include <string_view>

#include "DrawList.h"

struct ImDrawList;

namespace frontend {

bool IsKnownSprite(std::string_view name);
// Draws `e`'s sprite; false (nothing drawn) for an unknown name.
bool DrawSprite(ImDrawList* dl, const UiElement& e);

}  // namespace frontend
