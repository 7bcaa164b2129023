#include "tools/tessarn_map/csv.h"

#include <climits>
#include <cstdint>
#include <sstream>
#include <vector>

#include "io/printable_text.h"

static const char UTF8_BOM[] = "\xef\xbb\xbf";  // spreadsheets put it before the first line

constexpr int CSV_EMPTY = -1;  // Tiled's CSV export writes an empty cell as -1
constexpr size_t CSV_DIGITS_MAX = 11;  // -2147483648, a flipped tile written as a signed number

// A cell as Tiled's CSV export writes it: the tile number with the flip
// flags as a signed 32-bit number, negative when flipped left to right.
static std::string csv_cell(cell_t cell)
{
    if (cell_empty(cell))
        return std::to_string(CSV_EMPTY);
    return std::to_string(int32_t(uint32_t(tile_of(cell)) | (cell & CELL_FLIPS)));
}

std::string layer_to_csv(const level &lv, int layer)
{
    std::string text;
    for (int y = 0; y < lv.height; ++y) {
        for (int x = 0; x < lv.width; ++x) {
            text += csv_cell(lv.layers[layer].cells[cell_index(lv, x, y)]);
            text += x + 1 < lv.width ? "," : "\n";
        }
    }
    return text;
}

static std::vector<std::string> split(const std::string &text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep)
        parts.push_back("");
    return parts;
}

static std::string trimmed(const std::string &s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A cell as Tiled's CSV export writes it: the tile number, -1 for an empty
// cell, or the tile number with the flip flags, as a signed or unsigned
// 32-bit number. As a GID of a tileset whose first GID is FIRST_GID.
static bool parse_cell(const std::string &field, uint32_t &gid)
{
    const bool negative = !field.empty() && field[0] == '-';
    const std::string digits = negative ? field.substr(1) : field;
    if (digits.empty() || field.size() > CSV_DIGITS_MAX || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long long value = negative ? -std::stoll(digits) : std::stoll(digits);
    if (value == CSV_EMPTY) {
        gid = EMPTY_GID;
        return true;
    }
    if (value < INT32_MIN || value > UINT32_MAX || (negative && !(uint32_t(value) & GID_FLAG_BITS)))
        return false;
    const uint32_t flags = uint32_t(value) & GID_FLAG_BITS, tile = uint32_t(value) & ~GID_FLAG_BITS;
    if (tile > uint32_t(TILE_MAX))
        return false;
    gid = (tile + FIRST_GID) | flags;
    return true;
}

static bool parse_row(const std::string &line, int y, size_t width, std::vector<uint32_t> &gids, std::string &error)
{
    const std::vector<std::string> fields = split(line, ',');
    const std::string where = "line " + std::to_string(y + 1);
    if (fields.size() != width) {
        error = where + ": " + std::to_string(fields.size()) + " numbers; a map row has " + std::to_string(width) +
                ", as line 1 has";
        return false;
    }
    for (size_t x = 0; x < width; ++x) {
        const std::string field = trimmed(fields[x]);
        uint32_t gid = 0;
        if (!parse_cell(field, gid)) {
            error = where + ", number " + std::to_string(x + 1) + ": \"" + shown(field) +
                    "\" is not a tile number from 0 to 65535";
            return false;
        }
        gids.push_back(gid);
    }
    return true;
}

static bool csv_size(const std::vector<std::string> &lines, size_t &width, std::string &error)
{
    width = lines.empty() ? 0 : split(lines[0], ',').size();
    if (lines.empty() || !size_readable((long long)width, (long long)lines.size())) {
        error = std::to_string(lines.size()) + " rows of " + std::to_string(width) + " numbers; " + size_rule();
        return false;
    }
    return true;
}

bool csv_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error)
{
    if (!layer.empty()) {
        error = "a CSV file holds one layer; --layer is for .tmx and .tmj maps";
        return false;
    }
    std::string body = text.compare(0, 3, UTF8_BOM) == 0 ? text.substr(3) : text;
    std::vector<std::string> lines = split(body, '\n');
    if (!lines.empty() && trimmed(lines.back()).empty())
        lines.pop_back();  // the newline that ends the last row
    size_t width = 0;
    if (!csv_size(lines, width, error))
        return false;
    map = tiled_map{};
    map.layers.emplace_back();
    tiled_layer &only = map.layers.back();
    only.name = LAYER_NAME;
    tiled_block &cells = only.cells;
    cells = tiled_block{0, 0, (long long)width, (long long)lines.size(), {}};
    cells.gids.reserve(width * lines.size());
    for (size_t y = 0; y < lines.size(); ++y)
        if (!parse_row(lines[y], int(y), width, cells.gids, error))
            return false;
    only.cell_name = [](long long x, long long y) {
        return "line " + std::to_string(y + 1) + ", number " + std::to_string(x + 1) + " (cell " + std::to_string(x) +
               ", " + std::to_string(y) + ")";
    };
    return true;
}

bool csv_to_level(const std::string &text, level &lv, std::string &error)
{
    tiled_map map;
    import_tally tally;
    return csv_to_map(text, "", map, error) && place_map(map, import_options{}, lv, tally, error);
}
