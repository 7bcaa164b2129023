// tessarn-map against hostile files: imports that nest without end, hold
// numbers too large, fields of the wrong type, NULs and control characters,
// or are no regular files; tile datafiles of every damage the datafile
// check knows; a FIFO in the place of each output, found before any other
// output is written; and PNG chunks claiming more than the file holds, run
// with the memory capped. Every refusal must end at once with exit 1, a
// message that names the field, line or file, no raw control character on
// the terminal, and every existing file as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/editor_state.h"
#include "map/map_record.h"
#include "tests/hostile_datafiles.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/tool_harness.h"
#include "tests/level_access.h"

namespace {

// Runs tessarn-map in the current folder.
run_result run_tool(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {TESSARN_MAP_BINARY};
    // The binary's path goes first and the caller's words after it, so a test lists just what a
    // user would type after the program's name. No shell stands between, and file names need no
    // quoting.
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, "tool.log");
}

// Goes by the length of the string, not by a terminator, so text with a NUL inside reaches the
// file whole. The rows with NUL or control characters depend on that.
void write_text(const std::string &path, const std::string &text) { write_bytes(path, bytes(text.begin(), text.end())); }

// A control character other than the line ends would reach the terminal raw.
bool only_printable(const std::string &output)
{
    // The loop variable is unsigned on purpose: as a signed char, a byte from 0x80 up would be
    // negative, count as below 0x20 and fail UTF-8 output. Tab and carriage return do fail here;
    // of the codes below 0x20 just the newline passes.
    for (unsigned char c : output)
        if ((c < 0x20 && c != '\n') || c == 0x7f)
            return false;
    return true;
}

