// tessarn-map tiles export: the tile datafile as one tileset image.
#include <cstdio>

#include "datafile/terrain_record.h"
#include "datafile/tileset_record.h"
#include "io/safe_write.h"
#include "tools/tessarn_map/atlas.h"
#include "tools/tessarn_map/tile_cut.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/tiles.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/tsx_write.h"
#include "tools/tessarn_map/whole_number.h"

const char TILES_EXPORT_HELP[] =
    "usage: tessarn-map tiles export IN.dat OUT.png|OUT.tsx [--columns N]\n"
    "Draws the tile datafile as one PNG tileset image: tile n in the n-th cell of\n"
    "40 x 40, left to right, then top to bottom, the image export writes beside a\n"
    "Tiled map. tiles import OUT.png gives back the same tiles.\n"
    "OUT.tsx writes a Tiled tileset of 40 x 40 tiles, its image OUT.png beside it,\n"
    "so Tiled paints with the editor's tiles; tiles import OUT.tsx reads it back.\n"
    "The tiles' probabilities and terrain sets that IN.dat keeps go into OUT.tsx\n"
    "as Tiled writes them, so Tiled's terrain brush paints with the same sets.\n"
    "  --columns N   cells across, 1 to 819 (a side of the picture is at most 32768\n"
    "                pixels, as tiles import reads it); by default the columns of the\n"
    "                sheet tiles import cut IN.dat from, else about the square root\n"
    "                of the number of tiles, and at least 8\n"
    "Objects the editor cannot draw, and the cells after the last object, show the\n"
    "editor's placeholder. OUT.png is replaced whole or not at all.\n";

// The tiles' probabilities and terrain sets the datafile keeps, for the
// .tsx; a record that does not read is told and left out.
static void kept_terrains(const std::string &in, std::vector<tile_probability> &probabilities,
                          std::vector<wang_set> &sets)
{
    // loaded_tiles() gives what load_tiles read last, so this may run only after load_tiles has
    // succeeded.
    const std::vector<datafile_property> &properties = loaded_tiles().first_properties;
    std::string problem;
    // Only a record that is there but does not read is told. A datafile without one passes
    // silently, and in neither case does the export fail.
    if (read_tile_probabilities(properties, probabilities, problem) == record_found::unreadable)
        std::printf("%s: left out the tiles' probabilities: %s\n", in.c_str(), problem.c_str());
    if (read_wang_sets(properties, sets, problem) == record_found::unreadable)
        std::printf("%s: left out the terrain sets: %s\n", in.c_str(), problem.c_str());
}

static bool parse_columns(const command_line &line, int &columns)
{
    // AUTO_COLUMNS tells run_tiles_export that the user gave no number. It then takes the recorded
    // columns, or leaves the choice to plan_atlas.
    columns = AUTO_COLUMNS;
    auto given = line.options.find("--columns");
    if (given == line.options.end())
        return true;
    return parse_number(given->second, 1, ATLAS_MAX_CELLS_A_SIDE, columns);
}

// Checks the arguments and both output names first, then loads the tiles, writes the picture and
// last the .tsx. Each step that fails ends the run with its own error.
int run_tiles_export(const std::vector<std::string> &args)
{
    const command_form form{"tiles export", TILES_EXPORT_HELP, {"--columns"}, 2,
                            "give the tile datafile and the picture to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    const std::string &in = line.files[0], &out = line.files[1];
    int columns;
    if (!parse_columns(line, columns))
        return usage_error(form.name, "--columns is a number from 1 to " + std::to_string(ATLAS_MAX_CELLS_A_SIDE),
                           form.help);
    const bool tsx = extension_of(out) == ".tsx";
    if (extension_of(out) != ".png" && !tsx)
        return usage_error(form.name, "the picture's name ends in .png, or .tsx for a Tiled tileset", form.help);
    // The 4 is the length of ".tsx", so "maps/a.tsx" puts its picture at "maps/a.png".
    const std::string picture = tsx ? out.substr(0, out.size() - 4) + ".png" : out;
    std::string error;
    // Both names are tested before anything is written. If the .tsx were tested only later, a
    // refusal would come after its picture had already been replaced.
    if (!safe_write_allowed(picture, error) || (tsx && !safe_write_allowed(out, error)))
        return fail("tiles export: " + error);
    // A negative count means that loading failed, with the reason in error.
    const int tiles = load_tiles(in, error);
    if (tiles < 0)
        return fail("tiles export: " + error);
    tileset_record record;
    std::string unread;
    // A --columns from the user wins over the sheet's record. A record that is missing or does not
    // read is no error here: columns stays AUTO_COLUMNS and the text in unread is dropped.
    if (columns == AUTO_COLUMNS && read_tileset_record(loaded_tiles().first_properties, record, unread) == record_found::read)
        columns = record.columns;
    // The atlas gets the picture's bare file name, which is enough for a .tsx in the same folder.
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    const atlas_info atlas = plan_atlas(tiles, columns, picture.substr(picture.find_last_of('/') + 1));
    // The picture goes first, so that no new .tsx is written for a picture that could not be.
    if (!atlas_fits(tiles, atlas, error) || !write_atlas(atlas, picture, error))
        return fail("tiles export: " + error);
    std::vector<tile_probability> probabilities;
    std::vector<wang_set> sets;
    if (tsx)
        kept_terrains(in, probabilities, sets);
    const std::string tileset = tsx ? atlas_to_tsx(atlas, probabilities, sets) : "";
    if (tsx && !safe_write(out, tileset.data(), tileset.size(), error))
        return fail("tiles export: " + error);
    // The number of rows is the atlas's cells divided by its columns.
    std::printf("%s: %d tiles in %d x %d cells of %d x %d\n", out.c_str(), tiles, atlas.columns,
                atlas.tile_count / atlas.columns, TILE_IMAGE_PX, TILE_IMAGE_PX);
    return EXIT_DONE;
}
