// paint_level_colors.cpp: a random colouring of the picture's touching regions from each region's
// allowed list. A randomised search finds a colouring with as few alike neighbours as the lists allow
// (none on every shipped level); random single-region recolourings that keep it as good then spread
// the choice over all such colourings, so every allowed colour of a region keeps turning up.
// Rejected: drawing every region on its own and retrying while neighbours clash; on the busy pictures
// (a dozen regions, lists of two or three) almost every draw clashes somewhere.
#include "core/paint/paint_level_colors.h"

#include <algorithm>

#include "core/paint/paint_object_map.h"
#include "runtime/platform/system.h"

namespace tw {
namespace {

constexpr long SEARCH_BUDGET = 20000;  // search steps; a dozen regions need a few dozen
constexpr int SPREAD_ROUNDS = 40;      // recolourings per region after the search

struct Picture {
    std::vector<std::vector<int>> pools;  // allowed colours per region, repeats weighing more
    std::vector<std::vector<size_t>> near;  // touching regions, both ways, by position
};

Picture make_picture(int level, const std::vector<int>& indices, const std::vector<std::vector<int>>& variants,
                     const std::vector<std::vector<int>>& neighbors) {
    Picture p;
    const size_t n = indices.size();
    p.near.resize(n);
    for (size_t i = 0; i < n; ++i) p.pools.push_back(PaintObjectMap::allowed_colors(level, indices[i], variants[i]));
    for (size_t i = 0; i < n; ++i)
        for (int other : neighbors[i])
            for (size_t j = 0; j < n; ++j) {
                if (j == i || indices[j] != other) continue;
                if (std::find(p.near[i].begin(), p.near[i].end(), j) == p.near[i].end()) p.near[i].push_back(j);
                if (std::find(p.near[j].begin(), p.near[j].end(), i) == p.near[j].end()) p.near[j].push_back(i);
            }
    return p;
}

int draw(const std::vector<int>& pool) {
    return pool[(size_t)rt::sys::rng().randi_range(0, (int)pool.size() - 1)];
}

// Depth-first over the regions, most constrained first, each region's colours in a random order
// weighted like its pool; cuts every branch that cannot beat the best colouring found.
class Search {
public:
    explicit Search(const Picture& p) : _p(p), _colors(p.pools.size(), 0) {
        const size_t n = p.pools.size();
        for (size_t i = 0; i < n; ++i) {
            std::vector<int> shuffled = p.pools[i];
            rt::sys::rng().shuffle(shuffled);
            std::vector<int> distinct;
            for (int c : shuffled)
                if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
            _choices.push_back(std::move(distinct));
            _order.push_back(i);
            _best.push_back(draw(p.pools[i]));
        }
        _best_clashes = clashes(_best);
        rt::sys::rng().shuffle(_order);
        std::stable_sort(_order.begin(), _order.end(), [&](size_t a, size_t b) {
            if (_choices[a].size() != _choices[b].size()) return _choices[a].size() < _choices[b].size();
            return _p.near[a].size() > _p.near[b].size();
        });
    }
    std::vector<int> run() {
        visit(0, 0);
        return _best;
    }
    int clashes(const std::vector<int>& colors) const {
        int count = 0;
        for (size_t i = 0; i < colors.size(); ++i)
            for (size_t j : _p.near[i])
                if (j > i && colors[j] == colors[i]) ++count;
        return count;
    }

private:
    void visit(size_t k, int so_far) {
        if (_budget-- <= 0 || so_far >= _best_clashes) return;
        if (k == _order.size()) {
            _best = _colors;
            _best_clashes = so_far;
            return;
        }
        const size_t i = _order[k];
        for (int c : _choices[i]) {
            int added = 0;
            for (size_t j : _p.near[i]) added += _colors[j] == c;
            _colors[i] = c;
            visit(k + 1, so_far + added);
            _colors[i] = 0;
            if (_best_clashes == 0) return;
        }
    }

    const Picture& _p;
    std::vector<std::vector<int>> _choices;
    std::vector<size_t> _order;
    std::vector<int> _colors, _best;
    int _best_clashes = 0;
    long _budget = SEARCH_BUDGET;
};

// Recolours random regions, each from the members of its pool that no neighbour wears; a colouring
// without alike neighbours stays so, and it wanders over all of them.
void spread(const Picture& p, std::vector<int>& colors) {
    const int n = (int)colors.size();
    std::vector<int> free_colors;
    for (int step = 0; step < SPREAD_ROUNDS * n; ++step) {
        const size_t i = (size_t)rt::sys::rng().randi_range(0, n - 1);
        free_colors.clear();
        for (int c : p.pools[i]) {
            bool worn = false;
            for (size_t j : p.near[i]) worn = worn || colors[j] == c;
            if (!worn) free_colors.push_back(c);
        }
        if (!free_colors.empty()) colors[i] = draw(free_colors);
    }
}

std::vector<int> pick(const Picture& p) {
    if (p.pools.empty()) return {};
    Search search(p);
    std::vector<int> colors = search.run();
    if (search.clashes(colors) == 0) spread(p, colors);
    return colors;
}

}  // namespace

std::vector<int> pick_level_colors(int level, const std::vector<PaintLevelEntry>& entries) {
    std::vector<int> indices;
    std::vector<std::vector<int>> variants, neighbors;
    for (const PaintLevelEntry& e : entries) {
        indices.push_back(e.index);
        variants.push_back(e.color_variant);
        neighbors.push_back(e.neighbors);
    }
    return pick(make_picture(level, indices, variants, neighbors));
}

std::vector<int> pick_level_colors(int level, const std::vector<PaintElement>& elements) {
    std::optional<PaintLevelFile> file = PaintLevel::load(level);
    std::vector<int> indices;
    std::vector<std::vector<int>> variants, neighbors;
    for (const PaintElement& e : elements) {
        indices.push_back(e.index);
        variants.push_back(e.color_variant);
        std::vector<int> near;
        if (file)
            for (const PaintLevelEntry& entry : file->elements)
                if (entry.index == e.index) near = entry.neighbors;
        neighbors.push_back(std::move(near));
    }
    return pick(make_picture(level, indices, variants, neighbors));
}

}  // namespace tw
