// region_rules.h: the measurements the paint picture baker judges regions by, on plain pixel masks of
// the 900 x 675 canvas: distances, the separate pieces of a region, how thin its thinnest part runs,
// where a label box fits, and how much of a region a brush covers from a neighbour.
#pragma once
#include <cstddef>
#include <vector>

namespace bake {

struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> on;  // 1 where the mask holds the pixel
    Mask() = default;
    Mask(int w_, int h_) : w(w_), h(h_), on((size_t)w_ * h_, 0) {}
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[(size_t)y * w + x]; }
};

// Chamfer (3-4) distance of every pixel to the nearest pixel of the mask, in pixels (huge without any).
std::vector<float> distance_to(const Mask& m);
// Chamfer distance of every pixel of the mask to the nearest pixel outside it; the canvas border
// counts as outside.
std::vector<float> inside_depth(const Mask& m);

struct Piece {
    Mask mask;                       // this piece alone
    int pixels = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box, inclusive
    float thickness = 0;             // the widest disc inside it, across
    // How far the piece runs beyond the reach of every disc of `disc` px across that fits inside it,
    // and the pixel farthest out (a sliver's tip): 0 when such discs cover the whole piece.
    float thin_run = 0;
    int thin_x = 0, thin_y = 0;
};

// The 8-connected pieces of the mask, largest first.
std::vector<Piece> pieces_of(const Mask& m);
// Fills `thickness` and `thin_run` of a piece for discs of `disc` px across.
void measure_thinness(Piece& p, float disc);

// For every pixel: whether a box of box_w x box_h centred there lies wholly on `room`.
Mask box_fits(const Mask& room, int box_w, int box_h);

// Share of the region's sample points (x and y multiples of `grid`) within `radius` of `from`, given
// the distances to `from`.
double share_within(const Mask& region, const std::vector<float>& distance_to_from, float radius, int grid);

}  // namespace bake
