#include "tools/tessarn_map/csv.h"

#include <sstream>
#include <vector>

#include "tools/tessarn_map/input_text.h"

static const char UTF8_BOM[] = "\xef\xbb\xbf";  // spreadsheets put it before the first line

std::string cells_to_csv(const map_cells_t &cells)
{
    std::string text;
    for (int y = 0; y < MAP_SIZE; ++y) {
        for (int x = 0; x < MAP_SIZE; ++x) {
            text += std::to_string(cells[cell_index(x, y)]);
            text += x + 1 < MAP_SIZE ? "," : "\n";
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

static bool parse_tile(const std::string &field, uint16_t &tile)
{
    if (field.empty() || field.size() > 5 || field.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::stol(field);
    tile = uint16_t(value);
    return value <= TILE_MAX;
}

static bool parse_row(const std::string &line, int y, map_cells_t &cells, std::string &error)
{
    const std::vector<std::string> fields = split(line, ',');
    const std::string where = "line " + std::to_string(y + 1);
    if (fields.size() != size_t(MAP_SIZE)) {
        error = where + ": " + std::to_string(fields.size()) + " numbers; a map row has 100";
        return false;
    }
    for (int x = 0; x < MAP_SIZE; ++x) {
        const std::string field = trimmed(fields[x]);
        if (!parse_tile(field, cells[cell_index(x, y)])) {
            error = where + ", number " + std::to_string(x + 1) + ": \"" + shown(field) +
                    "\" is not a tile number from 0 to 65535";
            return false;
        }
    }
    return true;
}

bool csv_to_cells(const std::string &text, map_cells_t &cells, std::string &error)
{
    std::string body = text.compare(0, 3, UTF8_BOM) == 0 ? text.substr(3) : text;
    std::vector<std::string> lines = split(body, '\n');
    if (!lines.empty() && trimmed(lines.back()).empty())
        lines.pop_back();  // the newline that ends the last row
    cells.assign(MAP_CELLS, 0);
    for (size_t y = 0; y < lines.size(); ++y) {
        if (y >= size_t(MAP_SIZE)) {
            error = "line " + std::to_string(y + 1) + ": a map has only 100 rows";
            return false;
        }
        if (!parse_row(lines[y], int(y), cells, error))
            return false;
    }
    if (lines.size() != size_t(MAP_SIZE)) {
        error = std::to_string(lines.size()) + " rows; a map has 100";
        return false;
    }
    return true;
}
