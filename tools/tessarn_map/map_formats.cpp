#include "tools/tessarn_map/map_formats.h"

#include <cstdio>
#include <functional>

#include "io/safe_write.h"
#include "tools/tessarn_map/csv.h"
#include "tools/tessarn_map/export_tileset.h"
#include "tools/tessarn_map/tmj.h"
#include "tools/tessarn_map/tmx_read.h"
#include "tools/tessarn_map/tmx_write.h"

const char FORMAT_ENDINGS[] = ".csv, .tmj or .json (Tiled JSON) or .tmx (Tiled XML)";

static bool write_text(const std::string &path, const std::string &text, std::string &error)
{
    return safe_write(path, text.data(), text.size(), error);
}

static bool write_csv(const command_line &line, const map_cells_t &cells, std::string &error)
{
    return write_text(line.files[1], cells_to_csv(cells), error);
}

// Lays out the map's text for its tileset; false with the fault in error.
using tiled_text_fn = std::function<bool(const map_tileset &tileset, std::string &text, std::string &error)>;

// A Tiled map and its tileset; the map's own file is checked before anything is written.
static bool write_tiled_map(const command_line &line, const tiled_text_fn &text_of, const map_cells_t &cells,
                            std::string &error)
{
    map_tileset tileset;
    std::string said, text;
    if (!safe_write_allowed(line.files[1], error) || !export_tileset(line, cells, tileset, said, error) ||
        !text_of(tileset, text, error) || !write_text(line.files[1], text, error))
        return false;
    std::printf("%s\n", said.c_str());
    return true;
}

static bool write_tmj(const command_line &line, const map_cells_t &cells, std::string &error)
{
    const tiled_text_fn text_of = [&](const map_tileset &tileset, std::string &text, std::string &) {
        text = cells_to_tmj(cells, tileset);
        return true;
    };
    return write_tiled_map(line, text_of, cells, error);
}

// --encoding csv|base64|zlib|gzip|zstd, csv when it is not given.
static bool encoding_asked(const command_line &line, layer_encoding &encoding, std::string &error)
{
    encoding = layer_encoding::csv;
    const auto given = line.options.find("--encoding");
    if (given == line.options.end() || encoding_named(given->second, encoding))
        return true;
    error = "--encoding is csv, base64, zlib, gzip or zstd";
    return false;
}

static bool write_tmx(const command_line &line, const map_cells_t &cells, std::string &error)
{
    layer_encoding encoding;
    const tiled_text_fn text_of = [&](const map_tileset &tileset, std::string &text, std::string &fault) {
        return cells_to_tmx(cells, tileset, encoding, text, fault);
    };
    return encoding_asked(line, encoding, error) && write_tiled_map(line, text_of, cells, error);
}

// Every format, by the ending of its file's name.
static const map_format FORMATS[] = {
    {".csv", csv_to_map, write_csv, false},
    {".tmj", tmj_to_map, write_tmj, false},
    {".json", tmj_to_map, write_tmj, false},
    {".tmx", tmx_to_map, write_tmx, true},
};

const map_format *format_of(const std::string &path)
{
    const std::string ext = extension_of(path);
    for (const map_format &f : FORMATS)
        if (ext == f.extension)
            return &f;
    return nullptr;
}
