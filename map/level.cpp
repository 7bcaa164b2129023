/*
 * Builds levels and changes their cells while keeping three things in step with them: content, a
 * sum of one hash per cell; revision, a number new with each change; and the old values that the
 * undo history takes in. Those old values sit either cell by cell in changes or as a layer's flips
 * in whole, never both for one layer, and whole_layers tells which. apply_level_flips updates
 * content alone, so its caller follows it with level_touched. Code that writes cells directly
 * calls level_rebuilt afterwards.
 */
#include "map/level.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// splitmix64's finaliser: every bit of the input moves every bit of the result.
uint64_t mix(uint64_t z)
{
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The place fills the high 32 bits and the value the low 32, so equal tiles in different places
// get different inputs and swapping two unequal cells alters the sum.
uint64_t cell_mark(uint64_t at, cell_t value) { return mix(at << 32 | value); }

// Revisions are numbered across every level, so a level replaced by
// another never shows the old one's number; the journal's writer thread
// makes levels too.
std::atomic<uint64_t> last_revision{0};

// fetch_add returns the number before the addition, so the first revision is 1 and 0 is left to a
// level not yet built. Relaxed order is enough, as just uniqueness matters.
uint64_t next_revision() { return last_revision.fetch_add(1, std::memory_order_relaxed) + 1; }

size_t layer_start(const level &lv, int layer) { return size_t(layer) * layer_cells(lv); }

uint64_t marks_of(const cell_t *cells, size_t count, uint64_t at)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += cell_mark(at + i, cells[i]);
    return sum;
}

// The flips of a layer changed whole, made on its first such change in a
// step; its changes logged cell by cell so far go into them.
layer_flips &flips_of(level &lv, int layer)
{
    if (lv.whole_layers & (1u << layer)) {
        for (layer_flips &f : lv.whole)
            if (f.layer == layer)
                return f;
    }
    layer_flips f{layer, std::vector<uint32_t>(LAYER_FLIPS_HEAD + layer_cells(lv), 0)};
    const std::vector<cell_t> &now = lv.layers[layer].cells;
    const uint32_t first = uint32_t(layer_start(lv, layer)), end = uint32_t(first + layer_cells(lv));
    const auto in_layer = [&](const cell_change &c) { return c.at >= first && c.at < end; };
    // For a cell that went 5, 7, 9 the log holds 7 and 5 in this backward walk: 7 ^ 9 is written
    // first, then replaced by 5 ^ 9.
    for (auto c = lv.changes.rbegin(); c != lv.changes.rend(); ++c)
        if (in_layer(*c))  // the oldest change of a cell, which holds its value then, is written last
            f.words[LAYER_FLIPS_HEAD + c->at - first] = c->was ^ now[c->at - first];
    // The logged changes now live in the flips; left here too, they would reach the history twice.
    lv.changes.erase(std::remove_if(lv.changes.begin(), lv.changes.end(), in_layer), lv.changes.end());
    lv.whole.push_back(std::move(f));
    lv.whole_layers |= 1u << layer;
    return lv.whole.back();
}

// Every cell of the layer takes value_of(i), its flips and the content following, in one pass.
template <class Value>
void rewrite_layer(level &lv, int layer, Value value_of)
{
    // This must come before any cell is written, because flips_of turns logged changes into flips
    // against the cells' present values.
    uint32_t *flips = flips_of(lv, layer).words.data() + LAYER_FLIPS_HEAD;
    cell_t *cells = lv.layers[layer].cells.data();
    const size_t count = layer_cells(lv), at = layer_start(lv, layer);
    uint64_t delta = 0;
    for (size_t i = 0; i < count; ++i) {
        const cell_t was = cells[i], value = value_of(i);
        if (was == value)
            continue;
        // XOR joins successive changes: 5 to 7 stores 2, and 7 back to 5 makes it 2 ^ 2 = 0, which
        // means unchanged.
        flips[i] ^= was ^ value;
        cells[i] = value;
        delta += cell_mark(at + i, value) - cell_mark(at + i, was);
    }
    lv.content += delta;
    lv.revision = next_revision();
}

// A hash fed one field at a time.
struct details_hash {
    uint64_t h = 0;
    void add(uint64_t v) { h = mix(h ^ v); }
    void add(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const std::string &s)
    {
        // The length goes in first, so "ab" then "c" differs from "a" then "bc". A 10-byte string
        // adds 10, its first 8 bytes, then 2 bytes padded with zeros.
        add(uint64_t(s.size()));
        for (size_t i = 0; i < s.size(); i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, s.data() + i, std::min<size_t>(8, s.size() - i));
            add(word);
        }
    }
};

void add_object(details_hash &h, const level_object &o)
{
    h.add(uint64_t(o.id));
    h.add(o.name);
    h.add(o.type);
    for (double v : {o.x, o.y, o.width, o.height, o.rotation})
        h.add(v);
    // Shape takes bits 0 to 7, the tile bits 8 to 39 and visible bit 40, so none overlap.
    h.add(uint64_t(o.shape) | uint64_t(o.tile) << 8 | uint64_t(o.visible) << 40);
    h.add(uint64_t(o.points.size()));
    for (const object_point &p : o.points) {
        h.add(p.x);
        h.add(p.y);
    }
    h.add(uint64_t(o.properties.size()));
    for (const object_property &p : o.properties) {
        h.add(p.name);
        h.add(p.type);
        h.add(p.value);
    }
}

}  // namespace

