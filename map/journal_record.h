// The journal's bytes: a magic, then records that each carry their length
// and a checksum, so that a reader takes every whole record up to the first
// torn or damaged one and nothing after it. A record's payload is 32-bit
// little-endian words. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/level.h"

constexpr char JOURNAL_MAGIC[] = "TSNJRNL2";  // the first 8 bytes of a journal
constexpr int JOURNAL_MAGIC_BYTES = 8;
constexpr int RECORD_FRAME_BYTES = 9;        // length (4), kind (1) ... checksum (4)

enum class journal_kind : uint8_t {
    base = 1,   // the whole level, where replaying starts; the history starts afresh
    step = 2,   // a new undo step: runs of (first cell, length, XOR of the cells)
    undo = 3,   // undo took back the step whose runs follow
    redo = 4,   // redo applied again the step whose runs follow
    saved = 5,  // what the level held when last saved or loaded: its shape and content
};

// The level's shape and content, as a saved record holds it: enough to
// tell whether a level is the one saved.
struct level_mark {
    int width = 0, height = 0, layers = 0;
    uint64_t content = 0;
    bool operator==(const level_mark &o) const
    {
        return width == o.width && height == o.height && layers == o.layers && content == o.content;
    }
    bool operator!=(const level_mark &o) const { return !(*this == o); }
};
level_mark mark_of(const level &lv);

// The magic, for the start of a new journal.
void append_journal_magic(std::vector<uint8_t> &out);
// One record of the given kind holding count words.
void append_journal_record(std::vector<uint8_t> &out, journal_kind kind, const uint32_t *words, size_t count);

// A base record's words: width, height, layers, then every layer's cells.
std::vector<uint32_t> base_words(const level &lv);
// A saved record's words.
std::vector<uint32_t> saved_words(const level_mark &mark);

struct journal_entry {
    journal_kind kind;
    std::vector<uint32_t> words;
};

struct journal_contents {
    bool has_base = false;               // a whole base record was read
    std::vector<journal_entry> entries;  // every whole record from the last base on, the base first
    size_t whole_bytes = 0;              // bytes up to the end of the last whole record
};

// Reads every whole, well-formed record; stops at the first torn, damaged
// or ill-formed one (a step whose runs leave the level, a base of a size no
// level has, anything before the first base), ignoring the rest.
journal_contents read_journal(const uint8_t *bytes, size_t size);

// Whether the runs of a step record lie inside `cells` places, each at least one cell.
bool step_runs_valid(const std::vector<uint32_t> &runs, size_t cells);

// The level, and what it held when last saved, after every record of the contents.
struct journal_maps {
    level lv;               // width 0 without a base
    level_mark saved;       // the base's own when no saved record follows it
    int steps = 0;          // step records since the base
};
journal_maps replay_journal(const journal_contents &contents);
// The level a base record's words hold.
level level_of_base(const std::vector<uint32_t> &words);
