#include "map/journal_record.h"

#include <array>
#include <cstring>

#include "map/edit_history.h"

namespace {

constexpr int BASE_HEAD_WORDS = 3;   // width, height, layers
constexpr int SAVED_WORDS = 5;       // width, height, layers, the content's low and high word

uint32_t crc32_of(const uint8_t *bytes, size_t size)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t get32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool kind_known(uint8_t k) { return k >= uint8_t(journal_kind::base) && k <= uint8_t(journal_kind::saved); }

bool base_valid(const std::vector<uint32_t> &w)
{
    if (w.size() < size_t(BASE_HEAD_WORDS) || !level_size_allowed(w[0], w[1], w[2]))
        return false;
    return w.size() == BASE_HEAD_WORDS + size_t(w[0]) * w[1] * w[2];
}

// Whether an entry may follow what was read so far; cells is the last base's.
bool entry_fits(const journal_entry &e, bool has_base, size_t cells)
{
    switch (e.kind) {
    case journal_kind::base: return base_valid(e.words);
    case journal_kind::saved: return has_base && e.words.size() == size_t(SAVED_WORDS);
    default: return has_base && step_runs_valid(e.words, cells);
    }
}

}  // namespace

level_mark mark_of(const level &lv) { return {lv.width, lv.height, int(lv.layers.size()), lv.content}; }

void append_journal_magic(std::vector<uint8_t> &out)
{
    out.insert(out.end(), JOURNAL_MAGIC, JOURNAL_MAGIC + JOURNAL_MAGIC_BYTES);
}

void append_journal_record(std::vector<uint8_t> &out, journal_kind kind, const uint32_t *words, size_t count)
{
    const size_t start = out.size();
    out.reserve(start + RECORD_FRAME_BYTES + 4 * count);
    put32(out, uint32_t(count * 4));
    out.push_back(uint8_t(kind));
    for (size_t i = 0; i < count; ++i)
        put32(out, words[i]);
    put32(out, crc32_of(out.data() + start, out.size() - start));
}

std::vector<uint32_t> base_words(const level &lv)
{
    std::vector<uint32_t> words = {uint32_t(lv.width), uint32_t(lv.height), uint32_t(lv.layers.size())};
    words.reserve(BASE_HEAD_WORDS + layer_cells(lv) * lv.layers.size());
    for (const tile_layer &layer : lv.layers)
        words.insert(words.end(), layer.cells.begin(), layer.cells.end());
    return words;
}

std::vector<uint32_t> saved_words(const level_mark &m)
{
    return {uint32_t(m.width), uint32_t(m.height), uint32_t(m.layers), uint32_t(m.content),
            uint32_t(m.content >> 32)};
}

journal_contents read_journal(const uint8_t *bytes, size_t size)
{
    journal_contents got;
    if (size < size_t(JOURNAL_MAGIC_BYTES) || std::memcmp(bytes, JOURNAL_MAGIC, JOURNAL_MAGIC_BYTES) != 0)
        return got;
    size_t at = JOURNAL_MAGIC_BYTES;
    size_t cells = 0;  // places of the last base, all layers
    while (size - at >= size_t(RECORD_FRAME_BYTES)) {
        const size_t length = get32(bytes + at);
        const uint8_t kind = bytes[at + 4];
        if (length % 4 != 0 || length > size - at - RECORD_FRAME_BYTES || !kind_known(kind))
            break;
        const size_t end = at + 5 + length;
        if (crc32_of(bytes + at, end - at) != get32(bytes + end))
            break;
        journal_entry e{journal_kind(kind), std::vector<uint32_t>(length / 4)};
        for (size_t i = 0; i < e.words.size(); ++i)
            e.words[i] = get32(bytes + at + 5 + 4 * i);
        if (!entry_fits(e, got.has_base, cells))
            break;
        if (e.kind == journal_kind::base) {
            got.entries.clear();
            cells = e.words.size() - BASE_HEAD_WORDS;
        }
        got.has_base = true;
        got.entries.push_back(std::move(e));
        at = end + 4;
        got.whole_bytes = at;
    }
    return got;
}

bool step_runs_valid(const std::vector<uint32_t> &runs, size_t cells)
{
    if (runs.empty())
        return false;
    for (size_t w = 0; w < runs.size();) {
        if (runs.size() - w < size_t(RUN_HEAD_WORDS))
            return false;
        const size_t first = runs[w], length = runs[w + 1];
        if (length == 0 || first + length > cells || runs.size() - w - RUN_HEAD_WORDS < length)
            return false;
        w += RUN_HEAD_WORDS + length;
    }
    return true;
}

level level_of_base(const std::vector<uint32_t> &words)
{
    level lv = make_level(int(words[0]), int(words[1]), int(words[2]));
    const uint32_t *cells = words.data() + BASE_HEAD_WORDS;
    for (tile_layer &layer : lv.layers) {
        std::copy(cells, cells + layer.cells.size(), layer.cells.begin());
        cells += layer.cells.size();
    }
    level_rebuilt(lv);
    return lv;
}

journal_maps replay_journal(const journal_contents &contents)
{
    journal_maps maps;
    for (const journal_entry &e : contents.entries) {
        if (e.kind == journal_kind::base) {
            maps.lv = level_of_base(e.words);
            maps.saved = mark_of(maps.lv);
        } else if (e.kind == journal_kind::saved) {
            const std::vector<uint32_t> &w = e.words;
            maps.saved = {int(w[0]), int(w[1]), int(w[2]), uint64_t(w[3]) | uint64_t(w[4]) << 32};
        } else {
            apply_step_runs(maps.lv, e.words.data(), e.words.size());
        }
        maps.steps += e.kind == journal_kind::step;
    }
    return maps;
}
