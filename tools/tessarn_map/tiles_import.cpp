// tessarn-map tiles import: a tileset image, or a Tiled tileset naming one,
// cut into the editor's tile datafile.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "datafile/tileset_record.h"
#include "io/safe_write.h"
#include "tools/tessarn_map/datafile_write.h"
#include "tools/tessarn_map/tile_cut.h"
#include "tools/tessarn_map/tile_scale.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/tiles.h"
#include "tools/tessarn_map/tileset_source.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/tsx_read.h"
#include "tools/tessarn_map/whole_number.h"

const char TILES_IMPORT_HELP[] =
    "usage: tessarn-map tiles import IN.png|IN.tsx OUT.dat [--tile W[xH]] [--margin M] [--spacing S]\n"
    "                                [--filter nearest|area]\n"
    "Cuts a tileset image into tiles and writes the datafile the editor loads as\n"
    "tile.dat: tile n is the n-th cell, left to right, then top to bottom, as Tiled\n"
    "numbers them.\n"
    "  --tile W[xH]  the size of a cell in the image; default 40 x 40\n"
    "  --margin M    pixels before the first cell, at the left and the top; default 0\n"
    "  --spacing S   pixels between the cells; default 0\n"
    "  --filter F    how cells of another size become 40 x 40: nearest (each pixel the\n"
    "                cell's pixel under it, so pixel art enlarged by 2.5 stays sharp) or\n"
    "                area (the average of the cell's pixels under it)\n"
    "  IN.tsx        a Tiled tileset: the image, the cell size, margin, spacing and the\n"
    "                transparent colour come from it; only --filter may be given\n"
    "Without --filter, enlargements by a whole number take the nearest pixel and\n"
    "every other size the area average. Pixels left over at the right or bottom,\n"
    "past the last whole cell, are left out, as Tiled leaves them. Pixels of alpha below\n"
    "128, and those of a .tsx's transparent colour, become the mask colour (magenta,\n"
    "5-6-5 0xf81f), which the layers above a level's first leave transparent; the other\n"
    "pixels are composed over black, and colours become the editor's 5-6-5, an opaque\n"
    "pixel of the mask colour moved to 0xf83f (green a step up). Cells at the end\n"
    "that show exactly the editor's placeholder are left out: it is drawn for them\n"
    "anyway. At most 65536 tiles. OUT.dat also records the sheet: its columns and\n"
    "rows, where IN is from OUT.dat's folder, its grid and a hash of its files, so\n"
    "that the editor lays its palette out as the sheet and export names IN while it\n"
    "is unchanged. Of a .tsx it keeps each tile's probability and the terrain sets\n"
    "(corner, edge and mixed Wang sets: their terrains and each tile's Wang id),\n"
    "which the editor paints with; terrains in the forms of Tiled before 1.5 are\n"
    "left out, and said so. Bad input writes nothing; OUT.dat is replaced whole or\n"
    "not at all.\n";

constexpr size_t RECORDED_NAME_BYTES = 256;  // of a .tsx's name, at most: a datafile property stays short

// "--tile 20" or "--tile 32x16".
static bool parse_tile_size(const std::string &text, tile_grid &grid)
{
    // A single number sets both sides: "20" gives 20 x 20. Otherwise the text is split at its
    // first x, so "32x16" gives a width of 32 and a height of 16, and a further x would be part of
    // the height's text.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return parse_number(text, 1, SOURCE_TILE_MAX_SIDE, grid.tile_w) &&
               parse_number(text, 1, SOURCE_TILE_MAX_SIDE, grid.tile_h);
    return parse_number(text.substr(0, x), 1, SOURCE_TILE_MAX_SIDE, grid.tile_w) &&
           parse_number(text.substr(x + 1), 1, SOURCE_TILE_MAX_SIDE, grid.tile_h);
}

