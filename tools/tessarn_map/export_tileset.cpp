/*
 * Chooses the tileset an exported Tiled map refers to. The tile datafile is loaded first, since
 * both the record of the sheet it was cut from and the tile images come from that load. If the
 * recorded sheet passes its checks the map names it and no picture is drawn; otherwise the reason
 * is kept in why, a picture is written beside the map, and the reason ends up in the console line.
 */
#include "tools/tessarn_map/export_tileset.h"

#include <algorithm>
#include <filesystem>

#include "datafile/tileset_record.h"
#include "io/safe_write.h"
#include "tools/tessarn_map/atlas.h"
#include "tools/tessarn_map/level_facts.h"
#include "io/printable_text.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/tileset_source.h"

static std::string atlas_path_for(const std::string &map_path)
{
    // "maps/a.tmx" gives "maps/a.tiles.png"; a path without a dot is kept whole, as substr takes
    // npos for the rest of the string.
    const size_t dot = map_path.find_last_of('.');
    return map_path.substr(0, dot) + ".tiles.png";
}

// Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name.
static std::string base_name(const std::string &path) { return path.substr(path.find_last_of('/') + 1); }

// The sheet the datafile records, as the map names it.
static map_tileset sheet_tileset(const tileset_record &record, const std::string &source, const std::string &map)
{
    map_tileset tileset;
    const std::string from_map = path_from_folder_of(map, source);
    // For a .tsx only its path and the tile size are set here; an image has no file of its own to
    // describe its grid, so the map has to carry all of it.
    if (record.kind == tileset_kind::tsx) {
        tileset.tsx = from_map;
    } else {
        tileset.name = std::filesystem::path(source).stem().string();
        tileset.image = from_map;
        tileset.image_w = record.image_w, tileset.image_h = record.image_h;
        tileset.tile_count = record.columns * record.rows;
        tileset.columns = record.columns;
        tileset.margin = record.margin, tileset.spacing = record.spacing;
    }
    tileset.tile_w = record.tile_w, tileset.tile_h = record.tile_h;
    return tileset;
}

// The user's sheet, if a map may name it; else false with why not.
static bool named_sheet(const std::string &datafile, const tileset_record &record, int highest,
                        const std::string &map, map_tileset &tileset, std::string &said, std::string &why)
{
    const tileset_source source = find_tileset_source(datafile, record);
    const int cells = record.columns * record.rows;
    // why must come in empty: any text in it afterwards counts as a refusal. Tiles count from 0,
    // so a sheet of 10 x 5 cells holds tiles 0 to 49, and a map using tile 50 is refused.
    if (!source.unchanged)
        why = source.why_not;
    else if (highest >= cells)
        why = "the map uses tile " + std::to_string(highest) + ", past the " + std::to_string(cells) + " cells of " +
              source.path;
    if (!why.empty())
        return false;
    tileset = sheet_tileset(record, source.path, map);
    said = map + ": its tileset is " + (tileset.tsx.empty() ? "the image " + tileset.image : tileset.tsx) + ", which " +
           datafile + " was cut from, unchanged since; no picture written";
    return true;
}

// The sheet's columns where the picture's sides allow them, else a square picture.
static atlas_info plan_picture(int tiles, int sheet_columns, const std::string &image)
{
    std::string unused;
    if (sheet_columns > 0) {
        const atlas_info in_sheet_columns = plan_atlas(tiles, sheet_columns, image, atlas_rest::empty);
        // The reason is dropped, because a picture that does not fit is no error here: the
        // automatic columns take over.
        if (atlas_fits(tiles, in_sheet_columns, unused))
            return in_sheet_columns;
    }
    return plan_atlas(tiles, AUTO_COLUMNS, image, atlas_rest::empty);
}

// The picture of every tile the datafile holds and the map uses, with no cell after the last.
static bool drawn_picture(const std::string &map, int datafile_tiles, int highest, int sheet_columns,
                          map_tileset &tileset, std::string &said, const std::string &why, std::string &error)
{
    const std::string path = atlas_path_for(map);
    // Asked before drawing, so a path that may not be written costs no work.
    if (!safe_write_allowed(path, error))
        return false;
    // With 100 tiles in the datafile and tile 119 in the map, 120 cells are drawn, so each tile
    // number the map uses has a cell.
    const int tiles = std::max(datafile_tiles, highest + 1);
    const atlas_info atlas = plan_picture(tiles, sheet_columns, base_name(path));
    if (!write_atlas(atlas, path, error))
        return false;
    tileset = atlas_tileset(atlas);
    said = map + ": its tileset is the picture " + path + ", " + std::to_string(tiles) + " tiles in " +
           std::to_string(atlas.columns) + " columns, drawn from the tile datafile: " + why;
    return true;
}

bool export_tileset(const command_line &line, const level &lv, map_tileset &tileset, std::string &said,
                    std::string &error)
{
    std::string datafile;
    // Either failure gives -1 with the reason in error; a count of 0 is no failure.
    const int datafile_tiles = choose_tiles_file(line, datafile, error) ? load_tiles(datafile, error) : -1;
    if (datafile_tiles < 0)
        return false;
    const std::string &map = line.files[1];
    const int highest = highest_tile(lv);
    tileset_record record;
    std::string why;
    switch (read_tileset_record(loaded_tiles().first_properties, record, why)) {
    case record_found::none:
        why = datafile + " holds no record of a tileset it was cut from";
        break;
    case record_found::unreadable:
        why = datafile + ": the record of its tileset does not read: " + why;
        // Drops whatever was read before the failure, so that no half-read column count shapes the
        // picture.
        record = tileset_record{};
        break;
    case record_found::read:
        // On refusal why holds the reason, and record stays filled, so the picture still takes the
        // sheet's columns.
        if (named_sheet(datafile, record, highest, map, tileset, said, why))
            return true;
        break;
    }
    return drawn_picture(map, datafile_tiles, highest, record.columns, tileset, said, escaped(why), error);
}
