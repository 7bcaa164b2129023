// The journal's bytes: a magic, then records that each carry their length
// and a checksum, so that a reader takes every whole record up to the first
// torn or damaged one and nothing after it. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/editor_state.h"

constexpr char JOURNAL_MAGIC[] = "TSNJRNL1";  // the first 8 bytes of a journal
constexpr int JOURNAL_MAGIC_BYTES = 8;
constexpr int RECORD_FRAME_BYTES = 9;        // length (4), kind (1) ... checksum (4)

enum class journal_kind : uint8_t {
    base = 1,   // the whole map, where replaying starts; the history starts afresh
    step = 2,   // a new undo step: runs of (first cell, length, XOR of the cells)
    undo = 3,   // undo took back the step whose runs follow
    redo = 4,   // redo applied again the step whose runs follow
    saved = 5,  // the whole map as last saved or loaded
};

// The magic, for the start of a new journal.
void append_journal_magic(std::vector<uint8_t> &out);
// One record of the given kind holding count 16-bit words.
void append_journal_record(std::vector<uint8_t> &out, journal_kind kind, const uint16_t *words, size_t count);

struct journal_entry {
    journal_kind kind;
    std::vector<uint16_t> words;  // the cells (base, saved) or the step's runs
};

struct journal_contents {
    bool has_base = false;               // a whole base record was read
    std::vector<journal_entry> entries;  // every whole record from the last base on, the base first
    size_t whole_bytes = 0;              // bytes up to the end of the last whole record
};

// Reads every whole, well-formed record; stops at the first torn, damaged
// or ill-formed one (a step whose runs leave the map, a base of another
// size, anything before the first base), ignoring the rest.
journal_contents read_journal(const uint8_t *bytes, size_t size);

// Whether the runs of a step record lie inside the map, each at least one cell.
bool step_runs_valid(const std::vector<uint16_t> &runs);
// Applies a step's runs to cells: XOR, so applying twice undoes it.
void apply_step_runs(const std::vector<uint16_t> &runs, uint16_t *cells);

// The map and the map last saved after every record of the contents.
struct journal_maps {
    std::vector<uint16_t> cells;  // MAP_CELLS tile numbers, empty without a base
    std::vector<uint16_t> saved;  // likewise; equal to the base's when no saved record follows it
    int steps = 0;                // step records since the base
};
journal_maps replay_journal(const journal_contents &contents);