// The pointer leads into line.options, so it holds only as long as line does. Null means the
// option was not given, which is different from one given with an empty value.
static const std::string *option(const command_line &line, const char *name)
{
    auto given = line.options.find(name);
    return given == line.options.end() ? nullptr : &given->second;
}

struct filter_word {
    const char *word;
    tile_filter filter;
};
constexpr filter_word FILTER_WORDS[] = {{"nearest", tile_filter::nearest}, {"area", tile_filter::area_average}};

// Changes the grid only when --filter names a known word. Without the option it succeeds and
// leaves the grid as it was.
static bool filter_from_options(const command_line &line, tile_grid &grid, std::string &error)
{
    const std::string *given = option(line, "--filter");
    if (!given)
        return true;
    for (const filter_word &f : FILTER_WORDS)
        if (*given == f.word) {
            grid.filter = f.filter;
            // Marks the filter as the user's own choice, which the filter's value alone could not
            // show.
            grid.filter_chosen = true;
            return true;
        }
    error = "--filter is nearest or area";
    return false;
}

static bool grid_from_options(const command_line &line, tile_grid &grid, std::string &error)
{
    // The default goes in before the options are looked at, so --tile simply overwrites it. Margin
    // and spacing keep the values tile_grid starts with unless they are given.
    grid.tile_w = grid.tile_h = TILE_IMAGE_PX;
    // A bad height may leave the new width already in the grid. That is of no matter, as the
    // caller gives up on false and does not use the grid.
    if (const std::string *tile = option(line, "--tile"); tile && !parse_tile_size(*tile, grid)) {
        error = "--tile is W or WxH, each from 1 to " + std::to_string(SOURCE_TILE_MAX_SIDE) + " pixels";
        return false;
    }
    // Gaps may be 0, while a cell's side starts at 1.
    if (const std::string *m = option(line, "--margin"); m && !parse_number(*m, 0, MAX_GAP_PX, grid.margin)) {
        error = "--margin is a number of pixels from 0 to " + std::to_string(MAX_GAP_PX);
        return false;
    }
    if (const std::string *s = option(line, "--spacing"); s && !parse_number(*s, 0, MAX_GAP_PX, grid.spacing)) {
        error = "--spacing is a number of pixels from 0 to " + std::to_string(MAX_GAP_PX);
        return false;
    }
    return filter_from_options(line, grid, error);
}

// The placeholder's pixels, to compare each cut tile with.
static const std::vector<uint16_t> &placeholder_pixels()
{
    static std::vector<uint16_t> pixels;  // TILE_IMAGE_PX x TILE_IMAGE_PX of 5-6-5 once made, row by row
    // Filled on the first call and kept for the rest of the run, since is_placeholder asks for
    // these pixels once for each cell that is cut.
    if (pixels.empty()) {
        BITMAP *placeholder = placeholder_image();
        for (int y = 0; y < TILE_IMAGE_PX; ++y)
            for (int x = 0; x < TILE_IMAGE_PX; ++x)
                pixels.push_back(uint16_t(pixel_565(placeholder, x, y)));
    }
    return pixels;
}

// The placeholder as a tileset image shows it: its magenta opaque, as tiles
// export draws it, comes in moved to the stand-in colour.
static bool is_placeholder(const uint16_t *pixels)
{
    const std::vector<uint16_t> &placeholder = placeholder_pixels();
    for (size_t p = 0; p < placeholder.size(); ++p)
        if (pixels[p] != placeholder[p] && !(placeholder[p] == MASK_COLOUR && pixels[p] == MASK_STAND_IN))
            return false;
    return true;
}

