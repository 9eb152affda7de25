// three_screen_parts.h: what the two screens of the three-number game share: fitting free-standing
// captions (the title on its bar, the hints), which have no button box of their own to be fitted into,
// and the shake of a tile sent back.
#pragma once
#include <string>

#include "runtime/types.h"

namespace rt { class Node; }

namespace tw {

class TkScreen;

namespace three {

// Room of the title on its band, in world coordinates: clear of the back button, centred on the view.
inline constexpr rt::Rect TITLE_BOX = {-300.0f, -380.0f, 600.0f, 80.0f};

// Shrinks the label of a node so that it fits `box`, a rectangle in world coordinates.
void fit_in_world_box(TkScreen& screen, const std::string& name, const rt::Rect& box);
// Shakes a tile where it stands, "no", and glides it back to `place` (in its parent's coordinates), on
// the node's motion slot so picking the tile up again stops it at once.
void shake_back(rt::Node* tile, rt::Vec2 place);

}  // namespace three
}  // namespace tw
