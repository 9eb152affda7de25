// paint_palette.h: the paint colour of a colour index for drawing a painting. Unlike
// GameData::palette_color, which clamps so a menu swatch always shows something, an index outside 1..7
// draws white here: a painting must never show a colour the child did not choose.
#pragma once
#include "runtime/types.h"
#include "services/game_data.h"

namespace tw {

// GameData::PALETTE[color_index - 1] for 1..7, white otherwise.
inline rt::Color paint_color_or_white(int color_index) {
    if (color_index < 1 || color_index > GameData::MAX_COLOR_NUMBER) return rt::Color::white();
    return GameData::PALETTE[color_index - 1];
}

}  // namespace tw
