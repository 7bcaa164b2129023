/*
 * Turns a tileset record into datafile properties and back. Reading first looks for any of the
 * record's ids, which tells a datafile without a record from one whose record is damaged; then the
 * fields are taken in a fixed order, and the first that is missing or does not parse ends the read
 * with a message. Writing uses the same ids and text forms, so a change to a format has to be made
 * on both sides.
 */
#include "datafile/tileset_record.h"

#include <cstdio>
#include <cstdlib>

#include "io/printable_text.h"

constexpr int64_t RECORD_MAX_SIDE = 1 << 20;  // pixels of a cell, a gap or the image, at most: far past any tileset
constexpr size_t NUMBER_DIGITS_MAX = 18;      // of a number in a field: any file size, and within 64 bits

// One field a property: its id and its name in messages.
struct record_field {
    uint32_t id;
    const char *name;
};
constexpr record_field COLUMNS = {datafile_id('T', 'C', 'O', 'L'), "the sheet's columns"};
constexpr record_field ROWS = {datafile_id('T', 'R', 'O', 'W'), "the sheet's rows"};
constexpr record_field KIND = {datafile_id('T', 'K', 'N', 'D'), "the tileset's kind"};
constexpr record_field SOURCE = {datafile_id('T', 'S', 'R', 'C'), "the tileset's path"};
constexpr record_field NAME = {datafile_id('T', 'N', 'A', 'M'), "the tileset's name"};
constexpr record_field CELL = {datafile_id('T', 'C', 'E', 'L'), "the cell size"};
constexpr record_field MARGIN = {datafile_id('T', 'M', 'R', 'G'), "the margin"};
constexpr record_field SPACING = {datafile_id('T', 'S', 'P', 'C'), "the spacing"};
constexpr record_field IMAGE = {datafile_id('T', 'I', 'M', 'S'), "the image size"};
constexpr record_field SOURCE_HASH = {datafile_id('T', 'S', 'U', 'M'), "the tileset's hash"};
constexpr record_field IMAGE_HASH = {datafile_id('T', 'I', 'S', 'M'), "the image's hash"};
// This list serves the test for whether there is a record at all. A field left out of it would, if
// it were the only one present, make the datafile look as if it had no record rather than a broken
// one.
constexpr record_field FIELDS[] = {COLUMNS, ROWS, KIND, SOURCE, NAME, CELL, MARGIN, SPACING, IMAGE, SOURCE_HASH,
                                   IMAGE_HASH};

struct kind_word {
    tileset_kind kind;
    const char *word;
};
constexpr kind_word KIND_WORDS[] = {{tileset_kind::png, "png"}, {tileset_kind::tsx, "tsx"}};

constexpr int HASH_DIGITS = 8;  // the crc32 in hex, before a space and the size

// The first property with the id wins, so a later duplicate is ignored. The pointer is into the
// caller's vector and lasts only as long as that is left unchanged.
static const std::string *find_field(const std::vector<datafile_property> &properties, const record_field &field)
{
    for (const datafile_property &p : properties)
        if (p.id == field.id)
            return &p.text;
    return nullptr;
}

