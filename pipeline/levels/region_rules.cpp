// region_rules.cpp: distance transforms, pieces, thinness, box room and brush reach on pixel masks.
#include "region_rules.h"

#include <algorithm>

namespace bake {
namespace {

// Outweighs the length of real paths on the canvas, yet leaves headroom: adding a step cost of 3
// or 4 to it cannot overflow a 32-bit int.
constexpr int FAR = 1 << 28;

// Two-pass 3-4 chamfer over seeds (0) and the rest (FAR); `border` is the value outside the canvas.
std::vector<float> chamfer(std::vector<int> d, int w, int h, int border) {
    auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? border : d[(size_t)y * w + x]; };
    // Runs down and rightwards because each pixel reads its left neighbour and the row above,
    // which must already hold their values from this pass. The second pass mirrors it to bring in
    // distances from below and the right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = d[(size_t)y * w + x];
            if (!v) continue;
            v = std::min({v, get(x - 1, y) + 3, get(x, y - 1) + 3, get(x - 1, y - 1) + 4, get(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = d[(size_t)y * w + x];
            if (!v) continue;
            v = std::min({v, get(x + 1, y) + 3, get(x, y + 1) + 3, get(x + 1, y + 1) + 4, get(x - 1, y + 1) + 4});
        }
    std::vector<float> out(d.size());
    // Straight steps cost 3, so dividing by 3 gives pixels; a diagonal step counts as 4/3, about
    // 1.33.
    for (size_t i = 0; i < d.size(); ++i) out[i] = d[i] / 3.0f;
    return out;
}

}  // namespace

std::vector<float> distance_to(const Mask& m) {
    std::vector<int> d(m.on.size());
    for (size_t i = 0; i < d.size(); ++i) d[i] = m.on[i] ? 0 : FAR;
    // A FAR border never acts as a seed. An empty mask therefore keeps FAR everywhere and returns
    // about 89 million for each pixel.
    return chamfer(std::move(d), m.w, m.h, FAR);
}

std::vector<float> inside_depth(const Mask& m) {
    std::vector<int> d(m.on.size());
    for (size_t i = 0; i < d.size(); ++i) d[i] = m.on[i] ? FAR : 0;
    // A zero border makes the canvas edge a seed, so a mask pixel on the edge has depth 1 even
    // when the mask fills the canvas.
    return chamfer(std::move(d), m.w, m.h, 0);
}

std::vector<Piece> pieces_of(const Mask& m) {
    std::vector<int> label(m.on.size(), -1);
    std::vector<Piece> out;
    std::vector<int> stack;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            size_t start = (size_t)y * m.w + x;
            if (!m.on[start] || label[start] >= 0) continue;
            Piece p;
            p.mask = Mask(m.w, m.h);
            p.x0 = p.x1 = x;
            p.y0 = p.y1 = y;
            const int id = (int)out.size();
            // Pixels are labelled when pushed, not when popped, so none enters the stack twice and
            // `pixels` counts each once.
            label[start] = id;
            stack.assign(1, (int)start);
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                const int px = i % m.w, py = i / m.w;
                p.mask.on[(size_t)i] = 1;
                ++p.pixels;
                p.x0 = std::min(p.x0, px); p.x1 = std::max(p.x1, px);
                p.y0 = std::min(p.y0, py); p.y1 = std::max(p.y1, py);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (!m.at(nx, ny)) continue;
                        const size_t n = (size_t)ny * m.w + nx;
                        if (label[n] >= 0) continue;
                        label[n] = id;
                        stack.push_back((int)n);
                    }
            }
            out.push_back(std::move(p));
        }
    // Pieces of equal size come out in no guaranteed order.
    std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.pixels > b.pixels; });
    return out;
}

void measure_thinness(Piece& p, float disc) {
    const std::vector<float> depth = inside_depth(p.mask);
    const float radius = disc / 2;
    Mask core(p.mask.w, p.mask.h);
    float deepest = 0;
    for (size_t i = 0; i < depth.size(); ++i) {
        if (!p.mask.on[i]) continue;
        deepest = std::max(deepest, depth[i]);
        // The core holds the pixels where a disc of this radius can be centred. In a long strip 4
        // pixels wide the depths are 1, 2, 2, 1: thickness is 4, and a disc of 4 leaves the middle
        // two rows as core.
        core.on[i] = depth[i] >= radius;
    }
    p.thickness = deepest * 2;
    const std::vector<float> reach = distance_to(core);
    p.thin_run = 0;
    for (size_t i = 0; i < reach.size(); ++i) {
        if (!p.mask.on[i]) continue;
        // A disc covers up to `radius` from its centre, so a pixel 7 from the core with radius 4
        // runs 3 beyond. With an empty core the distance is huge, and so is `thin_run`.
        const float beyond = std::max(0.0f, reach[i] - radius);
        // The strict comparison keeps the first pixel in scan order on ties. When nothing runs
        // beyond, `thin_x` and `thin_y` keep their earlier values.
        if (beyond > p.thin_run) {
            p.thin_run = beyond;
            p.thin_x = (int)(i % p.mask.w);
            p.thin_y = (int)(i / p.mask.w);
        }
    }
}

Mask box_fits(const Mask& room, int box_w, int box_h) {
    const int w = room.w, h = room.h;
    // Summed-area table of the pixels that are not room.
    std::vector<int> sat((size_t)(w + 1) * (h + 1), 0);
    // The extra zero row and column let boxes touching the top or left edge use the same lookup.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sat[(size_t)(y + 1) * (w + 1) + x + 1] = (room.on[(size_t)y * w + x] ? 0 : 1) + sat[(size_t)y * (w + 1) + x + 1] +
                                                    sat[(size_t)(y + 1) * (w + 1) + x] - sat[(size_t)y * (w + 1) + x];
    Mask out(w, h);
    const int left = box_w / 2, up = box_h / 2;
    // Centres whose box would leave the canvas are skipped and stay 0. With w = 10 and box_w = 4,
    // x runs from 2 to 8, and the box covers x - 2 to x + 1.
    for (int y = up; y + (box_h - up) <= h; ++y)
        for (int x = left; x + (box_w - left) <= w; ++x) {
            const int xa = x - left, ya = y - up, xb = xa + box_w, yb = ya + box_h;
            const int bad = sat[(size_t)yb * (w + 1) + xb] - sat[(size_t)ya * (w + 1) + xb] - sat[(size_t)yb * (w + 1) + xa] +
                            sat[(size_t)ya * (w + 1) + xa];
            out.on[(size_t)y * w + x] = bad == 0;
        }
    return out;
}

double share_within(const Mask& region, const std::vector<float>& distance_to_from, float radius, int grid) {
    int samples = 0, reached = 0;
    // `grid` must be positive, or the loops never advance.
    for (int y = 0; y < region.h; y += grid)
        for (int x = 0; x < region.w; x += grid) {
            if (!region.at(x, y)) continue;
            ++samples;
            reached += distance_to_from[(size_t)y * region.w + x] <= radius;
        }
    // A region that misses every grid point gives 0, just like an empty one.
    return samples ? (double)reached / samples : 0.0;
}

}  // namespace bake
