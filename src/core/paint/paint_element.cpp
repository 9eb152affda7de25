// paint_element.cpp: coverage samples from a layer image, coverage and the verdict.
#include "core/paint/paint_element.h"

#include <algorithm>
#include <cmath>

#include "core/paint/brush_strokes.h"
#include "runtime/draw/image.h"

namespace tw {

int PaintElement::sample_grid_step() {
    return std::max(1, (int)std::lround(SAMPLE_STEP / IMAGE_SCALE));
}

void PaintElement::build_samples(const rt::Image* image) {
    samples.clear();
    if (!image || image->empty()) return;
    const int step = sample_grid_step();
    const float hw = image->width * 0.5f, hh = image->height * 0.5f;
    for (int y = 0; y < image->height; y += step)
        for (int x = 0; x < image->width; x += step)
            if (image->pixel(x, y)[3] == 255)
                samples.push_back({((float)x - hw) * IMAGE_SCALE, ((float)y - hh) * IMAGE_SCALE});
}

float PaintElement::coverage(const BrushStrokes& strokes) const {
    if (samples.empty()) return 0.0f;
    size_t hits = 0;
    for (const rt::Vec2& p : samples)
        if (strokes.covers(p)) ++hits;
    return (float)((double)hits / (double)samples.size());
}

PaintElement::Status PaintElement::check(const BrushStrokes& strokes, int selected_color) const {
    if (samples.empty()) return Status::NONE;
    // Counted in whole samples, so exactly 70 % is a verdict whatever the float rounding of the share.
    size_t hits = 0;
    for (const rt::Vec2& p : samples)
        if (strokes.covers(p)) ++hits;
    if ((double)hits * 10.0 < (double)samples.size() * 7.0) return Status::NONE;
    return selected_color == color_index ? Status::GOOD : Status::BAD;
}

}  // namespace tw