// Needs a planned grid: the filter in use and the leftover pixels are read from it.
static void say_how_cut(const std::string &in, const std::string &image_path, const tile_grid &grid)
{
    if (grid.filter != tile_filter::none)
        std::printf("%s: cells of %d x %d scaled to %d x %d by %s\n", in.c_str(), grid.tile_w, grid.tile_h,
                    TILE_IMAGE_PX, TILE_IMAGE_PX, filter_name(grid.filter));
    const std::string right = std::to_string(grid.over_right) + " pixels at the right";
    const std::string bottom = std::to_string(grid.over_bottom) + " pixels at the bottom";
    // The joined text is a temporary, but it lives until the printf call is over, so its c_str()
    // may be passed here.
    if (grid.over_right > 0 || grid.over_bottom > 0)
        std::printf("%s: left out %s, past the last whole cell\n", image_path.c_str(),
                    grid.over_bottom == 0 ? right.c_str()
                    : grid.over_right == 0 ? bottom.c_str()
                                           : (right + " and " + bottom).c_str());
}

// Tiles go out as they are cut, but placeholder cells wait until a tile
// that is not one follows: those at the end are left out, since the
// editor draws the placeholder for them anyway.
struct tile_output {
    // Open only between safe_stream_open and the finish or abandon in cut_image.
    safe_stream file;
    int written = 0;  // tiles in the file so far, the next tile number it takes
    std::vector<datafile_property> record;  // the sheet's record, on object 0
};

static void add_tile(tile_output &out, int n, const uint16_t *pixels)
{
    // Only object 0 carries the sheet's record, the others an empty list. The record therefore has
    // to be complete before the first tile is cut.
    add_tile_object(out.file, n, pixels, n == 0 ? out.record : std::vector<datafile_property>{});
}

// Takes the cells in rising order. Say cell 0 is a tile, 1 and 2 are placeholders, 3 is a tile and
// 4 a placeholder. At cell 3 written is still 1, so the loop writes placeholders as objects 1 and
// 2, then the tile as object 3, and written becomes 4. Cell 4 returns at once and stays out of the
// file.
static void take_tile(tile_output &out, int n, const uint16_t *pixels)
{
    if (is_placeholder(pixels))
        return;
    // Writes the placeholders held back so far. Without them the tiles that follow would slip to
    // lower numbers, and object n would no longer be cell n.
    for (; out.written < n; ++out.written)
        add_tile(out, out.written, placeholder_pixels().data());
    add_tile(out, n, pixels);
    out.written = n + 1;
}

static bool cut_into_datafile(png_rows &image, const tile_grid &grid, tile_output &out, std::string &error)
{
    start_tile_datafile(out.file);
    const bool cut =
        cut_tiles(image, grid, [&](int n, const uint16_t *pixels) { take_tile(out, n, pixels); }, error);
    // The number of objects is known only now that the trailing placeholders have been dropped.
    // This runs after a failed cut as well; cut_image then abandons the stream.
    finish_tile_datafile(out.file, out.written);
    return cut;
}

// A name cut to RECORDED_NAME_BYTES, before a whole UTF-8 character.
static std::string recorded_name(const std::string &name)
{
    // A name that fits is kept whole, as end is then its size and the loop does not start.
    size_t end = std::min(name.size(), RECORDED_NAME_BYTES);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one would split
    // it. With a two-byte character at bytes 255 and 256, end starts at 256, sees the second byte
    // and steps back to 255, which leaves 255 bytes and drops the character whole.
    while (end < name.size() && end > 0 && (uint8_t(name[end]) & 0xc0) == 0x80)
        --end;
    return name.substr(0, end);
}

// The sheet as the datafile records it, once its grid is planned: the
// files are hashed before a pixel is cut, so that a change while they are
// read shows as a change.
static bool record_sheet(const std::string &in, const std::string &image_path, const std::string &out,
                         const png_rows &image, const tile_grid &grid, tileset_record &record, std::string &error)
{
    // Kept relative to the datafile's folder, so the record still holds when both are moved
    // together. A source of art/a.png and a datafile of maps/tile.dat give ../art/a.png, which
    // find_tileset_source later joins to the datafile's folder again.
    record.source = path_from_folder_of(out, in);
    record.name = recorded_name(record.name);
    // Columns and rows are those plan_tile_grid worked out, so the grid must be planned before
    // this is called.
    record.columns = grid.columns, record.rows = grid.rows;
    record.tile_w = grid.tile_w, record.tile_h = grid.tile_h;
    record.margin = grid.margin, record.spacing = grid.spacing;
    record.image_w = image.width, record.image_h = image.height;
    if (!hash_file(in, record.source_hash, error))
        return false;
    // For a .png the source and the image are one file, so a single hash serves for both. For a
    // .tsx the next line replaces it with the hash of the image that the tileset names.
    record.image_hash = record.source_hash;
    return record.kind == tileset_kind::png || hash_file(image_path, record.image_hash, error);
}