level make_level(int width, int height, int layers, cell_t first)
{
    level lv;
    lv.width = width;
    lv.height = height;
    lv.layers.resize(size_t(layers));
    for (int i = 0; i < layers; ++i) {
        lv.layers[i].name = i == 0 ? "map" : "layer " + std::to_string(i + 1);
        lv.layers[i].cells.assign(layer_cells(lv), i == 0 ? first : CELL_EMPTY);
    }
    level_rebuilt(lv);
    return lv;
}

level plain_start_level() { return make_level(PLAIN_LEVEL_SIDE, PLAIN_LEVEL_SIDE); }

bool level_size_allowed(long long width, long long height, long long layers)
{
    // The product is reached after each factor has passed its limit, so it cannot overflow. One
    // layer of 4096 x 4096 is exactly 2^24 cells and passes; two layers do not.
    return width >= 1 && width <= LEVEL_SIDE_MAX && height >= 1 && height <= LEVEL_SIDE_MAX && layers >= 1 &&
           layers <= LEVEL_LAYERS_MAX && width * height * layers <= LEVEL_CELLS_MAX;
}

void set_level_cell(level &lv, int layer, uint32_t index, cell_t value)
{
    cell_t &cell = lv.layers[layer].cells[index];
    if (cell == value)
        return;
    const uint32_t at = uint32_t(layer_start(lv, layer) + index);
    if (lv.whole_layers & (1u << layer))
        flips_of(lv, layer).words[LAYER_FLIPS_HEAD + index] ^= cell ^ value;
    else
        lv.changes.push_back({at, cell});
    // Both the record above and this difference need the old value, so the cell is overwritten
    // last. Unsigned wraparound keeps the sum exact modulo 2^64.
    lv.content += cell_mark(at, value) - cell_mark(at, cell);
    cell = value;
    lv.revision = next_revision();
}

void fill_level_layer(level &lv, int layer, cell_t value)
{
    const std::vector<cell_t> &cells = lv.layers[layer].cells;
    if (std::all_of(cells.begin(), cells.end(), [value](cell_t c) { return c == value; }))
        return;
    rewrite_layer(lv, layer, [value](size_t) { return value; });
}

void set_level_layer(level &lv, int layer, const std::vector<cell_t> &values)
{
    if (lv.layers[layer].cells == values)
        return;
    // values must hold layer_cells(lv) cells, since rewrite_layer reads one for each cell of the
    // layer.
    const cell_t *v = values.data();
    rewrite_layer(lv, layer, [v](size_t i) { return v[i]; });
}

void apply_level_flips(level &lv, uint32_t at, const uint32_t *flips, size_t count)
{
    const size_t per_layer = layer_cells(lv);
    // A run may cross layers, so each pass stops at a layer's end. With 10000 cells a layer, at
    // 9998 and count 5, the first pass changes 2 cells of layer 0 and the next 3 of layer 1.
    for (size_t i = 0; i < count;) {
        const size_t place = at + i;
        cell_t *cells = lv.layers[place / per_layer].cells.data();
        const size_t index = place % per_layer, upto = std::min(count, i + (per_layer - index));
        uint64_t delta = 0;
        for (size_t k = index; i < upto; ++i, ++k) {
            if (flips[i] == 0)
                continue;
            const cell_t was = cells[k];
            cells[k] = was ^ flips[i];
            delta += cell_mark(at + i, cells[k]) - cell_mark(at + i, was);
        }
        lv.content += delta;
    }
}

void level_touched(level &lv) { lv.revision = next_revision(); }

uint64_t layer_content(const level &lv, int layer)
{
    const std::vector<cell_t> &cells = lv.layers[layer].cells;
    return marks_of(cells.data(), cells.size(), layer_start(lv, layer));
}

uint64_t level_content(const level &lv)
{
    uint64_t sum = 0;
    for (size_t layer = 0; layer < lv.layers.size(); ++layer)
        sum += layer_content(lv, int(layer));
    return sum;
}

uint64_t level_details(const level &lv)
{
    details_hash h;
    h.add(uint64_t(lv.cell_w_px) << 32 | uint32_t(lv.cell_h_px));
    h.add(uint64_t(lv.next_object_id));
    for (const tile_layer &layer : lv.layers) {
        h.add(layer.name);
        h.add(uint64_t(layer.hidden));
    }
    h.add(uint64_t(lv.object_layers.size()));
    for (const object_layer &layer : lv.object_layers) {
        h.add(layer.name);
        h.add(uint64_t(layer.hidden) | uint64_t(uint32_t(layer.above_tile_layers)) << 8);
        h.add(uint64_t(layer.objects.size()));
        for (const level_object &o : layer.objects)
            add_object(h, o);
    }
    return h.h;
}

void level_rebuilt(level &lv)
{
    // Content is summed afresh because direct writes bypass its updates; pending changes are
    // dropped because they describe cells that may be gone.
    lv.content = level_content(lv);
    lv.changes.clear();
    lv.whole.clear();
    lv.whole_layers = 0;
    lv.revision = next_revision();
}

bool level_is_plain(const level &lv)
{
    if (lv.width != PLAIN_LEVEL_SIDE || lv.height != PLAIN_LEVEL_SIDE || lv.layers.size() != 1 ||
        !lv.object_layers.empty())
        return false;
    const std::vector<cell_t> &cells = lv.layers[0].cells;
    // A bit above the low 16 rules the level out, which covers CELL_EMPTY and the three flip flags
    // in one test.
    return std::all_of(cells.begin(), cells.end(), [](cell_t c) { return (c & ~CELL_TILE) == 0; });
}
