/*
 * Keeps tile probabilities and Wang sets as plain lines of text inside a datafile's properties,
 * and reads them back strictly. To write, terrain_record_properties turns each kind into one text,
 * which cut_stream divides into numbered parts. To read, join_stream puts the parts together again
 * and read_lines hands each line to a reader that checks it and adds it to the result. The readers
 * rely on line order: tile numbers rise, and a set line comes before its colours, which come
 * before its tiles. A line that does not read spoils the whole record of its kind, and what was
 * read before it is dropped.
 */
#include "datafile/terrain_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "io/printable_text.h"

// Each kind of record is a text of lines, cut at line ends into properties
// of at most DATAFILE_MAX_PROPERTY_BYTES numbered 00, 01, ... after two
// letters of their own, so that a record of any set fits the datafile.
struct record_stream {
    char first, second;  // the ids' first two characters
    const char *name;    // in messages
};
// The letters belong to the file format: with others here, the records in existing datafiles would
// be read as none.
constexpr record_stream PROBABILITIES = {'T', 'P', "the tiles' probabilities"};
constexpr record_stream WANG_SETS = {'T', 'W', "the terrain sets"};
// Two kinds at their fullest take 200 of the 256 properties (DATAFILE_MAX_PROPERTIES) that one
// object may have.
constexpr int STREAM_PARTS_MAX = 100;  // properties of one kind, numbered by two digits
constexpr int NUMBER_CHARS_MAX = 32;   // the longest a double's shortest text runs

struct kind_word {
    wang_kind kind;
    const char *word;
};
constexpr kind_word KIND_WORDS[] = {
    {wang_kind::corner, "corner"}, {wang_kind::edge, "edge"}, {wang_kind::mixed, "mixed"}};

const char *wang_kind_word(wang_kind kind)
{
    for (const kind_word &k : KIND_WORDS)
        if (k.kind == kind)
            return k.word;
    // Reached only by a value outside the enum; a set line written with this empty word would not
    // read back.
    return "";
}

bool wang_kind_of(const std::string &word, wang_kind &kind)
{
    for (const kind_word &k : KIND_WORDS)
        if (word == k.word) {
            kind = k.kind;
            return true;
        }
    return false;
}

bool wang_colour_text(const std::string &text)
{
    // The search starts after the '#', so a second '#' is refused like any other character that is
    // not a hex digit.
    return (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

bool probability_text(const std::string &text, double &probability)
{
    const char *end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, probability);
    // from_chars stops without an error at the first character that does not fit, so read.ptr must
    // have reached the end: "0.5x" is refused. It also accepts inf and nan, which isfinite turns
    // away. A negative number has already been stored in probability when this returns false.
    return !text.empty() && read.ec == std::errc() && read.ptr == end && std::isfinite(probability) &&
           probability >= 0;
}

std::string probability_words(double probability)
{
    char text[NUMBER_CHARS_MAX];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, probability);
    // to_chars writes no terminating zero, so the string's length comes from end.ptr.
    return std::string(text, end.ptr);
}

double probability_of(const std::vector<tile_probability> &probabilities, int tile)
{
    // A binary search, so the list must be in rising tile number. It finds the first entry not
    // below tile: with tiles 3 and 9 listed, asking for 5 finds 9, which is not a match, and the
    // answer is 1.
    const auto at = std::lower_bound(probabilities.begin(), probabilities.end(), tile,
                                     [](const tile_probability &p, int t) { return p.tile < t; });
    return at != probabilities.end() && at->tile == tile ? at->probability : 1;
}

// --- The stream cut into properties and joined again.

static uint32_t part_id(const record_stream &s, int part)
{
    // Part 7 of the probabilities gets the id "TP07"; part must be 0 to 99 for both characters to
    // be digits.
    return datafile_id(s.first, s.second, char('0' + part / 10), char('0' + part % 10));
}

// The parts' texts joined in order; false when a part is missing or out of place.
static record_found join_stream(const std::vector<datafile_property> &properties, const record_stream &s,
                                std::string &text, std::string &problem)
{
    // Keyed by part number, so the parts join in the right order whatever their order on the
    // object.
    std::map<int, const std::string *> parts;
    for (const datafile_property &p : properties) {
        if (p.id >> 16 != (part_id(s, 0) >> 16))
            continue;
        const int tens = int(p.id >> 8 & 0xff) - '0', units = int(p.id & 0xff) - '0';
        // emplace reports false for a number already present, so a repeated part is refused along
        // with one whose last two characters are not digits.
        if (tens < 0 || tens > 9 || units < 0 || units > 9 || !parts.emplace(tens * 10 + units, &p.text).second) {
            problem = std::string(s.name) + " have a part out of place";
            return record_found::unreadable;
        }
    }
    if (parts.empty())
        return record_found::none;
    // The numbers are distinct and start at 0 or above, so they run without a gap exactly when the
    // highest is one less than their count. Parts 00 and 02 give 2 against 1, and part 01 is
    // missed.
    if (parts.rbegin()->first != int(parts.size()) - 1) {
        problem = std::string(s.name) + " miss a part";
        return record_found::unreadable;
    }
    text.clear();
    for (const auto &part : parts)
        text += *part.second;
    return record_found::read;
}

