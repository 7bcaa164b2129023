/*
 * Turns levels, marks and run details into checksummed journal records, and reads such bytes back
 * into a level with its saved mark and step count. The append functions add to a byte vector,
 * taking payloads from about_words, saved_words or a level. read_journal checks each record's
 * frame, then its checksum, then, through entry_fits, its sense against the state kept in reading,
 * and stops at the first failure. replay_journal then applies the accepted entries in order to the
 * last base. It does no checking of its own, so it must be given contents that read_journal
 * accepted.
 */
#include "map/journal_record.h"

#include <zlib.h>

#include <cstring>

#include "map/edit_history.h"
#include "map/level_record.h"
#include "map/level_step.h"

namespace {

constexpr int BASE_HEAD_WORDS = 3;      // the earlier form's base: width, height, layers
constexpr int SAVED_WORDS = 7;          // width, height, layers, the content's and the details' low and high words
constexpr int SAVED_WORDS_CELLS = 5;    // the earlier form's: no details

// Shifting makes the low byte come first on a host of either byte order; get32 is its inverse and
// needs no aligned pointer.
void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t get32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A range test, so it relies on the kinds being numbered without gaps; a kind added after about
// must become the new upper bound here.
bool kind_known(uint8_t k) { return k >= uint8_t(journal_kind::base) && k <= uint8_t(journal_kind::about); }

constexpr int ABOUT_HEAD_WORDS = 2;     // the steps and the path's length
constexpr uint32_t ABOUT_PATH_BYTES_MAX = 1u << 16;  // a path longer than any the system takes

bool about_words_valid(const std::vector<uint32_t> &w)
{
    // The size test comes first, as w[0] and w[1] may not exist. The step count must fit an int
    // because read_journal casts it to one.
    if (w.size() < size_t(ABOUT_HEAD_WORDS) || w[0] > uint32_t(INT32_MAX) || w[1] > ABOUT_PATH_BYTES_MAX)
        return false;
    // The size must match exactly: a path of 5 bytes needs (5 + 3) / 4 = 2 words, so the record
    // has 4. about_path relies on this to stay within the words.
    return w.size() == ABOUT_HEAD_WORDS + (size_t(w[1]) + 3) / 4;
}

std::string about_path(const std::vector<uint32_t> &w)
{
    std::string path(w[1], '\0');
    for (size_t i = 0; i < path.size(); ++i)
        path[i] = char(w[ABOUT_HEAD_WORDS + i / 4] >> (8 * (i % 4)));
    return path;
}

bool base_words_valid(const std::vector<uint32_t> &w)
{
    if (w.size() < size_t(BASE_HEAD_WORDS) || !level_size_allowed(w[0], w[1], w[2]))
        return false;
    return w.size() == BASE_HEAD_WORDS + size_t(w[0]) * w[1] * w[2];
}

// What the reader knows as it goes: the form, and the level's shape as
// the records so far leave it.
struct reading {
    bool cells_form = false;  // the earlier form
    bool has_base = false;
    level_shape shape;
};

bool step_fits_shape(const journal_entry &e, reading &r)
{
    const uint32_t *w = e.words.data();
    const size_t n = e.words.size();
    // A step of cell runs is accepted in both forms; other steps need the present form, and are
    // checked in the direction they will be applied, backwards for an undo.
    if (form_of_step(w, n) == step_form::cells)
        return step_runs_valid(w, n, size_t(r.shape.width * r.shape.height * r.shape.layers));
    return !r.cells_form && step_fits(w, n, e.kind == journal_kind::undo, r.shape);
}

// Whether an entry may follow what was read so far; a base's level goes to base.
bool entry_fits(const journal_entry &e, reading &r, level &base)
{
    switch (e.kind) {
    case journal_kind::base: {
        level read;
        std::string why;
        const bool ok = r.cells_form ? base_words_valid(e.words)
                                     : decode_level_record(e.record.data(), e.record.size(), read, why);
        if (!ok)
            return false;
        // The base is replaced once the new one has proved valid, so a bad later base leaves the
        // earlier level and its entries usable.
        base = r.cells_form ? level_of_base(e.words) : std::move(read);
        r.shape = shape_of(base);
        return true;
    }
    case journal_kind::saved:
        return r.has_base && e.words.size() == size_t(r.cells_form ? SAVED_WORDS_CELLS : SAVED_WORDS);
    case journal_kind::about: return r.has_base && !r.cells_form && about_words_valid(e.words);
    // Step, undo and redo come here; unknown kinds were refused before the entry was built.
    default: return r.has_base && step_fits_shape(e, r);
    }
}

journal_entry entry_of(journal_kind kind, const uint8_t *payload, size_t length, bool cells_form)
{
    journal_entry e{kind, {}, {}};
    // A level record may have a length that is no multiple of 4, so it is kept as bytes. For the
    // rest, read_journal has already refused such lengths, and the division below drops nothing.
    if (kind == journal_kind::base && !cells_form) {
        e.record.assign(payload, payload + length);
        return e;
    }
    e.words.resize(length / 4);
    for (size_t i = 0; i < e.words.size(); ++i)
        e.words[i] = get32(payload + 4 * i);
    return e;
}

}  // namespace