std::string repeated(const std::string &s, int n)
{
    // Plain appending in one string, with no recursion, so 100000 copies are no trouble for the
    // test itself. An n of 0 gives the empty string.
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string csv_row(const std::string &fourth = "0")
{
    std::string row;
    for (int x = 0; x < MAP_SIZE; ++x)
        row += (x ? "," : "") + (x == 3 ? fourth : std::string("0"));
    return row + "\n";
}

// 100 rows of zeros with the fourth number of the second row replaced.
std::string csv_with(const std::string &field) { return csv_row() + csv_row(field) + repeated(csv_row(), 98); }

// A Tiled map of 100 x 100 with the given extra fields and layers.
std::string tmj_with(const std::string &fields, const std::string &layers = "[]")
{
    // The comma after the extra fields is added just when there are some; with an empty argument
    // it would leave ", ," and the file would fail as bad JSON before the field under test is
    // looked at. The layers default to an empty array, for rows whose fault is in a field.
    return "{\"width\": 100, \"height\": 100, " + fields + (fields.empty() ? "" : ", ") + "\"layers\": " + layers + "}";
}

// One bad input: the file name, which is also the argument of the import, a function that puts the
// file there, and the texts the output must hold. The function is a plain pointer, so the lambdas
// below capture nothing and get the name passed in.
struct import_row {
    const char *name;
    const char *file;
    void (*lay_down)(const char *file);
    // Each must be found somewhere in the output, in no set order. They are parts of messages, so
    // a row can leave out what it does not want to pin, such as the column of a number.
    std::vector<std::string> says;
};
NAMED_ROW_PRINTER(import_row)

std::vector<import_row> import_rows()
{
    // The deep rows go far past the 64 levels the message names, so a reader that recursed without
    // a limit would run out of stack rather than print it. Numbers such as 1e400 lie beyond a
    // double's largest, about 1.8e308. The NUL row gives its string the length 3, since "1\0002"
    // is the character 1, a NUL and the character 2, and a constructor without a length would stop
    // at the NUL.
    return {
        {"nested a hundred thousand deep in a field", "deep.tmj",
         [](const char *f) { write_text(f, "{\"width\": " + repeated("[", 100000) + repeated("]", 100000) + "}"); },
         {"deep.tmj: width[0][0][0]", "nested more than 64 deep"}},
        {"nested a hundred thousand deep at the top", "deep.tmj",
         [](const char *f) { write_text(f, repeated("[", 100000) + repeated("]", 100000)); },
         {"deep.tmj: [0][0][0]", "nested more than 64 deep"}},
        {"objects nested a hundred thousand deep", "deep.json",
         [](const char *f) { write_text(f, repeated("{\"a\":", 100000) + "1" + repeated("}", 100000)); },
         {"deep.json: a.a.a", "nested more than 64 deep"}},
        {"a deep value in a message", "value.tmj",
         [](const char *f) {
             // Sixty arrays inside the outer object make 61 levels, under the limit of 64, so the
             // file parses and the refusal has to come from the check of the height. The message
             // describes the outermost array, which holds one value, instead of printing the nest.
             write_text(f, "{\"width\": 100, \"height\": " + repeated("[", 60) + repeated("]", 60) + "}");
         },
         {"\"height\" is an array of 1 values; import reads a map of up to 16384 cells a side"}},
        {"number too large", "big.tmj", [](const char *f) { write_text(f, "{\"width\": 1e400, \"height\": 100}"); },
         {"big.tmj: \"width\": number overflow parsing '1e400' at line 1, column"}},
        {"number too large deep down", "big.tmj",
         [](const char *f) { write_text(f, tmj_with("\"tilesets\": [{\"firstgid\": 1e999}]")); },
         {"tilesets[0].firstgid: number overflow parsing '1e999'"}},
        {"whole number beyond 64 bits", "big.tmj",
         [](const char *f) { write_text(f, "{\"width\": 123456789012345678901234567890, \"height\": 100}"); },
         {"\"width\" is 1.2345678901234568e+29; import reads a map of up to 16384"}},
        {"infinite as text", "type.tmj", [](const char *f) { write_text(f, tmj_with("\"infinite\": \"yes\"")); },
         {"\"infinite\" has the wrong type: \"yes\", not true or false"}},
        {"tileset as a number", "type.tmj", [](const char *f) { write_text(f, tmj_with("\"tilesets\": [7]")); },
         {"tilesets[0] has the wrong type: 7, not a tileset object"}},
        {"layers as text", "type.tmj",
         [](const char *f) { write_text(f, "{\"width\": 100, \"height\": 100, \"layers\": \"x\"}"); },
         {"\"layers\" has the wrong type: \"x\", not an array of layers"}},
        {"layer type as a number", "type.tmj", [](const char *f) { write_text(f, tmj_with("", "[{\"type\": 5}]")); },
         {"layers[0].type has the wrong type: 5, not text"}},
        {"layer name as an array", "type.tmj",
         [](const char *f) { write_text(f, tmj_with("", "[{\"type\": \"tilelayer\", \"name\": [1, 2]}]")); },
         {"layers[0].name has the wrong type: an array of 2 values, not text"}},
        {"encoding as a number", "type.tmj",
         [](const char *f) { write_text(f, tmj_with("", "[{\"type\": \"tilelayer\", \"encoding\": 3, \"data\": []}]")); },
         {"layers[0].encoding has the wrong type: 3, not text"}},
        {"control characters in a text field", "ctl.tmj",
         [](const char *f) {
             // The doubled backslashes put JSON escapes in the file, which itself stays plain
             // ASCII. The escape and bell characters arise when the JSON string is decoded, and
             // the message must then turn them back into \x1b and \x07.
             write_text(f, tmj_with("", "[{\"type\": \"tilelayer\", \"encoding\": \"\\u001b]0;x\\u0007\", \"data\": []}]"));
         },
         {"layers[0].encoding \"\\x1b]0;x\\x07\" is not csv or base64"}},
        {"NUL in a CSV field", "nul.csv", [](const char *f) { write_text(f, csv_with(std::string("1\0002", 3))); },
         {"line 2, number 4: \"1\\x002\" is not a tile number from 0 to 65535"}},
        {"control characters in a CSV field", "ctl.csv",
         [](const char *f) { write_text(f, csv_with("7\x1b[31m\x07")); },
         {"line 2, number 4: \"7\\x1b[31m\\x07\" is not a tile number"}},
        {"a CSV field too long to show", "long.csv", [](const char *f) { write_text(f, csv_with(repeated("9", 100000))); },
         {"line 2, number 4: \"9999999999999999999999999999999999999999...\" is not"}},
        {"a number with letters after it", "px.tmx",
         [](const char *f) { write_text(f, "<map width=\"100px\" height=\"100\"></map>"); },
         {"px.tmx: <map> width is \"100px\"; import reads a map of up to 16384 cells a side"}},
        {"FIFO as CSV", "fifo.csv", [](const char *f) { mkfifo(f, 0644); }, {"fifo.csv is a FIFO, not a regular file"}},
        {"FIFO as TMJ", "fifo.tmj", [](const char *f) { mkfifo(f, 0644); }, {"fifo.tmj is a FIFO, not a regular file"}},
        {"link to dev zero", "zero.tmj", [](const char *f) { symlink("/dev/zero", f); },
         {"zero.tmj is a device, not a regular file"}},
        {"folder", "folder.csv", [](const char *f) { mkdir(f, 0755); }, {"folder.csv is a folder, not a regular file"}},
    };
}

// Each row gets a folder of its own from temp_folder, so the relative names in the rows do not
// meet and out.map is absent at the start.
class hostile_import : public temp_folder, public ::testing::WithParamInterface<import_row> {};

}  // namespace

