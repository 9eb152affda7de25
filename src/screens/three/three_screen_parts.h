// three_screen_parts.h: what the two screens of the three-number game share: stretching their backdrops,
// setting their texts, and fitting free-standing captions (the title on its bar, the hints), which have
// no button box of their own to be fitted into.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "runtime/types.h"

namespace rt { class Node; }

namespace tw {

class TkScreen;

namespace three {

// Room of the title on its band, in world coordinates: clear of the back button, centred on the view.
inline constexpr rt::Rect TITLE_BOX = {-300.0f, -380.0f, 600.0f, 80.0f};

// Stretches "SpriteBackground" and the title bar "PanelUp" to the view's width.
void fit_backdrops(TkScreen& screen);
// Sets each named node's text from its key.
void set_texts(TkScreen& screen, const std::vector<std::pair<const char*, const char*>>& texts);
// Shrinks the label of a node so that it fits `box`, a rectangle in world coordinates.
void fit_in_world_box(TkScreen& screen, const std::string& name, const rt::Rect& box);
// Goes to a screen by its screen name.
void go(const char* screen);
// Shakes a tile where it stands, "no", and glides it back to `place` (in its parent's coordinates), on
// the node's motion slot so picking the tile up again stops it at once.
void shake_back(rt::Node* tile, rt::Vec2 place);
// One of the praise words of the current language, chosen at random; empty without any.
std::string random_praise();

}  // namespace three
}  // namespace tw
