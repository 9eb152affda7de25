// layout_unit.h: the grid the layouts are drawn on. They are authored for 1024 x 768, and positions,
// label offsets, steps and snapping distances are multiples of a twentieth of that height.
#pragma once

namespace tw {

inline constexpr float LAYOUT_UNIT = 38.4f;

}  // namespace tw