// For the FIFO rows a failure would show as a hang: nothing writes to the FIFO, so a plain open
// for reading would wait for good. The link to /dev/zero would give bytes without end.
TEST_P(hostile_import, EndsAtOnceNamingTheFaultAndWritesNothing)
{
    GetParam().lay_down(GetParam().file);
    const run_result r = run_tool({"import", GetParam().file, "out.map"});
    EXPECT_EQ(r.code, 1) << r.output;
    for (const std::string &s : GetParam().says)
        EXPECT_NE(r.output.find(s), std::string::npos) << "lacks \"" << s << "\"\n" << r.output;
    // The control character rows would fail here if the tool quoted a field as it stands. The
    // other rows pass through the same check, so their messages are held to it too.
    EXPECT_TRUE(only_printable(r.output)) << r.output;
    // Bounds the whole output, path and quoted value included. The nests of 100000 levels and the
    // field of 100000 nines would break it if a message carried the path or the field in full.
    EXPECT_LT(r.output.size(), 400u) << "input quoted at length";
    // A nonzero result from access() means there is no such name. Even an empty or partly written
    // out.map would fail the test.
    EXPECT_NE(access("out.map", F_OK), 0) << "wrote a map";
}

INSTANTIATE_TEST_SUITE_P(rows, hostile_import, ::testing::ValuesIn(import_rows()), row_name());

namespace {

// Plain text and no PNG, so a picture written over it cannot happen to be equal. The tests compare
// the bytes and never decode them; the file size limit tests put the same text under other output
// names.
const std::string OLD_PICTURE = "the last picture, which must survive";

// Lays down the two files the commands below take as given: m.map, a valid map with tile 1 in each
// cell, and o.png, the output of an earlier run. With a good map, a refusal has to come from the
// tiles file or the output.
void write_map_and_old_picture()
{
    const std::vector<uint16_t> cells(MAP_CELLS, 1);
    const map_record rec = encode_map_record(cells.data());
    write_bytes("m.map", bytes(rec.begin(), rec.end()));
    write_text("o.png", OLD_PICTURE);
}

std::vector<hostile::datafile_case> refused_datafiles()
{
    // Cases with an empty problem are left out. Their problem text could not be tested anyway, as
    // a search for the empty string succeeds in any output.
    std::vector<hostile::datafile_case> rows;
    for (const hostile::datafile_case &c : hostile::datafile_cases())
        if (!c.problem.empty())
            rows.push_back(c);
    return rows;
}

class hostile_tiles : public temp_folder, public ::testing::WithParamInterface<hostile::datafile_case> {};

}  // namespace

namespace hostile {
// gtest finds the printer of a type by argument-dependent lookup, so the one for datafile_case has
// to stand in the type's own namespace, not in the unnamed namespace of this test.
NAMED_ROW_PRINTER(datafile_case)
}

