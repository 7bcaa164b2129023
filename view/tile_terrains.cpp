/*
 * Turns the wang sets read with the tile set into the terrain sets that painting uses and the flat
 * list that the palette shows. use_terrains rebuilds both and keeps the tile probabilities; the
 * other public functions read that shared state, except name_on_one_line, which only reshapes a
 * string. Until the first call the lists are empty.
 */
#include "view/tile_terrains.h"

static std::vector<terrain_set> sets;        // the tile set's, in the order its datafile keeps them
static std::vector<listed_terrain> listed;   // every terrain of every set, set by set
static std::vector<tile_probability> weights; // the tiles' probabilities that are not 1, as the tile set keeps them

static terrain_kind kind_of(wang_kind kind)
{
    switch (kind) {
    case wang_kind::edge:
        return terrain_kind::edge;
    case wang_kind::mixed:
        return terrain_kind::mixed;
    case wang_kind::corner:
        break;
    }
    return terrain_kind::corner;
}

static terrain_set painted_set(const wang_set &w, const std::vector<tile_probability> &probabilities)
{
    std::vector<double> terrain_probability;
    for (const wang_colour &c : w.colours)
        terrain_probability.push_back(c.probability);
    std::vector<terrain_tile> tiles;
    for (const wang_tile &t : w.tiles) {
        terrain_id id;
        // Copied place by place, W_PLACES entries, since the two records keep their ids in
        // different types.
        for (int p = 0; p < W_PLACES; ++p)
            id[p] = t.id[p];
        tiles.push_back({t.tile, id, probability_of(probabilities, t.tile)});
    }
    return terrain_set_of(kind_of(w.kind), terrain_probability, tiles);
}

// The best tile with the terrain at every place, if the set has one with the terrain at any.
static int whole_tile_of(const terrain_set &set, int terrain)
{
    terrain_id every{};
    every.fill(uint8_t(terrain));
    const int tile = best_terrain_tile(set, every);
    terrain_id id;
    // The best tile for a full id need not carry the terrain, so its own id is read back and must
    // show it in at least one place the set's kind tells.
    if (tile < 0 || !cell_terrain(set, tile_cell(tile), id))
        return -1;
    for (int p = 0; p < W_PLACES; ++p)
        if (place_told(set.kind, p) && id[p] == terrain)
            return tile;
    return -1;
}

// Replaces everything, so a pointer from terrain_listed must not be kept across a call.
void use_terrains(const std::vector<wang_set> &given, const std::vector<tile_probability> &probabilities)
{
    sets.clear();
    listed.clear();
    weights = probabilities;
    for (size_t s = 0; s < given.size(); ++s) {
        sets.push_back(painted_set(given[s], probabilities));
        for (size_t c = 0; c < given[s].colours.size(); ++c) {
            const wang_colour &colour = given[s].colours[c];
            // Terrains count from 1: an unnamed third colour has c = 2 and is listed as "terrain
            // 3".
            const int terrain = int(c) + 1;
            const int whole = whole_tile_of(sets.back(), terrain);
            listed.push_back({int(s), terrain, colour.name.empty() ? "terrain " + std::to_string(terrain) : colour.name,
                              given[s].name, whole, colour.tile != NO_TILE ? colour.tile : whole});
        }
    }
}

const std::vector<terrain_set> &terrain_sets() { return sets; }
const std::vector<listed_terrain> &listed_terrains() { return listed; }

std::string name_on_one_line(const std::string &name, size_t chars)
{
    std::string out = name.substr(0, chars);
    // Compared unsigned, or bytes from 128 up could count as negative and be blanked too.
    for (char &c : out)
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    return out;
}

const listed_terrain *terrain_listed(int n) { return n >= 0 && n < int(listed.size()) ? &listed[n] : nullptr; }

double probability_of_tile(int tile) { return probability_of(weights, tile); }