// Names cut as the tileset's own is, so that each line of the record stays short.
static void cut_terrain_names(tsx_terrains &terrains)
{
    for (wang_set &set : terrains.sets) {
        set.name = recorded_name(set.name);
        for (wang_colour &c : set.colours)
            c.name = recorded_name(c.name);
    }
}

// Object 0's properties: the sheet's record, then the tiles' probabilities and terrain sets.
static bool record_properties(const tileset_record &record, tsx_terrains &terrains, int cells,
                              std::vector<datafile_property> &properties, std::string &error)
{
    // Starts the list afresh with the sheet's record, to which the terrain records are then added.
    // The names are cut before those records are made from them.
    properties = tileset_record_properties(record);
    cut_terrain_names(terrains);
    // The terrains are checked against all cells of the sheet, including placeholder cells at the
    // end that the datafile will leave out.
    return terrains_fit_sheet(terrains, cells, error) &&
           terrain_record_properties(terrains.probabilities, terrains.sets, properties, error);
}

// The tiles of the image at image_path into out, written whole or not at all.
static bool cut_image(const std::string &in, const std::string &image_path, tile_grid &grid,
                      const std::string &out_path, tileset_record &record, tsx_terrains &terrains, int &kept,
                      std::string &error)
{
    png_rows image;
    // From here on ok carries the outcome: a step runs only while those before it succeeded, and
    // error keeps the first failure's reason.
    bool ok = open_png(image_path, image, error);
    // Fills in the grid's columns, rows and leftovers, which record_sheet and say_how_cut read.
    // The planner is given only sizes, so the image's path is put before its message here.
    if (ok && !plan_tile_grid(image.width, image.height, grid, error)) {
        error = image_path + ": " + error;
        ok = false;
    }
    tile_output out;
    // The order matters. The sheet is recorded from the planned grid, its properties go into
    // out.record for object 0, and the output is opened last, so that input refused by the earlier
    // steps does not get as far as the output file.
    ok = ok && record_sheet(in, image_path, out_path, image, grid, record, error) &&
         record_properties(record, terrains, grid.columns * grid.rows, out.record, error) &&
         safe_stream_open(out.file, out_path, error);
    // Once the stream is open, each way through this block ends it exactly once, by finish or by
    // abandon.
    if (ok) {
        say_how_cut(in, image_path, grid);
        ok = cut_into_datafile(image, grid, out, error);
        kept = out.written;
        // With no tile at all even object 0 would be missing, and with it the place for the
        // record. The import is therefore refused, though the cut itself succeeded.
        if (ok && kept == 0) {
            error = image_path + ": every cell shows the editor's placeholder, so there is no tile";
            ok = false;
        }
        if (ok)
            ok = safe_stream_finish(out.file, error);
        else
            safe_stream_abandon(out.file);
    }
    // Reached on every path, also when the image could not be opened or planned.
    close_png(image);
    return ok;
}