level_mark mark_of(const level &lv)
{
    return {lv.width, lv.height, int(lv.layers.size()), lv.content, level_details(lv)};
}

uint32_t journal_crc(uint32_t crc, const uint8_t *bytes, size_t size) { return uint32_t(crc32_z(crc, bytes, size)); }

// Lets a head and a payload be summed separately: the second part's checksum starts from 0, and
// its bytes are not needed again, just their count.
uint32_t journal_crc_joined(uint32_t first, uint32_t second, uint64_t second_bytes)
{
    return uint32_t(crc32_combine(first, second, z_off_t(second_bytes)));
}

void journal_record_head(uint8_t *head, journal_kind kind, uint64_t payload_bytes)
{
    for (int i = 0; i < 4; ++i)
        head[i] = uint8_t(payload_bytes >> (8 * i));
    head[4] = uint8_t(kind);
}

void append_journal_magic(std::vector<uint8_t> &out, const char *magic)
{
    out.insert(out.end(), magic, magic + JOURNAL_MAGIC_BYTES);
}

void append_journal_record(std::vector<uint8_t> &out, journal_kind kind, const uint32_t *words, size_t count)
{
    // out may already hold the magic or earlier records, so the checksum must run from here and
    // not from the vector's beginning.
    const size_t start = out.size();
    out.reserve(start + RECORD_FRAME_BYTES + 4 * count);
    put32(out, uint32_t(count * 4));
    out.push_back(uint8_t(kind));
    for (size_t i = 0; i < count; ++i)
        put32(out, words[i]);
    // The checksum is computed before put32 appends it, so it covers length, kind and payload but
    // not itself. Three words give a length of 12 and a record of 21 bytes.
    put32(out, journal_crc(0, out.data() + start, out.size() - start));
}

void append_journal_base(std::vector<uint8_t> &out, const level &lv)
{
    const std::vector<uint8_t> record = encode_level_record(lv);
    const size_t start = out.size();
    put32(out, uint32_t(record.size()));
    out.push_back(uint8_t(journal_kind::base));
    out.insert(out.end(), record.begin(), record.end());
    put32(out, journal_crc(0, out.data() + start, out.size() - start));
}

std::vector<uint32_t> base_words(const level &lv)
{
    std::vector<uint32_t> words = {uint32_t(lv.width), uint32_t(lv.height), uint32_t(lv.layers.size())};
    words.reserve(BASE_HEAD_WORDS + layer_cells(lv) * lv.layers.size());
    for (const tile_layer &layer : lv.layers)
        words.insert(words.end(), layer.cells.begin(), layer.cells.end());
    return words;
}

std::vector<uint32_t> about_words(int steps, const std::string &level_path)
{
    std::vector<uint32_t> words = {uint32_t(steps), uint32_t(level_path.size())};
    // The added words are zero, which the OR below needs and which pads the last word.
    words.resize(ABOUT_HEAD_WORDS + (level_path.size() + 3) / 4);
    // The cast to uint8_t keeps a byte above 127 from being sign-extended over its neighbours in
    // the word.
    for (size_t i = 0; i < level_path.size(); ++i)
        words[ABOUT_HEAD_WORDS + i / 4] |= uint32_t(uint8_t(level_path[i])) << (8 * (i % 4));
    return words;
}