// Decimal digits only, lo to hi.
static bool whole(const std::string &text, int64_t lo, int64_t hi, int64_t &value)
{
    // The length is checked before the conversion: 18 nines are below the 64-bit limit, so strtoll
    // cannot overflow. Signs and spaces fail here too, while leading zeros pass: "007" is 7.
    if (text.empty() || text.size() > NUMBER_DIGITS_MAX || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    // A number out of range has still been stored in value by now, so callers use it only on true.
    return value >= lo && value <= hi;
}

// "W" "x" "H", each from 1 to RECORD_MAX_SIDE.
static bool size_pair(const std::string &text, int &w, int &h)
{
    // Split at the first x: "32x16" gives 32 and 16, while "32x16x8" fails because "16x8" is not
    // all digits.
    const size_t x = text.find('x');
    int64_t a = 0, b = 0;
    if (x == std::string::npos || !whole(text.substr(0, x), 1, RECORD_MAX_SIDE, a) ||
        !whole(text.substr(x + 1), 1, RECORD_MAX_SIDE, b))
        return false;
    // Both are at most 1 << 20 and so fit an int. Neither is touched unless both halves parse.
    w = int(a), h = int(b);
    return true;
}

static bool hash_text(const std::string &text, file_hash &hash)
{
    int64_t bytes = 0;
    // The length test comes first so that the index and the substrings stay in range. The shortest
    // text that passes has ten characters: "0000002a 5" gives a crc32 of 42 and a size of 5 bytes.
    // Upper-case hex digits are refused.
    if (text.size() <= HASH_DIGITS + 1 || text[HASH_DIGITS] != ' ' ||
        text.substr(0, HASH_DIGITS).find_first_not_of("0123456789abcdef") != std::string::npos ||
        !whole(text.substr(HASH_DIGITS + 1), 0, INT64_MAX, bytes))
        return false;
    hash.crc32 = uint32_t(std::strtoul(text.substr(0, HASH_DIGITS).c_str(), nullptr, 16));
    hash.bytes = uint64_t(bytes);
    return true;
}

static bool kind_text(const std::string &text, tileset_kind &kind)
{
    for (const kind_word &k : KIND_WORDS)
        if (text == k.word) {
            kind = k.kind;
            return true;
        }
    return false;
}

// Reads each field in turn; the first that is missing or bad is the problem.
struct field_reader {
    // Both are borrowed for the length of one read; problem is written only when a field fails.
    const std::vector<datafile_property> &properties;
    std::string &problem;

    const std::string *text(const record_field &field)
    {
        const std::string *found = find_field(properties, field);
        if (!found)
            problem = std::string(field.name) + " is missing";
        return found;
    }
    // Returns false in every case, so that a caller can set the message and fail in one
    // expression.
    bool bad(const record_field &field, const std::string &value)
    {
        problem = std::string(field.name) + " \"" + shown(value) + "\" does not read";
        return false;
    }
    // hi has to fit an int, since the value is narrowed once it has passed the range check.
    bool number(const record_field &field, int64_t lo, int64_t hi, int &value)
    {
        const std::string *t = text(field);
        int64_t v = 0;
        if (!t)
            return false;
        if (!whole(*t, lo, hi, v))
            return bad(field, *t);
        value = int(v);
        return true;
    }
    bool pair(const record_field &field, int &w, int &h)
    {
        const std::string *t = text(field);
        // When the field is missing, text has set the message already; bad is reached only for a
        // value that is there but does not parse.
        return t && (size_pair(*t, w, h) || bad(field, *t));
    }
    bool hash(const record_field &field, file_hash &h)
    {
        const std::string *t = text(field);
        return t && (hash_text(*t, h) || bad(field, *t));
    }
};

// Fills r as it goes, so a failure leaves it partly filled and the caller has to clear it.
static bool read_fields(field_reader &in, tileset_record &r)
{
    const std::string *kind = in.text(KIND), *source = nullptr;
    // As bad returns false, its negation holds whenever it is reached: an unknown word sets the
    // message and then takes the return below.
    if (!kind || (!kind_text(*kind, r.kind) && !in.bad(KIND, *kind)))
        return false;
    // Each call runs only if the ones before it succeeded, so the order here decides which of
    // several bad fields is reported.
    if (!in.number(COLUMNS, 1, DATAFILE_MAX_OBJECTS, r.columns) || !in.number(ROWS, 1, DATAFILE_MAX_OBJECTS, r.rows) ||
        !in.pair(CELL, r.tile_w, r.tile_h) || !in.number(MARGIN, 0, RECORD_MAX_SIDE, r.margin) ||
        !in.number(SPACING, 0, RECORD_MAX_SIDE, r.spacing) || !in.pair(IMAGE, r.image_w, r.image_h) ||
        !in.hash(SOURCE_HASH, r.source_hash) || !(source = in.text(SOURCE)))
        return false;
    if (source->empty())
        return in.bad(SOURCE, *source);
    r.source = *source;
    // Columns and rows may each be within the limit while their product is not. It is taken in 64
    // bits so that it cannot wrap before it is compared.
    if (int64_t(r.columns) * r.rows > DATAFILE_MAX_OBJECTS) {
        in.problem = std::to_string(r.columns) + " columns by " + std::to_string(r.rows) + " rows are more cells than " +
                     std::to_string(DATAFILE_MAX_OBJECTS);
        return false;
    }
    if (r.kind == tileset_kind::png) {
        // A PNG is its own image, so one hash serves for both, and a name or image hash among the
        // properties is not looked at.
        r.image_hash = r.source_hash;
        return true;
    }
    // Looked up without the reader, because a missing name is no error and reads as empty; the
    // image's hash, by contrast, is required of a tsx.
    const std::string *name = find_field(in.properties, NAME);
    r.name = name ? *name : "";
    return in.hash(IMAGE_HASH, r.image_hash);
}

record_found read_tileset_record(const std::vector<datafile_property> &properties, tileset_record &record,
                                 std::string &problem)
{
    bool any = false;
    for (const record_field &field : FIELDS)
        any = any || find_field(properties, field);
    // Cleared ahead of the return for none, so that nothing the caller had in record from before
    // is taken for this datafile's.
    record = tileset_record{};
    if (!any)
        return record_found::none;
    field_reader in{properties, problem};
    if (read_fields(in, record))
        return record_found::read;
    // Drops the fields that were read before the one that failed: the caller gets a whole record
    // or a default one.
    record = tileset_record{};
    return record_found::unreadable;
}

static std::string pair_text(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

static std::string hash_words(const file_hash &hash)
{
    // Room for eight digits and the terminator. The format pads with zeros and writes lower case,
    // as hash_text demands: 42 becomes "0000002a".
    char crc[HASH_DIGITS + 1];
    std::snprintf(crc, sizeof crc, "%08x", unsigned(hash.crc32));
    return std::string(crc) + " " + std::to_string(hash.bytes);
}

std::vector<datafile_property> tileset_record_properties(const tileset_record &r)
{
    // Nothing is checked here, so the record must be in range already: one with 0 columns or an
    // empty source would be written, and then read back as unreadable.
    std::vector<datafile_property> out = {
        {KIND.id, r.kind == tileset_kind::tsx ? "tsx" : "png"},
        {SOURCE.id, r.source},
        {COLUMNS.id, std::to_string(r.columns)},
        {ROWS.id, std::to_string(r.rows)},
        {CELL.id, pair_text(r.tile_w, r.tile_h)},
        {MARGIN.id, std::to_string(r.margin)},
        {SPACING.id, std::to_string(r.spacing)},
        {IMAGE.id, pair_text(r.image_w, r.image_h)},
        {SOURCE_HASH.id, hash_words(r.source_hash)},
    };
    // For a PNG these two are left out, as read_fields returns before it would look for them.
    if (r.kind == tileset_kind::tsx) {
        out.push_back({NAME.id, r.name});
        out.push_back({IMAGE_HASH.id, hash_words(r.image_hash)});
    }
    return out;
}

std::string describe_sheet(const tileset_record &r)
{
    return std::to_string(r.columns) + " columns x " + std::to_string(r.rows) + " rows of " + std::to_string(r.tile_w) +
           " x " + std::to_string(r.tile_h) + " cells, margin " + std::to_string(r.margin) + ", spacing " +
           std::to_string(r.spacing);
}