// Only 1 takes the singular: "1 tile", but "0 tiles" and "2 tiles".
static std::string count_of(size_t n, const char *one, const char *many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the datafile keeps of the tiles beyond their pictures, and what it leaves out.
static void say_terrains(const tsx_terrains &terrains)
{
    // Said even when no terrain was kept, so that the user learns why.
    for (const std::string &line : terrains.left_out)
        std::printf("left out %s\n", line.c_str());
    size_t colours = 0;
    for (const wang_set &set : terrains.sets)
        colours += set.colours.size();
    if (!terrains.sets.empty())
        std::printf("kept %s of %s\n", count_of(terrains.sets.size(), "terrain set", "terrain sets").c_str(),
                    count_of(colours, "terrain", "terrains").c_str());
    if (!terrains.probabilities.empty())
        std::printf("kept the probabilities of %s\n",
                    count_of(terrains.probabilities.size(), "tile", "tiles").c_str());
}

// The grid, record and terrains are copies, since cut_image plans the grid, fills the record and
// shortens the names in them. The messages below rely on those changes, and are printed only after
// the datafile has been written.
static int import_image(const std::string &in, const std::string &image_path, tile_grid grid,
                        const std::string &out, tileset_record record, tsx_terrains terrains = {})
{
    std::string error;
    int kept = 0;
    if (!cut_image(in, image_path, grid, out, record, terrains, kept, error))
        return fail("tiles import: " + error);
    // A sheet of 8 x 4 has 32 cells. If the last tile that is not a placeholder is cell 29, kept
    // is 30 and the last 2 cells are reported as left out. Placeholders before cell 29 count as
    // kept, as they are written.
    const int cells = grid.columns * grid.rows;
    std::printf("%s: %d tiles from %s (%d x %d cells)\n", out.c_str(), kept, in.c_str(), grid.columns, grid.rows);
    if (kept < cells)
        std::printf("left out the last %d cells: they show the editor's placeholder\n", cells - kept);
    say_terrains(terrains);
    return EXIT_DONE;
}

// A .png takes its grid from the options, a .tsx from the tileset itself. Both ways meet in
// import_image with a grid that is not yet planned.
int run_tiles_import(const std::vector<std::string> &args)
{
    const command_form form{"tiles import", TILES_IMPORT_HELP, {"--tile", "--margin", "--spacing", "--filter"}, 2,
                            "give the tileset image (or .tsx) and the datafile to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    const std::string &in = line.files[0], &out = line.files[1];
    const std::string in_ext = extension_of(in);
    if (in_ext != ".png" && in_ext != ".tsx")
        return usage_error(form.name, "the tileset's name ends in .png or .tsx", form.help);
    if (extension_of(out) != ".dat")
        return usage_error(form.name, "the datafile's name ends in .dat", form.help);
    std::string error;
    tileset_record record;
    if (in_ext == ".png") {
        tile_grid grid;
        if (!grid_from_options(line, grid, error))
            return usage_error(form.name, error, form.help);
        // The image is its own source, so the same path is passed for both.
        return import_image(in, in, grid, out, record);
    }
    // Only --filter may come with a .tsx, so the options may number one if it is there and none if
    // not. --filter with --margin makes 2 against 1, and --margin alone 1 against 0; both are
    // refused.
    if (line.options.size() > (option(line, "--filter") ? 1u : 0u))
        return usage_error(form.name, "a .tsx gives the tile size, margin and spacing itself", form.help);
    // Holds nothing but the user's filter until the tileset has been read. A wrong word is thus
    // refused before the .tsx is opened.
    tile_grid chosen;
    if (!filter_from_options(line, chosen, error))
        return usage_error(form.name, error, form.help);
    tsx_tileset tileset;
    if (!read_tsx(in, tileset, error))
        return fail("tiles import: " + error);
    // Both fields go over together: the filter and whether the user chose it. The cell size,
    // margin and spacing stay as the .tsx gave them.
    tileset.grid.filter = chosen.filter;
    tileset.grid.filter_chosen = chosen.filter_chosen;
    record.kind = tileset_kind::tsx;
    record.name = tileset.name;
    // A .tsx names its image from its own folder, not from the one the tool runs in, so beside
    // joins the two.
    return import_image(in, beside(in, tileset.image), tileset.grid, out, record, tileset.terrains);
}