static bool cut_stream(const std::string &text, const record_stream &s, size_t part_bytes,
                       std::vector<datafile_property> &out, std::string &problem)
{
    size_t from = 0;
    for (int part = 0; from < text.size(); ++part) {
        size_t to = std::min(text.size(), from + part_bytes);
        // Moves the cut back to just after the last line end that fits. With part_bytes 8, "5
        // 0.5\n7 2\n" is cut at 6, giving "5 0.5\n" and then "7 2\n".
        if (to < text.size())
            to = text.rfind('\n', to - 1) + 1;
        // With no line end found, rfind's npos plus 1 wraps to 0; with the last one before this
        // part, to equals from. Either way a single line is longer than a part, and going on would
        // never advance.
        if (part == STREAM_PARTS_MAX || to <= from) {
            problem = std::string(s.name) + " take more than the datafile can keep on its first object";
            return false;
        }
        out.push_back({part_id(s, part), text.substr(from, to - from)});
        from = to;
    }
    return true;
}

// --- Lines and their fields.

// A name as a line's last field: a backslash and a line end escaped.
static std::string name_field(const std::string &name)
{
    std::string out;
    // The backslash is escaped too, so that a name holding a real backslash and an n is not read
    // back as a line end.
    for (char c : name)
        out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : std::string(1, c);
    return out;
}

static bool unescaped(const std::string &field, std::string &name)
{
    name.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            name += field[i];
            continue;
        }
        // A backslash must be followed by one of the two characters name_field writes after it;
        // one at the very end is refused.
        if (++i == field.size() || (field[i] != '\\' && field[i] != 'n'))
            return false;
        name += field[i] == 'n' ? '\n' : '\\';
    }
    return true;
}

// A line's words, split at spaces, the last `rest` taking the rest of the line whole.
struct line_words {
    std::vector<std::string> words;
    bool split(const std::string &line, size_t count)
    {
        words.clear();
        size_t from = 0;
        // Stops one word short of count, so a name as the last field keeps its spaces: "set corner
        // 5 Dry grass" split in 4 ends with "Dry grass". An empty name still needs the space
        // before it.
        while (words.size() + 1 < count) {
            const size_t space = line.find(' ', from);
            if (space == std::string::npos)
                return false;
            words.push_back(line.substr(from, space - from));
            from = space + 1;
        }
        words.push_back(line.substr(from));
        return true;
    }
};

static bool whole_in(const std::string &text, int lo, int hi, int &value)
{
    const char *end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    // Refuses trailing characters and numbers too big for an int. A number that is merely outside
    // lo..hi has already been stored in value.
    return !text.empty() && read.ec == std::errc() && read.ptr == end && value >= lo && value <= hi;
}

static bool tile_or_none(const std::string &text, int &tile) { return whole_in(text, NO_TILE, RECORDED_TILE_MAX, tile); }

bool wang_id_of(const std::string &text, wang_id &id)
{
    size_t from = 0;
    for (int p = 0; p < WANG_PLACES; ++p) {
        // The last place takes all that is left, so a ninth number leaves a comma in its text and
        // whole_in refuses it. Places read before a failure stay changed in id.
        const size_t comma = p + 1 < WANG_PLACES ? text.find(',', from) : text.size();
        int value = 0;
        if (comma == std::string::npos || !whole_in(text.substr(from, comma - from), 0, WANG_COLOURS_MAX, value))
            return false;
        id[p] = uint8_t(value);
        from = comma + 1;
    }
    return true;
}

std::string wang_id_words(const wang_id &id)
{
    std::string out;
    for (int p = 0; p < WANG_PLACES; ++p)
        out += (p ? "," : "") + std::to_string(id[p]);
    return out;
}

// --- The probabilities.

static bool read_probability_line(const std::string &line, std::vector<tile_probability> &out)
{
    line_words w;
    tile_probability p{};
    // A probability of 1 is refused because absence already means 1, and tile numbers must rise,
    // which also rules out a tile listed twice and lets probability_of search by halves.
    if (!w.split(line, 2) || !whole_in(w.words[0], 0, RECORDED_TILE_MAX, p.tile) ||
        !probability_text(w.words[1], p.probability) || p.probability == 1 ||
        (!out.empty() && out.back().tile >= p.tile))
        return false;
    out.push_back(p);
    return true;
}

// Each line of text, ended by '\n', to read; the first that does not read is the problem.
template <typename Read>
static bool read_lines(const std::string &text, const record_stream &s, Read read, std::string &problem)
{
    size_t from = 0;
    for (int number = 1; from < text.size(); ++number) {
        const size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // The writer ends every line with '\n', so a last line without one was cut short and is
        // refused even if its fields would read. The line number counts through the joined text,
        // not within one part.
        if (end == std::string::npos || !read(line)) {
            problem = std::string(s.name) + ": line " + std::to_string(number) + " \"" + shown(line) +
                      "\" does not read";
            return false;
        }
        from = end + 1;
    }
    return true;
}