std::vector<uint32_t> saved_words(const level_mark &m)
{
    return {uint32_t(m.width),   uint32_t(m.height),          uint32_t(m.layers),
            uint32_t(m.content), uint32_t(m.content >> 32), uint32_t(m.details),
            uint32_t(m.details >> 32)};
}

journal_contents read_journal(const uint8_t *bytes, size_t size)
{
    journal_contents got;
    reading r;
    if (size < size_t(JOURNAL_MAGIC_BYTES))
        return got;
    r.cells_form = std::memcmp(bytes, JOURNAL_MAGIC_CELLS, JOURNAL_MAGIC_BYTES) == 0;
    if (!r.cells_form && std::memcmp(bytes, JOURNAL_MAGIC, JOURNAL_MAGIC_BYTES) != 0)
        return got;
    size_t at = JOURNAL_MAGIC_BYTES;
    while (size - at >= size_t(RECORD_FRAME_BYTES)) {
        const size_t length = get32(bytes + at);
        const uint8_t kind = bytes[at + 4];
        const bool words = r.cells_form || kind != uint8_t(journal_kind::base);
        // Must precede the checksum: the length is still unproven, and this bound keeps both the
        // summed bytes and the stored checksum inside the buffer. It also keeps at from passing
        // size, so size - at cannot wrap.
        if ((words && length % 4 != 0) || length > size - at - RECORD_FRAME_BYTES || !kind_known(kind))
            break;
        // With at = 8 and a length of 12, the payload ends at 25, the checksum fills 25 to 28 and
        // the next record starts at 29.
        const size_t end = at + RECORD_HEAD_BYTES + length;
        if (journal_crc(0, bytes + at, end - at) != get32(bytes + end))
            break;
        journal_entry e = entry_of(journal_kind(kind), bytes + at + RECORD_HEAD_BYTES, length, r.cells_form);
        if (!entry_fits(e, r, got.base))
            break;
        // A later base starts afresh: steps before it belong to another level state, and the old
        // step count and path go with them.
        if (e.kind == journal_kind::base) {
            got.entries.clear();
            got.steps_in_base = 0;
            got.level_path.clear();
        } else if (e.kind == journal_kind::about) {
            got.steps_in_base = int(e.words[0]);
            got.level_path = about_path(e.words);
        }
        // Reached first by a base, since entry_fits refuses the other kinds until has_base is set.
        r.has_base = got.has_base = true;
        got.entries.push_back(std::move(e));
        at = end + 4;
        got.whole_bytes = at;
    }
    return got;
}

level_mark saved_mark_of(const std::vector<uint32_t> &w, const level &base)
{
    // A five-word record has no details, so the base's stand in for them.
    const uint64_t details = w.size() >= size_t(SAVED_WORDS) ? uint64_t(w[5]) | uint64_t(w[6]) << 32
                                                             : level_details(base);
    return {int(w[0]), int(w[1]), int(w[2]), uint64_t(w[3]) | uint64_t(w[4]) << 32, details};
}

level level_of_base(const std::vector<uint32_t> &words)
{
    level lv = make_level(int(words[0]), int(words[1]), int(words[2]));
    const uint32_t *cells = words.data() + BASE_HEAD_WORDS;
    for (tile_layer &layer : lv.layers) {
        std::copy(cells, cells + layer.cells.size(), layer.cells.begin());
        cells += layer.cells.size();
    }
    // Has to follow the copy, which wrote the cells straight into the layers.
    level_rebuilt(lv);
    return lv;
}

journal_maps replay_journal(const journal_contents &contents)
{
    journal_maps maps;
    if (!contents.has_base)
        return maps;
    maps.lv = contents.base;
    maps.saved = mark_of(maps.lv);
    maps.steps = contents.steps_in_base;
    for (const journal_entry &e : contents.entries) {
        if (e.kind == journal_kind::saved)
            maps.saved = saved_mark_of(e.words, contents.base);
        else if (e.kind != journal_kind::base && e.kind != journal_kind::about)
            apply_step(maps.lv, e.words.data(), e.words.size(), e.kind == journal_kind::undo);
        // Undo and redo leave the count alone: 4 steps in the base, then two steps and an undo,
        // give 6.
        maps.steps += e.kind == journal_kind::step;
    }
    return maps;
}
