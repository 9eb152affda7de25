// paint_element.h: one paintable element of the picture being painted: its target colour, its example,
// the coverage sample points taken from its layer image, and the verdict whether the child has painted
// over it enough and in which colour. The paint screen makes one per element in level-file order and
// owns the sprite and label the record points to.
#pragma once
#include <string>
#include <vector>

#include "runtime/scene/node.h"
#include "runtime/types.h"

namespace rt { struct Image; }

namespace tw {

class BrushStrokes;

class PaintElement {
public:
    enum class Status { NONE = 0, GOOD = 1, BAD = 2 };

    static constexpr float SAMPLE_STEP = 15.36f;  // 0.4 layout units between samples on screen
    static constexpr float IMAGE_SCALE = 0.8f;    // image pixels to level coordinates
    static constexpr float PERCENT_FILLED = 0.7f;

    int index = 0;
    rt::NodeRef sprite;  // the element's layer on the screen (owned by the screen)
    rt::NodeRef label;   // the label with the element's example (owned by the screen)
    int color_index = 0;
    std::vector<int> color_variant;
    int answer = -1;
    std::string example;
    Status status = Status::NONE;
    bool is_busy = false;
    std::vector<rt::Vec2> samples;
    rt::Rect sample_bounds;  // the samples' bounding box (empty without samples)

    // The sample grid step in image pixels: SAMPLE_STEP / IMAGE_SCALE rounded, at least 1 (19).
    static int sample_grid_step();
    // Fills `samples` with the fully opaque grid pixels of the layer image; null or empty: no samples.
    void build_samples(const rt::Image* image);
    // Share of the samples the stroke layer covers; 0 without samples.
    float coverage(const BrushStrokes& strokes) const;
    // NONE below PERCENT_FILLED coverage; else GOOD when selected_color is the element's colour, else BAD.
    Status check(const BrushStrokes& strokes, int selected_color) const;
    // Whether the strokes cover at least PERCENT_FILLED of the samples; stops counting as soon as the
    // answer is known either way.
    bool is_covered(const BrushStrokes& strokes) const;
};

}  // namespace tw
