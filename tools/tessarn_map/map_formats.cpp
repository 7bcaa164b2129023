/*
 * Ties each file ending to the functions that read and write its format, and holds the writers
 * that export uses. A writer takes its own options from the command line and checks --layer or
 * --encoding before it writes anything. The Tiled writers differ only in how the text is laid out,
 * so each hands a function for that to write_tiled_map, which makes the tileset the text refers
 * to.
 */
#include "tools/tessarn_map/map_formats.h"

#include <cstdio>
#include <functional>

#include "io/printable_text.h"
#include "io/safe_write.h"
#include "tools/tessarn_map/csv.h"
#include "tools/tessarn_map/export_tileset.h"
#include "tools/tessarn_map/level_facts.h"
#include "tools/tessarn_map/tmj.h"
#include "tools/tessarn_map/tmx_read.h"
#include "tools/tessarn_map/tmx_write.h"
#include "tools/tessarn_map/whole_number.h"

// Kept by hand beside FORMATS: a new ending there needs its words here.
const char FORMAT_ENDINGS[] = ".csv, .tmj or .json (Tiled JSON) or .tmx (Tiled XML)";

static bool write_text(const std::string &path, const std::string &text, std::string &error)
{
    return safe_write(path, text.data(), text.size(), error);
}

// --layer N (from 1, bottom first) or NAME, else the first layer.
static bool layer_asked(const command_line &line, const level &lv, int &layer, std::string &error)
{
    layer = 0;
    const auto given = line.options.find("--layer");
    if (given == line.options.end())
        return true;
    int number = 0;
    // A number in range wins over a name. With three layers, "2" is the second one even if another
    // is named "2", while "7" is out of range and is looked up as a name.
    if (parse_number(given->second, 1, int(lv.layers.size()), number)) {
        layer = number - 1;
        return true;
    }
    // Of several layers with the same name the lowest is taken.
    for (size_t i = 0; i < lv.layers.size(); ++i)
        if (lv.layers[i].name == given->second) {
            layer = int(i);
            return true;
        }
    error = "--layer " + shown(given->second) + ": the level has " + std::to_string(lv.layers.size()) +
            " tile layers, numbered from 1, bottom first:" + layer_list(lv);
    return false;
}

static bool write_csv(const command_line &line, const level &lv, std::string &error)
{
    int layer = 0;
    // A refused --layer stops here, before the file is touched.
    return layer_asked(line, lv, layer, error) && write_text(line.files[1], layer_to_csv(lv, layer), error);
}

// Lays out the map's text for its tileset; false with the fault in error.
using tiled_text_fn = std::function<bool(const map_tileset &tileset, std::string &text, std::string &error)>;

// A Tiled map and its tileset; the map's own file is checked before anything is written.
static bool write_tiled_map(const command_line &line, const tiled_text_fn &text_of, const level &lv,
                            std::string &error)
{
    map_tileset tileset;
    std::string said, text;
    // The order matters, and the first false ends it: text_of needs the tileset that
    // export_tileset fills in, and the map is written last, once its text is complete.
    if (!safe_write_allowed(line.files[1], error) || !export_tileset(line, lv, tileset, said, error) ||
        !text_of(tileset, text, error) || !write_text(line.files[1], text, error))
        return false;
    // What export_tileset had to say is printed only once the map is written too.
    std::printf("%s\n", said.c_str());
    return true;
}

static bool write_tmj(const command_line &line, const level &lv, std::string &error)
{
    // This layout has no way to fail, so the error parameter goes unnamed and the result is true.
    const tiled_text_fn text_of = [&](const map_tileset &tileset, std::string &text, std::string &) {
        text = level_to_tmj(lv, tileset);
        return true;
    };
    return write_tiled_map(line, text_of, lv, error);
}

// --encoding csv|base64|zlib|gzip|zstd, csv when it is not given.
static bool encoding_asked(const command_line &line, layer_encoding &encoding, std::string &error)
{
    encoding = layer_encoding::csv;
    const auto given = line.options.find("--encoding");
    // Without the option the first test ends the condition, so given is not read at the end of the
    // map and csv stays.
    if (given == line.options.end() || encoding_named(given->second, encoding))
        return true;
    error = "--encoding is csv, base64, zlib, gzip or zstd";
    return false;
}

static bool write_tmx(const command_line &line, const level &lv, std::string &error)
{
    layer_encoding encoding;
    // encoding is captured by reference while it has no value yet. encoding_asked sets it before
    // write_tiled_map calls this function, so those two must keep their order below.
    const tiled_text_fn text_of = [&](const map_tileset &tileset, std::string &text, std::string &fault) {
        return level_to_tmx(lv, tileset, encoding, text, fault);
    };
    return encoding_asked(line, encoding, error) && write_tiled_map(line, text_of, lv, error);
}

// Every format, by the ending of its file's name.
static const map_format FORMATS[] = {
    {".csv", csv_to_map, write_csv, false, true},
    {".tmj", tmj_to_map, write_tmj, false, false},
    {".json", tmj_to_map, write_tmj, false, false},
    {".tmx", tmx_to_map, write_tmx, true, false},
};

const map_format *format_of(const std::string &path)
{
    const std::string ext = extension_of(path);
    for (const map_format &f : FORMATS)
        if (ext == f.extension)
            return &f;
    // A null result is the caller's to handle; any other points into the static table and is not
    // to be freed.
    return nullptr;
}
