#include "tools/tessarn_map/map_formats.h"

#include <algorithm>

#include "io/safe_write.h"
#include "tools/tessarn_map/atlas.h"
#include "tools/tessarn_map/csv.h"
#include "tools/tessarn_map/tile_source.h"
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

static std::string atlas_path_for(const std::string &map_path)
{
    const size_t dot = map_path.find_last_of('.');
    return map_path.substr(0, dot) + ".tiles.png";
}

static std::string base_name(const std::string &path) { return path.substr(path.find_last_of('/') + 1); }

// The tileset image beside a Tiled map, reaching at least the highest tile the map uses.
static bool write_tileset_image(const command_line &line, const map_cells_t &cells, atlas_info &atlas,
                                std::string &error)
{
    std::string tiles;
    const int datafile_tiles = choose_tiles_file(line, tiles, error) ? load_tiles(tiles, error) : -1;
    if (datafile_tiles < 0)
        return false;
    const std::string atlas_path = atlas_path_for(line.files[1]);
    const int highest = *std::max_element(cells.begin(), cells.end());
    atlas = plan_atlas(std::max(datafile_tiles, highest + 1), AUTO_COLUMNS, base_name(atlas_path));
    return write_atlas(atlas, atlas_path, error);
}

// Both files a Tiled map takes, checked before either is written.
static bool map_and_image_allowed(const command_line &line, std::string &error)
{
    return safe_write_allowed(line.files[1], error) && safe_write_allowed(atlas_path_for(line.files[1]), error);
}

static bool write_tmj(const command_line &line, const map_cells_t &cells, std::string &error)
{
    atlas_info atlas;
    return map_and_image_allowed(line, error) && write_tileset_image(line, cells, atlas, error) &&
           write_text(line.files[1], cells_to_tmj(cells, atlas), error);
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
    atlas_info atlas;
    layer_encoding encoding;
    std::string text;
    return encoding_asked(line, encoding, error) && map_and_image_allowed(line, error) &&
           write_tileset_image(line, cells, atlas, error) &&
           cells_to_tmx(cells, atlas, encoding, text, error) && write_text(line.files[1], text, error);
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
