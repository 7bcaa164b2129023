// The journal's bytes: a magic, then records that each carry their length
// and a checksum, so that a reader takes every whole record up to the first
// torn or damaged one and nothing after it. A base record holds the whole
// level as its level record (level_record.h); every other record's payload
// is 32-bit little-endian words. The earlier form of the journal
// (JOURNAL_MAGIC_CELLS), whose base held the cells alone, is still read.
// Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "map/level.h"

constexpr char JOURNAL_MAGIC[] = "TSNJRNL3";        // the first 8 bytes of a journal
constexpr char JOURNAL_MAGIC_CELLS[] = "TSNJRNL2";  // the earlier form's
constexpr int JOURNAL_MAGIC_BYTES = 8;
constexpr int RECORD_FRAME_BYTES = 9;               // length (4), kind (1) ... checksum (4)
constexpr int RECORD_HEAD_BYTES = 5;                // length and kind

enum class journal_kind : uint8_t {
    base = 1,   // the whole level, where replaying starts; the history starts afresh
    step = 2,   // a new undo step: runs of (first cell, length, XOR of the cells), or a step of layers,
                // objects or the whole level (level_step.h), told apart by its first word
    undo = 3,   // undo took back the step whose words follow
    redo = 4,   // redo applied again the step whose words follow
    saved = 5,  // what the level held when last saved or loaded: its shape, content and details
    about = 6,  // of the run: the steps since the last save that the base already holds, and the level's path
};

// The level's shape, content and details, as a saved record holds them:
// enough to tell whether a level is the one saved.
struct level_mark {
    int width = 0, height = 0, layers = 0;
    uint64_t content = 0;  // level_content
    uint64_t details = 0;  // level_details: names, hidden flags, objects, cell size
    bool operator==(const level_mark &o) const
    {
        return width == o.width && height == o.height && layers == o.layers && content == o.content &&
               details == o.details;
    }
    bool operator!=(const level_mark &o) const { return !(*this == o); }
};
level_mark mark_of(const level &lv);

// The magic, for the start of a new journal (magic: the form's own).
void append_journal_magic(std::vector<uint8_t> &out, const char *magic = JOURNAL_MAGIC);
// One record of the given kind holding count words.
void append_journal_record(std::vector<uint8_t> &out, journal_kind kind, const uint32_t *words, size_t count);
// A base record of the level.
void append_journal_base(std::vector<uint8_t> &out, const level &lv);
// A record's checksum: CRC-32 (zlib's) of its length, kind and payload.
uint32_t journal_crc(uint32_t crc, const uint8_t *bytes, size_t size);
// The checksum of two parts joined, from each part's and the second's length.
uint32_t journal_crc_joined(uint32_t first, uint32_t second, uint64_t second_bytes);
// The record's first bytes: its payload's length and its kind.
void journal_record_head(uint8_t *head, journal_kind kind, uint64_t payload_bytes);

// An about record's words: the steps, the path's length in bytes, then its
// bytes four to a word, the first in the low byte, the last word padded
// with zeros.
std::vector<uint32_t> about_words(int steps, const std::string &level_path);

// A base record's words in the earlier form: width, height, layers, then every layer's cells.
std::vector<uint32_t> base_words(const level &lv);
// A saved record's words: width, height, layers, the content and the details, each low word first.
std::vector<uint32_t> saved_words(const level_mark &mark);

struct journal_entry {
    journal_kind kind;
    std::vector<uint32_t> words;  // any record's but a base's in the present form
    std::vector<uint8_t> record;  // a base's in the present form: its level record
};

struct journal_contents {
    bool has_base = false;               // a whole base record was read
    std::vector<journal_entry> entries;  // every whole record from the last base on, the base first
    size_t whole_bytes = 0;              // bytes up to the end of the last whole record
    level base;                          // the last base's level; width 0 without one
    int steps_in_base = 0;               // steps since the last save that the base holds, as its about record says
    std::string level_path;              // the level the journal was kept for; empty when no about record says
};

// Reads every whole, well-formed record; stops at the first torn, damaged
// or ill-formed one (a step that does not fit the level as the records
// before it leave it, a base of a size no level has, anything before the
// first base), ignoring the rest.
journal_contents read_journal(const uint8_t *bytes, size_t size);

// The level, and what it held when last saved, after every record of the contents.
struct journal_maps {
    level lv;               // width 0 without a base
    level_mark saved;       // the base's own when no saved record follows it
    int steps = 0;          // steps since the last save: those the base holds and the step records after it
};
journal_maps replay_journal(const journal_contents &contents);
// What a saved record says was saved; base is its journal's, for the
// earlier form's records, which leave the details out.
level_mark saved_mark_of(const std::vector<uint32_t> &words, const level &base);
// The level a base record's words hold, in the earlier form.
level level_of_base(const std::vector<uint32_t> &words);