record_found read_tile_probabilities(const std::vector<datafile_property> &properties,
                                     std::vector<tile_probability> &probabilities, std::string &problem)
{
    probabilities.clear();
    std::string text;
    const record_found found = join_stream(properties, PROBABILITIES, text, problem);
    if (found != record_found::read)
        return found;
    if (read_lines(text, PROBABILITIES, [&](const std::string &line) { return read_probability_line(line, probabilities); },
                   problem))
        return record_found::read;
    // Lines before the bad one have already been added, so they are taken out again.
    probabilities.clear();
    return record_found::unreadable;
}

// --- The Wang sets.

static bool read_set_line(const line_words &w, std::vector<wang_set> &sets)
{
    wang_set set;
    if (w.words.size() != 4 || sets.size() == WANG_SETS_MAX || !wang_kind_of(w.words[1], set.kind) ||
        !tile_or_none(w.words[2], set.tile) || !unescaped(w.words[3], set.name))
        return false;
    sets.push_back(set);
    return true;
}

static bool read_colour_line(const line_words &w, wang_set &set)
{
    wang_colour c;
    // A colour after the set's first tile is refused: each tile's Wang id is checked against the
    // number of colours known when its line is read.
    if (w.words.size() != 5 || set.colours.size() == WANG_COLOURS_MAX || !set.tiles.empty() ||
        !wang_colour_text(w.words[1]) || !tile_or_none(w.words[2], c.tile) ||
        !probability_text(w.words[3], c.probability) || !unescaped(w.words[4], c.name))
        return false;
    c.colour = w.words[1];
    set.colours.push_back(c);
    return true;
}

static bool read_tile_line(const line_words &w, wang_set &set)
{
    wang_tile t{};
    if (w.words.size() != 3 || !whole_in(w.words[1], 0, RECORDED_TILE_MAX, t.tile) || !wang_id_of(w.words[2], t.id) ||
        (!set.tiles.empty() && set.tiles.back().tile >= t.tile))
        return false;
    // Colours count from 1 and 0 means none, so a set of two colours allows 0, 1 and 2.
    for (uint8_t colour : t.id)
        if (colour > set.colours.size())
            return false;
    set.tiles.push_back(t);
    return true;
}

static bool read_wang_line(const std::string &line, std::vector<wang_set> &sets)
{
    line_words w;
    const std::string kind = line.substr(0, line.find(' '));
    if (kind == "set")
        return w.split(line, 4) && read_set_line(w, sets);
    // A colour or tile line belongs to the latest set, so one that comes before any set line has
    // no owner.
    if (sets.empty())
        return false;
    if (kind == "colour")
        return w.split(line, 5) && read_colour_line(w, sets.back());
    return kind == "tile" && w.split(line, 3) && read_tile_line(w, sets.back());
}

record_found read_wang_sets(const std::vector<datafile_property> &properties, std::vector<wang_set> &sets,
                            std::string &problem)
{
    sets.clear();
    std::string text;
    const record_found found = join_stream(properties, WANG_SETS, text, problem);
    if (found != record_found::read)
        return found;
    if (read_lines(text, WANG_SETS, [&](const std::string &line) { return read_wang_line(line, sets); }, problem))
        return record_found::read;
    sets.clear();
    return record_found::unreadable;
}

// --- Both written.

static std::string tile_words(int tile) { return std::to_string(tile); }

static std::string wang_sets_text(const std::vector<wang_set> &sets)
{
    std::string text;
    for (const wang_set &set : sets) {
        text += std::string("set ") + wang_kind_word(set.kind) + " " + tile_words(set.tile) + " " +
                name_field(set.name) + "\n";
        // Colours go before tiles, the order read_colour_line requires.
        for (const wang_colour &c : set.colours)
            text += "colour " + c.colour + " " + tile_words(c.tile) + " " + probability_words(c.probability) + " " +
                    name_field(c.name) + "\n";
        for (const wang_tile &t : set.tiles)
            text += "tile " + tile_words(t.tile) + " " + wang_id_words(t.id) + "\n";
    }
    return text;
}

bool terrain_record_properties(const std::vector<tile_probability> &probabilities, const std::vector<wang_set> &sets,
                               std::vector<datafile_property> &properties, std::string &problem, size_t part_bytes)
{
    std::string text;
    // Written as given, without a check: the list must already be in rising tile number and
    // without a probability of 1, or the record will not read back.
    for (const tile_probability &p : probabilities)
        text += tile_words(p.tile) + " " + probability_words(p.probability) + "\n";
    part_bytes = std::min(part_bytes, size_t(DATAFILE_MAX_PROPERTY_BYTES));
    // An empty list adds no property and so reads back as none. On failure, properties may already
    // hold parts that were cut before the limit was met.
    return cut_stream(text, PROBABILITIES, part_bytes, properties, problem) &&
           cut_stream(wang_sets_text(sets), WANG_SETS, part_bytes, properties, problem);
}
