#include "map/journal_record.h"

#include <array>
#include <cstring>

namespace {

constexpr int RUN_HEAD = 2;  // a run's first cell and length before its XOR words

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

bool whole_map(journal_kind k) { return k == journal_kind::base || k == journal_kind::saved; }

// Whether an entry may follow what was read so far.
bool entry_fits(const journal_entry &e, bool has_base)
{
    if (whole_map(e.kind))
        return e.words.size() == size_t(MAP_CELLS) && (has_base || e.kind == journal_kind::base);
    return has_base && step_runs_valid(e.words);
}

}  // namespace

void append_journal_magic(std::vector<uint8_t> &out)
{
    out.insert(out.end(), JOURNAL_MAGIC, JOURNAL_MAGIC + JOURNAL_MAGIC_BYTES);
}

void append_journal_record(std::vector<uint8_t> &out, journal_kind kind, const uint16_t *words, size_t count)
{
    const size_t start = out.size();
    put32(out, uint32_t(count * 2));
    out.push_back(uint8_t(kind));
    for (size_t i = 0; i < count; ++i) {
        out.push_back(uint8_t(words[i]));
        out.push_back(uint8_t(words[i] >> 8));
    }
    put32(out, crc32_of(out.data() + start, out.size() - start));
}

journal_contents read_journal(const uint8_t *bytes, size_t size)
{
    journal_contents got;
    if (size < size_t(JOURNAL_MAGIC_BYTES) || std::memcmp(bytes, JOURNAL_MAGIC, JOURNAL_MAGIC_BYTES) != 0)
        return got;
    size_t at = JOURNAL_MAGIC_BYTES;
    while (size - at >= size_t(RECORD_FRAME_BYTES)) {
        const size_t length = get32(bytes + at);
        const uint8_t kind = bytes[at + 4];
        if (length % 2 != 0 || length > size - at - RECORD_FRAME_BYTES || !kind_known(kind))
            break;
        const size_t end = at + 5 + length;
        if (crc32_of(bytes + at, end - at) != get32(bytes + end))
            break;
        journal_entry e{journal_kind(kind), std::vector<uint16_t>(length / 2)};
        for (size_t i = 0; i < e.words.size(); ++i)
            e.words[i] = uint16_t(bytes[at + 5 + 2 * i] | bytes[at + 6 + 2 * i] << 8);
        if (!entry_fits(e, got.has_base))
            break;
        if (e.kind == journal_kind::base)
            got.entries.clear();
        got.has_base = true;
        got.entries.push_back(std::move(e));
        at = end + 4;
        got.whole_bytes = at;
    }
    return got;
}

bool step_runs_valid(const std::vector<uint16_t> &runs)
{
    if (runs.empty())
        return false;
    for (size_t w = 0; w < runs.size();) {
        if (runs.size() - w < size_t(RUN_HEAD))
            return false;
        const size_t first = runs[w], length = runs[w + 1];
        if (length == 0 || first + length > size_t(MAP_CELLS) || runs.size() - w - RUN_HEAD < length)
            return false;
        w += RUN_HEAD + length;
    }
    return true;
}

void apply_step_runs(const std::vector<uint16_t> &runs, uint16_t *cells)
{
    for (size_t w = 0; w < runs.size();) {
        const int first = runs[w], length = runs[w + 1];
        for (int i = 0; i < length; ++i)
            cells[first + i] ^= runs[w + RUN_HEAD + i];
        w += RUN_HEAD + length;
    }
}

journal_maps replay_journal(const journal_contents &contents)
{
    journal_maps maps;
    for (const journal_entry &e : contents.entries) {
        if (e.kind == journal_kind::base)
            maps.cells = maps.saved = e.words;
        else if (e.kind == journal_kind::saved)
            maps.saved = e.words;
        else
            apply_step_runs(e.words, maps.cells.data());
        maps.steps += e.kind == journal_kind::step;
    }
    return maps;
}
