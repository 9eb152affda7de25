// paint_element.cpp: coverage samples from a layer image, coverage and the verdict.
#include "core/paint/paint_element.h"

#include <algorithm>
#include <cmath>

#include "core/paint/brush_strokes.h"
#include "runtime/draw/image.h"

namespace tw {

int PaintElement::sample_grid_step() {
    // The lower limit of 1 matters because a step of 0 would keep the loops in build_samples from
    // advancing.
    return std::max(1, (int)std::lround(SAMPLE_STEP / IMAGE_SCALE));
}

void PaintElement::build_samples(const rt::Image* image) {
    // Cleared before the image test, so a null or empty image leaves no samples from an earlier
    // call.
    samples.clear();
    sample_bounds = {};
    if (!image || image->empty()) return;
    const int step = sample_grid_step();
    // Subtracting half the size puts the image centre at the origin: in a 100 pixel wide image,
    // column 19 lands at (19 - 50) * 0.8 = -24.8. The points go to BrushStrokes::covers unchanged,
    // so they must be in the stroke layer's coordinates.
    const float hw = image->width * 0.5f, hh = image->height * 0.5f;
    for (int y = 0; y < image->height; y += step)
        for (int x = 0; x < image->width; x += step)
            if (image->pixel(x, y)[3] == 255)
                samples.push_back({((float)x - hw) * IMAGE_SCALE, ((float)y - hh) * IMAGE_SCALE});
    if (samples.empty()) return;
    float x0 = samples[0].x, y0 = samples[0].y, x1 = x0, y1 = y0;
    for (const rt::Vec2& p : samples) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    sample_bounds = {x0, y0, x1 - x0, y1 - y0};
}

float PaintElement::coverage(const BrushStrokes& strokes) const {
    if (samples.empty()) return 0.0f;
    size_t hits = 0;
    for (const rt::Vec2& p : samples)
        if (strokes.covers(p)) ++hits;
    return (float)((double)hits / (double)samples.size());
}

bool PaintElement::is_covered(const BrushStrokes& strokes) const {
    if (samples.empty() || strokes.is_empty()) return false;
    // Strokes that cannot reach the samples' box leave every sample open.
    const rt::Rect& reach = strokes.reach();
    if (reach.right() < sample_bounds.x || reach.bottom() < sample_bounds.y || reach.x > sample_bounds.right() ||
        reach.y > sample_bounds.bottom())
        return false;
    // Counted in whole samples, so exactly 70 % is a verdict whatever the float rounding of the share:
    // hits * 10 >= n * 7, with need = ceil(n * 0.7) hits.
    const size_t n = samples.size();
    // Adding 9 rounds the division up: 15 samples need 114 / 10 = 11 hits and may miss 4, so the
    // fifth miss settles it. PERCENT_FILLED is not read here; changing it means changing these
    // factors too.
    const size_t need = (n * 7 + 9) / 10;
    const size_t may_miss = n - need;
    size_t hits = 0, misses = 0;
    for (const rt::Vec2& p : samples) {
        if (strokes.covers(p)) {
            if (++hits >= need) return true;
        } else if (++misses > may_miss) {
            return false;
        }
    }
    return hits >= need;
}

// Only the passed colour is compared; the stamps' own colours play no part, since covers looks at
// discs alone. The result is returned without touching `status`.
PaintElement::Status PaintElement::check(const BrushStrokes& strokes, int selected_color) const {
    if (!is_covered(strokes)) return Status::NONE;
    return selected_color == color_index ? Status::GOOD : Status::BAD;
}

}  // namespace tw