// Every datafile the check refuses, given as --tiles: the library's loader never sees it.
TEST_P(hostile_tiles, RenderSaysWhatIsWrongAndKeepsTheOldPicture)
{
    write_map_and_old_picture();
    write_bytes("bad.dat", GetParam().content);
    const run_result r = run_tool({"render", "m.map", "o.png", "--tiles", "bad.dat"});
    EXPECT_EQ(r.code, 1) << r.output;
    // The prefix pins the command and the file, the next check the damage. Together they tell a
    // refusal of bad.dat from one of m.map or of the command line.
    EXPECT_NE(r.output.find("tessarn-map: render: bad.dat: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(GetParam().problem), std::string::npos) << r.output;
    // The old picture is read back after the run: a tool that opened its output before checking
    // the tiles would have emptied it by now, even while exiting with 1.
    const bytes picture = read_bytes("o.png");
    EXPECT_EQ(std::string(picture.begin(), picture.end()), OLD_PICTURE);
}

INSTANTIATE_TEST_SUITE_P(rows, hostile_tiles, ::testing::ValuesIn(refused_datafiles()), row_name());

namespace {

// Differs from import_row in two ways: the row carries the whole command line, since both render
// and export are tried, and lay_down takes no name, since one row's file is not among its
// arguments.
struct tiles_file_row {
    const char *name;
    std::vector<std::string> args;
    void (*lay_down)();
    const char *says;
};
NAMED_ROW_PRINTER(tiles_file_row)

class hostile_tiles_file : public temp_folder, public ::testing::WithParamInterface<tiles_file_row> {};

}  // namespace

TEST_P(hostile_tiles_file, IsRefusedWithoutOpeningItForReading)
{
    // Comes before the row's own file, so the map is good in each row and the tiles file is the
    // one thing left to refuse.
    write_map_and_old_picture();
    GetParam().lay_down();
    const run_result r = run_tool(GetParam().args);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

// The second row passes no --tiles: the tool then takes tile.dat from the current folder, and that
// name gets the same check. The last row is a regular file of 8 bytes, so it passes the check of
// the file's kind and fails on its content.
INSTANTIATE_TEST_SUITE_P(
    rows, hostile_tiles_file,
    ::testing::Values(
        tiles_file_row{"FIFO given", {"render", "m.map", "o.png", "--tiles", "t.dat"}, [] { mkfifo("t.dat", 0644); },
                       "render: t.dat is a FIFO, not a regular file"},
        tiles_file_row{"FIFO in the current folder", {"render", "m.map", "o.png"}, [] { mkfifo("tile.dat", 0644); },
                       "render: tile.dat is a FIFO, not a regular file"},
        tiles_file_row{"folder", {"export", "m.map", "o.tmj", "--tiles", "t.dat"}, [] { mkdir("t.dat", 0755); },
                       "export: t.dat is a folder, not a regular file"},
        tiles_file_row{"no end marker", {"export", "m.map", "o.tmj", "--tiles", "h.dat"},
                       [] { write_text("h.dat", "slh.ALL."); },
                       "export: h.dat: the file is cut short before its object count"}),
    row_name());

namespace {

// Each output with a FIFO at its name.
struct fifo_output_row {
    const char *name;
    std::vector<std::string> args;
    const char *fifo;
    // Left empty by the rows whose command writes a single file. Where a command writes two, one
    // row puts the FIFO at the first name and another at the second, each expecting the other name
    // to stay absent.
    std::vector<std::string> not_written = {};  // the command's other outputs, refused with it
};
NAMED_ROW_PRINTER(fifo_output_row)

class fifo_output : public temp_folder, public ::testing::WithParamInterface<fifo_output_row> {};

}  // namespace

TEST_P(fifo_output, IsRefusedWithoutBlockingAndStaysAFifo)
{
    write_map_and_old_picture();
    // All inputs are laid down for each row, whichever its command reads, so the FIFO is the sole
    // obstacle. The CSV is MAP_SIZE rows of MAP_SIZE zeros.
    write_text("in.csv", repeated(csv_row(), MAP_SIZE));
    write_bytes("tiles.dat", hostile::good_tiles());
    // Asserted, because without the FIFO the command would simply succeed and the checks below
    // would report the wrong thing.
    ASSERT_EQ(mkfifo(GetParam().fifo, 0644), 0);
    const run_result r = run_tool(GetParam().args);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(std::string("cannot replace ") + GetParam().fifo + ": it is a FIFO, not a regular file"),
              std::string::npos)
        << r.output;
    struct stat info;
    // lstat() looks at the name itself and follows no link. A tool that wrote a temporary file and
    // renamed it over the FIFO would leave a regular file here and fail the next check.
    ASSERT_EQ(lstat(GetParam().fifo, &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    for (const std::string &other : GetParam().not_written)
        EXPECT_NE(access(other.c_str(), F_OK), 0) << "wrote " << other;
}

// A tmj or tmx export with tiles writes out.tiles.png besides the map, and a tsx export writes
// out.png besides the tsx. Having the FIFO at either name of a pair shows that both are checked
// before the first is written, whatever the order of writing.
INSTANTIATE_TEST_SUITE_P(
    rows, fifo_output,
    ::testing::Values(fifo_output_row{"map import", {"import", "in.csv", "out.map"}, "out.map"},
                      fifo_output_row{"csv export", {"export", "m.map", "out.csv"}, "out.csv"},
                      fifo_output_row{"tmj export", {"export", "m.map", "out.tmj", "--tiles", "tiles.dat"}, "out.tmj",
                                      {"out.tiles.png"}},
                      fifo_output_row{"tmx export", {"export", "m.map", "out.tmx", "--tiles", "tiles.dat"}, "out.tmx",
                                      {"out.tiles.png"}},
                      fifo_output_row{"tileset picture", {"export", "m.map", "out.tmj", "--tiles", "tiles.dat"},
                                      "out.tiles.png", {"out.tmj"}},
                      fifo_output_row{"tiles export tsx", {"tiles", "export", "tiles.dat", "out.tsx"}, "out.tsx",
                                      {"out.png"}},
                      fifo_output_row{"tiles export picture of a tsx", {"tiles", "export", "tiles.dat", "out.tsx"},
                                      "out.png", {"out.tsx"}},
                      fifo_output_row{"png render", {"render", "m.map", "out.png", "--tiles", "tiles.dat"}, "out.png"}),
    row_name());

namespace {

constexpr int FILE_LIMIT_BLOCKS = 1;  // ulimit -f: 512 bytes, less than any of the outputs below

// The tool under a file size limit, as `ulimit -f` sets it.
run_result run_tool_limited(const std::vector<std::string> &args)
{
    // In sh -c the word after the script becomes $0 and the rest "$@", so the binary and its
    // arguments reach the tool without being parsed as shell text. The && keeps the tool from
    // running without its limit, and exec puts it in the shell's place, so the exit code is the
    // tool's own.
    std::vector<std::string> argv = {"/bin/sh", "-c", "ulimit -f " + std::to_string(FILE_LIMIT_BLOCKS) + ' ' +
                                                          "&& exec \"$0\" \"$@\"",
                                     TESSARN_MAP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, "tool.log");
}

// The hidden temporary files of writes left in the current folder.
std::vector<std::string> hidden_files()
{
    std::vector<std::string> names;
    // directory_iterator leaves out "." and "..", which would otherwise count as hidden. Its order
    // is unspecified, which does no harm as the caller expects an empty list. tool.log has no
    // leading dot and is not counted.
    for (const fs::directory_entry &e : fs::directory_iterator("."))
        if (e.path().filename().string()[0] == '.')
            names.push_back(e.path().filename().string());
    return names;
}

struct limited_output_row {
    const char *name;
    std::vector<std::string> args;
    const char *output;  // the file the command fails to write, an older one in its place
};
NAMED_ROW_PRINTER(limited_output_row)

class limited_output : public temp_folder, public ::testing::WithParamInterface<limited_output_row> {};

}  // namespace

// The limit fails the write as any other error does: no signal ends the
// tool, and neither a temporary file nor a changed output is left.
TEST_P(limited_output, FailsAsFileTooLargeAndLeavesTheOldFile)
{
    write_map_and_old_picture();
    write_text("in.csv", repeated(csv_row(), MAP_SIZE));
    write_bytes("tiles.dat", hostile::good_tiles());
    // Written after the inputs, so that each output has an older file in its place, the map and
    // CSV outputs included. The test can then tell a file left alone from one cut short or
    // removed.
    write_text(GetParam().output, OLD_PICTURE);
    const run_result r = run_tool_limited(GetParam().args);
    EXPECT_EQ(r.code, 1) << r.output;
    // A write past the limit raises SIGXFSZ, which ends a process by default; when the signal is
    // ignored the write fails with EFBIG instead, and "File too large" is the text of that error.
    // Exit code 1 with this message therefore rules out a death by signal.
    EXPECT_NE(r.output.find(std::string("cannot write ") + GetParam().output + ": File too large"), std::string::npos)
        << r.output;
    EXPECT_EQ(read_bytes(GetParam().output), bytes(OLD_PICTURE.begin(), OLD_PICTURE.end()));
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
}

// The tmx row names out.tmx on its command line but expects the failure at out.tiles.png, the
// picture written along with it, so the message must name the file that failed and not the
// argument.
INSTANTIATE_TEST_SUITE_P(
    rows, limited_output,
    ::testing::Values(limited_output_row{"map import", {"import", "in.csv", "out.map"}, "out.map"},
                      limited_output_row{"csv export", {"export", "m.map", "out.csv"}, "out.csv"},
                      limited_output_row{"tileset picture of a tmx export",
                                         {"export", "m.map", "out.tmx", "--tiles", "tiles.dat"}, "out.tiles.png"},
                      limited_output_row{"png render", {"render", "m.map", "out.png", "--tiles", "tiles.dat"},
                                         "out.png"}),
    row_name());

namespace {

// 8 bytes of signature and 25 of IHDR: length 4, type 4, data 13, checksum 4.
constexpr size_t PNG_HEADER_END = 33;  // the signature and the IHDR chunk: where the next chunk begins
constexpr long TOOL_MEMORY_MIB = 64;   // address space the tool gets, tens of times what a 40 x 40 tileset needs

// The tool with its memory capped. AddressSanitizer's shadow takes terabytes
// of address space, so in its builds each allocation is capped instead.
run_result run_tool_capped(const std::vector<std::string> &args)
{
#if defined(__SANITIZE_ADDRESS__)
    // The ${...:+...} part keeps options already set and adds a colon just when there are some.
    // allocator_may_return_null makes an allocation over the cap return null, as it would under
    // ulimit -v, where AddressSanitizer would otherwise end the tool with a report.
    const std::string cap = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:"
                            "max_allocation_size_mb=" + std::to_string(TOOL_MEMORY_MIB) + "\" exec \"$0\" \"$@\"";
#else
    // ulimit -v counts in KiB, hence the factor: 64 MiB is 65536. This caps the address space as a
    // whole, not a single allocation.
    const std::string cap = "ulimit -v " + std::to_string(TOOL_MEMORY_MIB * 1024) + " && exec \"$0\" \"$@\"";
#endif
    std::vector<std::string> argv = {"/bin/sh", "-c", cap, TESSARN_MAP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, "tool.log");
}

// A good 40 x 40 tileset with chunk right after its header.
void write_tileset_with(const std::string &path, const std::string &chunk)
{
    // One tile's width and height, so the import that succeeds reports 1 tiles. The largest colour
    // value is 6 * 39 = 234, which still fits a byte.
    constexpr int SIDE = 40;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            rgba.insert(rgba.end(), {uint8_t(6 * x), uint8_t(6 * y), 90, 255});
    ASSERT_TRUE(write_png_rgba(path, SIDE, SIDE, rgba));
    bytes png = read_bytes(path);
    // The chunk comes ahead of the image data, so libpng meets it before any pixel. The bytes
    // after it are unchanged, and the picture stays good as long as the chunk itself is.
    png.insert(png.begin() + PNG_HEADER_END, chunk.begin(), chunk.end());
    write_bytes(path, png);
}

struct png_memory_row {
    const char *name;
    std::string chunk;  // put after the header
    int code;
    const char *says;
};
NAMED_ROW_PRINTER(png_memory_row)

const std::string TEXT_KEY("Comment\0", 8);

class png_memory : public temp_folder, public ::testing::WithParamInterface<png_memory_row> {};

}  // namespace

// What libpng takes for a chunk follows the bytes the file holds, not the length it claims.
TEST_P(png_memory, AChunkTakesNoMoreThanTheFileHolds)
{
    write_tileset_with("set.png", GetParam().chunk);
    const run_result r = run_tool_capped({"tiles", "import", "set.png", "out.dat"});
    EXPECT_EQ(r.code, GetParam().code) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
    // Both sides are truth values: out.dat has to exist when the row expects success and be absent
    // when it expects a refusal.
    EXPECT_EQ(access("out.dat", F_OK) == 0, GetParam().code == 0) << r.output;
}

// The first chunk claims 0x7ffffff0 bytes but carries 9, the key of 8 and one letter; allocating
// by the claim would break the cap of 64 MiB many times over. The second holds all of its 1 MiB
// and must be accepted, so refusing long text outright would not pass.
INSTANTIATE_TEST_SUITE_P(
    rows, png_memory,
    ::testing::Values(png_memory_row{"text claiming 2 GiB", png_chunk("tEXt", TEXT_KEY + "x", 0x7ffffff0), 1,
                                     "set.png is a damaged PNG: the file ends in the middle of a chunk"},
                      png_memory_row{"text of 1 MiB the file holds", png_chunk("tEXt", TEXT_KEY + std::string(1 << 20, 'x')),
                                     0, "out.dat: 1 tiles from set.png"}),
    row_name());
