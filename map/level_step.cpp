/*
 * Builds, checks, applies and reverses steps that change a level's structure, each a run of 32-bit
 * words whose first word is a tag. A step carries what both directions need, so the same words
 * serve for undo and redo, chosen by backward. The builders must be given the level as it is
 * before the change. step_fits tests a step against a level_shape alone and moves that shape on,
 * so a series can be checked in order without a level; apply_level_step changes the level only
 * after such a check, or after decoding a whole new one.
 */
#include "map/level_step.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "map/level_record.h"

namespace {

constexpr uint32_t TAG_FIRST = uint32_t(step_form::layer_inserted);
constexpr uint32_t TAG_LAST = uint32_t(step_form::whole_level);
// A step that starts with a cell's place is told from the others by its first word alone, so the
// tags must lie above any place.
static_assert(LEVEL_CELLS_MAX < TAG_FIRST, "no cell's place is a tag");

constexpr uint32_t CELLS_EMPTY = 0, CELLS_GIVEN = 1;  // how a layer step holds the layer's cells

// Rounds up: 0 bytes take 0 words, 4 take 1 and 5 take 2.
size_t words_for(size_t bytes) { return (bytes + 3) / 4; }

// Bytes packed four to a word, little-endian, the last word padded with zeros.
void put_bytes(std::vector<uint32_t> &w, const uint8_t *bytes, size_t size)
{
    // Appends after whatever w holds. The new words must start as zeros because the bytes are
    // or-ed in: 01 02 03 04 05 becomes 0x04030201, 0x00000005.
    const size_t start = w.size();
    w.resize(start + words_for(size), 0);
    for (size_t i = 0; i < size; ++i)
        w[start + i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
}

// Undoes put_bytes. The size is in bytes and drops the padding; the caller must have checked that
// words_for(size) words are there.
std::vector<uint8_t> get_bytes(const uint32_t *w, size_t size)
{
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t(w[i / 4] >> (8 * (i % 4)));
    return out;
}

// A layer step's words, read: each part's place among them.
struct layer_words {
    uint32_t at = 0;
    bool hidden = false;
    std::string name;
    const uint32_t *cells = nullptr;  // per-layer cells, or nullptr for an empty layer
    size_t objects = 0;               // object layers
    const uint32_t *before = nullptr, *after = nullptr;  // their tile layers below, each side
};

// [tag, at, hidden, object layers n, n places before, n after, the name's
// bytes and then its words, how the cells are held, the cells].
bool read_layer_words(const uint32_t *w, size_t count, size_t per_layer, layer_words &got)
{
    // Dividing instead of doubling w[3] avoids overflow; count < 4 is tested first so that count -
    // 4 cannot wrap.
    if (count < 4 || w[3] > (count - 4) / 2)
        return false;
    got.at = w[1];
    got.hidden = w[2] != 0;
    got.objects = w[3];
    got.before = w + 4;
    got.after = w + 4 + got.objects;
    size_t i = 4 + 2 * got.objects;
    // At least the name's length and the word for the cells' form must follow.
    if (i + 2 > count)
        return false;
    const size_t name_bytes = w[i++];
    // The first test bounds name_bytes before it is rounded up; the second leaves room for the
    // cells' form after the name.
    if (name_bytes > (count - i) * 4 || i + words_for(name_bytes) + 1 > count)
        return false;
    const std::vector<uint8_t> name = get_bytes(w + i, name_bytes);
    got.name.assign(name.begin(), name.end());
    i += words_for(name_bytes);
    const uint32_t cells_form = w[i++];
    // Given cells must fill the rest of the step exactly, so a layer of another size is refused;
    // an empty layer must have nothing after this word.
    if (cells_form == CELLS_GIVEN && count - i == per_layer)
        got.cells = w + i;
    else if (cells_form != CELLS_EMPTY || count != i)
        return false;
    return true;
}

bool cell_valid(cell_t c) { return c == CELL_EMPTY || (c & ~(CELL_TILE | CELL_FLIPS)) == 0; }

// Two byte strings, each with its length first: object layers or level records.
struct pair_words {
    std::vector<uint8_t> before, after;
};

// Words 1 and 2 are lengths in bytes, not words, since the padding could not be told from content
// otherwise. Lengths of 5 and 4 bytes make 3 + 2 + 1 = 6 words, and any other count is refused.
bool read_pair(const uint32_t *w, size_t count, pair_words &got)
{
    if (count < 3)
        return false;
    const size_t a = w[1], b = w[2];
    if (a > count * 4 || b > count * 4 || 3 + words_for(a) + words_for(b) != count)
        return false;
    got.before = get_bytes(w + 3, a);
    got.after = get_bytes(w + 3 + words_for(a), b);
    return true;
}

std::vector<uint32_t> pair_step(step_form form, const std::vector<uint8_t> &before, const std::vector<uint8_t> &after)
{
    std::vector<uint32_t> w = {uint32_t(form), uint32_t(before.size()), uint32_t(after.size())};
    w.reserve(3 + words_for(before.size()) + words_for(after.size()));
    put_bytes(w, before.data(), before.size());
    put_bytes(w, after.data(), after.size());
    return w;
}

// The tile layers below each object layer once a tile layer is put in at
// `at`: a new layer goes directly above the one below it, under any object
// layer there; or once the layer at `at` is taken out.
std::vector<uint32_t> places_after(const level &lv, int at, bool inserted)
{
    std::vector<uint32_t> places;
    for (const object_layer &o : lv.object_layers) {
        const int below = o.above_tile_layers;
        places.push_back(uint32_t(inserted ? below + (below >= at) : below - (below > at)));
    }
    return places;
}

// The layer is passed beside lv because one about to be inserted is not in lv yet. The places
// before come from lv and those after are worked out from them, so lv must not have been changed
// yet.
std::vector<uint32_t> layer_step(step_form form, const level &lv, int at, const tile_layer &layer, bool empty,
                                 bool inserted)
{
    std::vector<uint32_t> w = {uint32_t(form), uint32_t(at), uint32_t(layer.hidden),
                               uint32_t(lv.object_layers.size())};
    for (const object_layer &o : lv.object_layers)
        w.push_back(uint32_t(o.above_tile_layers));
    const std::vector<uint32_t> after = places_after(lv, at, inserted);
    w.insert(w.end(), after.begin(), after.end());
    w.push_back(uint32_t(layer.name.size()));
    put_bytes(w, reinterpret_cast<const uint8_t *>(layer.name.data()), layer.name.size());
    // An empty layer costs one word instead of width x height of them.
    w.push_back(empty ? CELLS_EMPTY : CELLS_GIVEN);
    if (!empty)
        w.insert(w.end(), layer.cells.begin(), layer.cells.end());
    return w;
}

// A place may equal the number of layers, which is above them all. The callers pass a count of at
// least 1, so the cast to unsigned is sound.
bool places_fit(const uint32_t *places, size_t n, long long layers)
{
    return std::all_of(places, places + n, [layers](uint32_t p) { return p <= uint64_t(layers); });
}

// Whether a layer step puts its layer in (true) or takes it out, going this way.
bool puts_in(step_form form, bool backward) { return (form == step_form::layer_inserted) != backward; }

// The shape is changed only at the end, when every test has passed.
bool layer_fits(const uint32_t *w, size_t count, step_form form, bool backward, level_shape &s)
{
    layer_words l;
    const size_t per_layer = size_t(s.width * s.height);
    // Each object layer needs a place, so the step must have been made for as many object layers
    // as the shape has.
    if (!read_layer_words(w, count, per_layer, l) || l.objects != s.object_layers)
        return false;
    if (l.cells && !std::all_of(l.cells, l.cells + per_layer, cell_valid))
        return false;
    const bool in = puts_in(form, backward);
    const long long layers = s.layers + (in ? 1 : -1);
    // With 3 layers, one can go in at 0 to 3, provided the grown level is still of an allowed
    // size, and come out at 0 to 2. The last layer cannot be taken out.
    if (in ? l.at > s.layers || !level_size_allowed(s.width, s.height, layers) : l.at >= s.layers || layers < 1)
        return false;
    // Only the places of the side being arrived at matter, measured against the new number of
    // layers.
    if (!places_fit(backward ? l.before : l.after, l.objects, layers))
        return false;
    s.layers = layers;
    return true;
}

// Decodes both sides: the one being left must have as many object layers as the shape, and the one
// arrived at gives the new number. The tile layers do not change, so the same limit on places
// holds for both.
bool objects_fit(const uint32_t *w, size_t count, bool backward, level_shape &s)
{
    pair_words p;
    std::vector<object_layer> from, to;
    uint32_t id = 0;
    if (!read_pair(w, count, p) ||
        !decode_object_layers((backward ? p.after : p.before).data(), (backward ? p.after : p.before).size(),
                              int(s.layers), from, id) ||
        !decode_object_layers((backward ? p.before : p.after).data(), (backward ? p.before : p.after).size(),
                              int(s.layers), to, id))
        return false;
    if (from.size() != s.object_layers)
        return false;
    s.object_layers = to.size();
    return true;
}

bool decode_record(const std::vector<uint8_t> &bytes, level &lv)
{
    std::string why;
    return decode_level_record(bytes.data(), bytes.size(), lv, why);
}

// The record of the side being left is compared by shape only, not cell by cell. Both records are
// decoded in full, which makes this the dearest check.
bool whole_fits(const uint32_t *w, size_t count, bool backward, level_shape &s)
{
    pair_words p;
    level from, to;
    if (!read_pair(w, count, p) || !decode_record(backward ? p.after : p.before, from) ||
        !decode_record(backward ? p.before : p.after, to))
        return false;
    const level_shape was = shape_of(from);
    if (was.width != s.width || was.height != s.height || was.layers != s.layers ||
        was.object_layers != s.object_layers)
        return false;
    s = shape_of(to);
    return true;
}

// Expects one place for each object layer of lv, which layer_fits has checked.
void set_places(level &lv, const uint32_t *places)
{
    for (size_t i = 0; i < lv.object_layers.size(); ++i)
        lv.object_layers[i].above_tile_layers = int(places[i]);
}

void apply_layer(level &lv, const uint32_t *w, size_t count, step_form form, bool backward)
{
    layer_words l;
    // The result can be ignored because step_fits has already read the same words with the same
    // layer size.
    read_layer_words(w, count, layer_cells(lv), l);
    if (puts_in(form, backward)) {
        tile_layer layer;
        layer.name = l.name;
        // Brings back the hidden state a removed layer had, so undoing a removal restores more
        // than the cells.
        layer.hidden = l.hidden;
        if (l.cells)
            layer.cells.assign(l.cells, l.cells + layer_cells(lv));
        else
            layer.cells.assign(layer_cells(lv), CELL_EMPTY);
        lv.layers.insert(lv.layers.begin() + l.at, std::move(layer));
    } else {
        lv.layers.erase(lv.layers.begin() + l.at);
    }
    // The stored places are set as they are instead of being worked out again, since going back
    // from a removal they cannot be.
    set_places(lv, backward ? l.before : l.after);
    lv.content = level_content(lv);  // the layers above have new places
}

void apply_objects(level &lv, const uint32_t *w, size_t count, bool backward)
{
    pair_words p;
    read_pair(w, count, p);
    const std::vector<uint8_t> &to = backward ? p.before : p.after;
    // Fills the level's own layers and next object id directly; decode_object_layers writes to
    // them only when it succeeds.
    decode_object_layers(to.data(), to.size(), int(lv.layers.size()), lv.object_layers, lv.next_object_id);
}

// Read whole only once: the level it leaves is checked as it is read.
bool apply_whole(level &lv, const uint32_t *w, size_t count, bool backward)
{
    pair_words p;
    level to;
    if (!read_pair(w, count, p) || !decode_record(backward ? p.before : p.after, to))
        return false;
    lv = std::move(to);
    return true;
}

}  // namespace

step_form form_of_step(const uint32_t *words, size_t count)
{
    // A step with no words, or with a first word outside the tags, counts as a cells step, which
    // step_fits refuses.
    if (count == 0 || words[0] < TAG_FIRST || words[0] > TAG_LAST)
        return step_form::cells;
    return step_form(words[0]);
}

// Only the name and the place are kept, as the new layer starts out empty. Going backward takes
// the layer out without looking at its cells.
std::vector<uint32_t> layer_inserted_step(const level &lv, int at, const std::string &name)
{
    tile_layer layer;
    layer.name = name;
    return layer_step(step_form::layer_inserted, lv, at, layer, true, true);
}

// Stores the layer's name, hidden state and cells, since after the removal the step is the only
// place to get them from. at must be the index of an existing layer.
std::vector<uint32_t> layer_removed_step(const level &lv, int at)
{
    const tile_layer &layer = lv.layers[at];
    const bool empty = std::all_of(layer.cells.begin(), layer.cells.end(), cell_empty);
    return layer_step(step_form::layer_removed, lv, at, layer, empty, false);
}

// Flips the state instead of storing it, so the step is the same in both directions, and applying
// it twice changes nothing.
std::vector<uint32_t> layer_hidden_step(int layer) { return {uint32_t(step_form::layer_hidden), uint32_t(layer)}; }

// Holds the object layers and next object id of both levels in full; tile layers are left out, so
// both levels should have the same number of them.
std::vector<uint32_t> object_layers_step(const level &lv, const level &after)
{
    return pair_step(step_form::object_layers, encode_object_layers(lv), encode_object_layers(after));
}

std::vector<uint32_t> whole_level_step(const level &before, const level &after)
{
    return pair_step(step_form::whole_level, encode_level_record(before), encode_level_record(after));
}

level_shape shape_of(const level &lv)
{
    return {lv.width, lv.height, (long long)lv.layers.size(), lv.object_layers.size()};
}

// On success shape becomes that of the level after the step, ready for checking the next one; on
// failure it is unchanged. Hiding a layer leaves it as it is.
bool step_fits(const uint32_t *w, size_t count, bool backward, level_shape &shape)
{
    switch (const step_form form = form_of_step(w, count)) {
    case step_form::cells: return false;  // edit_history.h checks runs
    case step_form::layer_inserted:
    case step_form::layer_removed: return layer_fits(w, count, form, backward, shape);
    case step_form::layer_hidden: return count == 2 && w[1] < uint64_t(shape.layers);
    case step_form::object_layers: return objects_fit(w, count, backward, shape);
    case step_form::whole_level: return whole_fits(w, count, backward, shape);
    }
    return false;
}

bool apply_level_step(level &lv, const uint32_t *w, size_t count, bool backward)
{
    const step_form form = form_of_step(w, count);
    // Goes round step_fits, which would decode both records only for one to be decoded again here.
    // The shape of the level being replaced is therefore not compared.
    if (form == step_form::whole_level)
        return apply_whole(lv, w, count, backward);
    level_shape shape = shape_of(lv);
    // Checks against a local copy of the shape, before anything in lv changes, so a refused step
    // leaves the level as it was. The apply functions below rely on this and do not check again.
    if (!step_fits(w, count, backward, shape))
        return false;
    switch (form) {
    case step_form::cells:
    case step_form::whole_level: break;
    case step_form::layer_inserted:
    case step_form::layer_removed: apply_layer(lv, w, count, form, backward); break;
    case step_form::layer_hidden: lv.layers[w[1]].hidden = !lv.layers[w[1]].hidden; break;
    case step_form::object_layers: apply_objects(lv, w, count, backward); break;
    }
    return true;
}

// Applying the result forward does what applying the original backward does. Sides are swapped
// within a copy of the same length; a layer_hidden step needs no change, being its own inverse.
std::vector<uint32_t> inverse_step(const uint32_t *w, size_t count)
{
    std::vector<uint32_t> inverse(w, w + count);
    const step_form form = form_of_step(w, count);
    const bool layer_form = form == step_form::layer_inserted || form == step_form::layer_removed;
    const bool pair_form = form == step_form::object_layers || form == step_form::whole_level;
    // The copying below trusts these counts, so they are tested first to keep it within the step's
    // words.
    if (layer_form && (count < 4 || w[3] > (count - 4) / 2))
        return inverse;  // ill-formed: nothing applies it either
    if (pair_form && (count < 3 || 3 + words_for(w[1]) + words_for(w[2]) != count))
        return inverse;
    if (layer_form) {
        inverse[0] = uint32_t(form == step_form::layer_inserted ? step_form::layer_removed : step_form::layer_inserted);
        const size_t n = w[3];  // the places before and after change sides
        // Both lists have n entries, so they trade places without moving the name or the cells
        // after them.
        std::copy(w + 4 + n, w + 4 + 2 * n, inverse.begin() + 4);
        std::copy(w + 4, w + 4 + n, inverse.begin() + 4 + n);
    } else if (pair_form) {
        const size_t a = words_for(w[1]), b = words_for(w[2]);
        inverse[1] = w[2];
        inverse[2] = w[1];
        // The two parts may differ in length. With a = 2 and b = 3, the after part moves from word
        // 5 to word 3 and the before part from word 3 to word 6. Reading from w and writing to the
        // copy keeps one from overwriting the other.
        std::copy(w + 3 + a, w + 3 + a + b, inverse.begin() + 3);
        std::copy(w + 3, w + 3 + a, inverse.begin() + 3 + b);
    }
    return inverse;
}
