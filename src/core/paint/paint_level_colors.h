// paint_level_colors.h: the colours of a whole picture at once, so that touching regions differ: a
// house whose walls, roof and door come out in one green reads as a blob. Each element still gets a
// colour of its own allowed list (PaintObjectMap), drawn at random.
#pragma once
#include <vector>

#include "core/paint/paint_element.h"
#include "core/paint/paint_level.h"

namespace tw {

// One colour index per entry, in the entries' order: each a member of the entry's allowed colours, and
// no two neighbours alike wherever the allowed lists leave a way to keep them apart (where they do not,
// as few alike pairs as possible). Neighbours are the entries' `neighbors`, taken both ways.
std::vector<int> pick_level_colors(int level, const std::vector<PaintLevelEntry>& entries);

// The same for the elements on the paint screen (a picture started over), with the neighbour lists
// read from the level file; without the file every element is picked on its own.
std::vector<int> pick_level_colors(int level, const std::vector<PaintElement>& elements);

}  // namespace tw
