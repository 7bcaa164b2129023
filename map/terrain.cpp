#include "map/terrain.h"

#include <algorithm>
#include <map>

namespace {

// Each place as a point of the cell in half cells from its top-left
// corner: a corner at 0 or 2, the middle of an edge at 1.
struct half_point {
    int x, y;
};
constexpr half_point PLACE_POINT[W_PLACES] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
constexpr int CELL_HALVES = 2;  // half cells a side

int place_at(half_point p)
{
    for (int place = 0; place < W_PLACES; ++place)
        if (PLACE_POINT[place].x == p.x && PLACE_POINT[place].y == p.y)
            return place;
    return -1;
}

// Where a tile's point lies once drawn with its flips, as Tiled draws
// them: the diagonal first, then across, then down.
half_point flipped_point(half_point p, cell_t flips)
{
    if (flips & FLIP_D)
        p = {p.y, p.x};
    if (flips & FLIP_H)
        p.x = CELL_HALVES - p.x;
    if (flips & FLIP_V)
        p.y = CELL_HALVES - p.y;
    return p;
}

const terrain_tile *tile_in_set(const terrain_set &set, int tile)
{
    const auto at = std::lower_bound(set.tiles.begin(), set.tiles.end(), tile,
                                     [](const terrain_tile &t, int n) { return t.tile < n; });
    return at != set.tiles.end() && at->tile == tile ? &*at : nullptr;
}

// A tile's own probability times that of the terrain at each place it tells.
double tile_weight(const terrain_set &set, const terrain_tile &t)
{
    double weight = t.probability;
    for (int place = 0; place < W_PLACES; ++place) {
        const int terrain = t.id[place];
        if (place_told(set.kind, place) && terrain > 0 && terrain <= int(set.terrain_probability.size()))
            weight *= set.terrain_probability[terrain - 1];
    }
    return weight;
}

// The places a kind tells, the others 0, so that ids differing only where it does not look are one.
terrain_id told_places(terrain_kind kind, terrain_id id)
{
    for (int place = 0; place < W_PLACES; ++place)
        if (!place_told(kind, place))
            id[place] = 0;
    return id;
}

// Whether a is chosen before b among tiles that match as many places.
bool chosen_before(const terrain_set &set, const terrain_tile &a, const terrain_tile &b)
{
    const double wa = tile_weight(set, a), wb = tile_weight(set, b);
    return wa > wb || (wa == wb && a.tile < b.tile);
}

int matching_places(terrain_kind kind, const terrain_id &id, const terrain_id &wanted)
{
    int count = 0;
    for (int place = 0; place < W_PLACES; ++place)
        count += place_told(kind, place) && wanted[place] != 0 && id[place] == wanted[place];
    return count;
}

bool same_places(terrain_kind kind, const terrain_id &a, const terrain_id &b)
{
    for (int place = 0; place < W_PLACES; ++place)
        if (place_told(kind, place) && a[place] != b[place])
            return false;
    return true;
}

// The places of a cell dx, dy cells from the painted one that it shares
// with that cell (all of them for the painted cell itself) take the terrain.
void take_shared_places(terrain_id &id, int dx, int dy, int terrain)
{
    for (int place = 0; place < W_PLACES; ++place) {
        const int x = dx * CELL_HALVES + PLACE_POINT[place].x, y = dy * CELL_HALVES + PLACE_POINT[place].y;
        if (x >= 0 && x <= CELL_HALVES && y >= 0 && y <= CELL_HALVES)
            id[place] = uint8_t(terrain);
    }
}

}  // namespace

bool place_told(terrain_kind kind, int place)
{
    const bool corner = place % 2 == 1;  // Tiled's order puts a corner after each edge
    return kind == terrain_kind::mixed || corner == (kind == terrain_kind::corner);
}

terrain_set terrain_set_of(terrain_kind kind, std::vector<double> terrain_probability, std::vector<terrain_tile> tiles)
{
    terrain_set set{kind, std::move(terrain_probability), std::move(tiles), {}};
    std::sort(set.tiles.begin(), set.tiles.end(), [](const terrain_tile &a, const terrain_tile &b) { return a.tile < b.tile; });
    std::map<terrain_id, terrain_tile> chosen;
    for (const terrain_tile &t : set.tiles) {
        const auto [at, first] = chosen.emplace(told_places(kind, t.id), t);
        if (!first && chosen_before(set, t, at->second))
            at->second = t;
    }
    for (const auto &way : chosen)
        set.choices.push_back(way.second);
    return set;
}

// The choice that tells every place as wanted, found by halving when the
// wanted places are all given: nothing matches more.
const terrain_tile *exact_choice(const terrain_set &set, const terrain_id &wanted)
{
    const terrain_id told = told_places(set.kind, wanted);
    for (int place = 0; place < W_PLACES; ++place)
        if (place_told(set.kind, place) && told[place] == 0)
            return nullptr;
    const auto at = std::lower_bound(set.choices.begin(), set.choices.end(), told,
                                     [&](const terrain_tile &t, const terrain_id &id) { return told_places(set.kind, t.id) < id; });
    return at != set.choices.end() && told_places(set.kind, at->id) == told ? &*at : nullptr;
}

int best_terrain_tile(const terrain_set &set, const terrain_id &wanted)
{
    if (const terrain_tile *exact = exact_choice(set, wanted))
        return exact->tile;
    const terrain_tile *best = nullptr;
    int best_places = -1;
    for (const terrain_tile &t : set.choices) {
        const int places = matching_places(set.kind, t.id, wanted);
        if (!best || places > best_places || (places == best_places && chosen_before(set, t, *best))) {
            best = &t;
            best_places = places;
        }
    }
    // A tile that shows none of the terrains wanted is no match at all.
    const bool any_wanted = matching_places(set.kind, wanted, wanted) > 0;
    return best && (best_places > 0 || !any_wanted) ? best->tile : -1;
}

bool cell_terrain(const terrain_set &set, cell_t cell, terrain_id &id)
{
    id = {};
    const terrain_tile *t = cell_empty(cell) ? nullptr : tile_in_set(set, tile_of(cell));
    if (!t)
        return false;
    for (int place = 0; place < W_PLACES; ++place)
        id[place_at(flipped_point(PLACE_POINT[place], cell & CELL_FLIPS))] = t->id[place];
    return true;
}

int paint_terrain_at(level &lv, int layer, cell_pos c, const terrain_set &set, int terrain)
{
    if (!cell_in_level(lv, c) || terrain < 1)
        return 0;
    int changed = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const cell_pos n{c.x + dx, c.y + dy};
            if (!cell_in_level(lv, n))
                continue;
            const cell_t now = level_cell(lv, layer, n);
            terrain_id id;
            const bool in_set = cell_terrain(set, now, id);
            if (!in_set && (dx != 0 || dy != 0))
                continue;
            terrain_id wanted = id;
            take_shared_places(wanted, dx, dy, terrain);
            const int tile = in_set && same_places(set.kind, id, wanted) ? -1 : best_terrain_tile(set, wanted);
            if (tile < 0 || tile_cell(tile) == now)
                continue;
            set_level_cell(lv, layer, cell_index(lv, n.x, n.y), tile_cell(tile));
            ++changed;
        }
    return changed;
}
