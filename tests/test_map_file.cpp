/*
 * Exercises the map file format and the code that writes files, from single records up to saves
 * killed at random moments. Most tests lay down a file, call a reader or writer, then compare both
 * the result and the bytes left on disk. Tests on map_folder use relative names, because the
 * fixture makes a fresh folder the current one. Refused reads must leave the caller's cells alone,
 * and failed writes must leave the folder as it was. Tests that need a file size limit or a kill
 * fork a child, so the test process itself is not affected.
 */
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "map/editor_state.h"
#include "map/map_file.h"
#include "map/map_record.h"
#include "io/safe_write.h"
#include "tests/map_fixtures.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/level_access.h"

namespace {

// Each test runs in a fresh folder of its own, which is the current one.
using map_folder = temp_folder;

// Gives the names in no particular order, since readdir promises none, so callers compare against
// a one-name list or count matches. A folder that cannot be opened gives an empty list.
std::vector<std::string> folder_entries(const std::string &path)
{
    std::vector<std::string> names;
    DIR *dir = opendir(path.c_str());
    while (dirent *e = dir ? readdir(dir) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    if (dir)
        closedir(dir);
    return names;
}

// Eight magic bytes, the last of them zero, then the version as a little-endian float: e1 7a 14 3f
// reads as 0x3f147ae1, which is about 0.58.
const bytes EDITOR_HEAD = {'T', 'E', 'S', 'S', 'A', 'R', 'N', 0, 0xe1, 0x7a, 0x14, 0x3f};

}  // namespace

TEST_F(map_folder, saved_file_is_the_head_then_the_cells_little_endian)
{
    // Two marked cells pin both the cell order and the byte order. Index 1 lands at 12 + 2 * 1 =
    // 14 with its low byte 0x34 first, and the last index, 9999, at 12 + 2 * 9999 = 20010.
    std::vector<uint16_t> cells(MAP_CELLS, 0);
    cells[cell_index(0, 1)] = 0x1234;
    cells[cell_index(99, 99)] = 0xbeef;
    ASSERT_TRUE(write_map_file(MAP_FILE_NAME, cells.data()));

    bytes file = read_bytes(MAP_FILE_NAME);
    ASSERT_EQ(file.size(), size_t(MAP_RECORD_SIZE));
    EXPECT_EQ(bytes(file.begin(), file.begin() + MAP_RECORD_HEAD), EDITOR_HEAD);
    EXPECT_EQ(file[14], 0x34);
    EXPECT_EQ(file[15], 0x12);
    EXPECT_EQ(file[20010], 0xef);
    EXPECT_EQ(file[20011], 0xbe);
    // The map must be the only entry, so a temporary file left behind by a successful save fails
    // here.
    EXPECT_EQ(folder_entries("."), std::vector<std::string>{MAP_FILE_NAME});
}

// High byte 255 - column, low byte row: the whole layout checked byte for byte.
TEST(map_record, matches_the_golden_column_pattern_file)
{
    std::vector<uint16_t> cells(MAP_CELLS);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            cells[cell_index(x, y)] = uint16_t((255 - x) << 8 | y);
    std::string golden = TESSARN_GOLDEN_DIR "/columns.map";
    EXPECT_EQ(record_bytes(cells), read_bytes(golden));

    // The smallest value in the pattern is 156 << 8 = 0x9c00, so a cell the reader skipped would
    // still hold 7 and be noticed.
    std::vector<uint16_t> loaded(MAP_CELLS, 7);
    ASSERT_EQ(read_map_file(golden.c_str(), loaded.data()), map_read_result::ok);
    EXPECT_EQ(loaded, cells);
}

TEST_F(map_folder, round_trip_restores_every_cell)
{
    std::vector<uint16_t> cells = spread_cells();
    ASSERT_TRUE(write_map_file(MAP_FILE_NAME, cells.data()));
    std::vector<uint16_t> loaded(MAP_CELLS, 0);
    ASSERT_EQ(read_map_file(MAP_FILE_NAME, loaded.data()), map_read_result::ok);
    EXPECT_EQ(loaded, cells);
}

TEST_F(map_folder, saving_replaces_an_existing_file_or_link_whole)
{
    std::vector<uint16_t> cells = spread_cells();
    struct existing {
        const char *what;
        bool as_link;  // the map name is a link to other.map
    };
    for (existing e : {existing{"longer file", false}, existing{"link", true}}) {
        SCOPED_TRACE(e.what);
        // Longer than a record on purpose: 30000 bytes against 20012, so writing over the old file
        // without cutting it would leave 9988 bytes of 0xaa at the end.
        bytes old(30000, 0xaa);
        write_bytes(e.as_link ? "other.map" : MAP_FILE_NAME, old);
        if (e.as_link) {
            ASSERT_EQ(symlink("other.map", MAP_FILE_NAME), 0);
        }
        ASSERT_TRUE(write_map_file(MAP_FILE_NAME, cells.data()));
        EXPECT_EQ(read_bytes(MAP_FILE_NAME), record_bytes(cells));
        if (e.as_link) {
            // Written through: the link stays, and the file it names holds the new map.
            struct stat info;
            ASSERT_EQ(lstat(MAP_FILE_NAME, &info), 0);
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
            EXPECT_EQ(read_bytes("other.map"), record_bytes(cells));
        }
        // Both names must be free for the next row, since symlink fails when its new name already
        // exists. Unlinking the map name removes the link itself, so the file it points to needs
        // its own call.
        unlink(MAP_FILE_NAME);
        unlink("other.map");
    }
}

namespace {

// One version field and whether the reader takes it. The bytes are in file order, lowest byte of
// the float first.
struct version_case {
    const char *name;
    bytes version;
    bool accepted;
};
NAMED_ROW_PRINTER(version_case)

class map_version : public map_folder, public ::testing::WithParamInterface<version_case> {};

}  // namespace

TEST_P(map_version, field_decides_acceptance)
{
    const version_case &c = GetParam();
    // Fills the caller's cells before the read, so a refused file can be shown to have changed
    // none of them.
    const std::vector<uint16_t> old_map(MAP_CELLS, 3);
    bytes file = record_bytes(spread_cells());
    // The version follows the eight magic bytes, at offsets 8 to 11. The rest of the record stays
    // valid, so the version alone decides the result.
    std::copy(c.version.begin(), c.version.end(), file.begin() + 8);
    write_bytes(MAP_FILE_NAME, file);

    std::vector<uint16_t> cells = old_map;
    map_read_result r = read_map_file(MAP_FILE_NAME, cells.data());
    EXPECT_EQ(r, c.accepted ? map_read_result::ok : map_read_result::bad_version);
    EXPECT_EQ(cells, c.accepted ? spread_cells() : old_map);
}

// The rows sit on both sides of each edge. 0x3f0ccccd (0.55) is accepted and the float just below
// it refused; 0x3f0f5c28 is accepted and 0x3f0f5c29 (0.56) refused. At 0.58 even the next float
// up, 0x3f147ae2, is refused, so rounding the version before comparing it would break a row.
INSTANTIATE_TEST_SUITE_P(versions, map_version, ::testing::Values(
    version_case{"0.58, the editor's own", {0xe1, 0x7a, 0x14, 0x3f}, true},
    version_case{"0.55", {0xcd, 0xcc, 0x0c, 0x3f}, true},
    version_case{"last float below 0.56", {0x28, 0x5c, 0x0f, 0x3f}, true},
    version_case{"0.56", {0x29, 0x5c, 0x0f, 0x3f}, false},
    version_case{"0.54", {0x71, 0x3d, 0x0a, 0x3f}, false},
    version_case{"last float below 0.55", {0xcc, 0xcc, 0x0c, 0x3f}, false},
    version_case{"next float above 0.58", {0xe2, 0x7a, 0x14, 0x3f}, false},
    version_case{"0.58 big-endian", {0x3f, 0x14, 0x7a, 0xe1}, false},
    version_case{"minus 0.55", {0xcd, 0xcc, 0x0c, 0xbf}, false},
    version_case{"NaN", {0x00, 0x00, 0xc0, 0x7f}, false},
    version_case{"infinity", {0x00, 0x00, 0x80, 0x7f}, false},
    version_case{"zero", {0, 0, 0, 0}, false}),
    row_name());

namespace {

// One file made from a valid record by changing its magic and its length, with the result the
// reader must give.
struct file_case {
    const char *name;
    bytes magic;
    size_t size;  // the record is cut or padded with 0x5a to this size
    map_read_result result;
};
NAMED_ROW_PRINTER(file_case)

class map_length : public map_folder, public ::testing::WithParamInterface<file_case> {};

// Built from EDITOR_HEAD during static initialization, which runs in order of definition within
// one source file, so this must stay below it.
const bytes EDITOR_MAGIC(EDITOR_HEAD.begin(), EDITOR_HEAD.begin() + 8);

}  // namespace

TEST_P(map_length, magic_is_ignored_and_only_the_first_record_is_read)
{
    const file_case &c = GetParam();
    const std::vector<uint16_t> old_map(MAP_CELLS, 3);
    bytes file = record_bytes(spread_cells());
    std::copy(c.magic.begin(), c.magic.end(), file.begin());
    // Cuts or pads after the magic is copied in, since the copy needs at least eight bytes to
    // write to. Size 25000 appends 4988 bytes of 0x5a, which must not reach the cells.
    file.resize(c.size, 0x5a);
    write_bytes(MAP_FILE_NAME, file);

    std::vector<uint16_t> cells = old_map;
    EXPECT_EQ(read_map_file(MAP_FILE_NAME, cells.data()), c.result);
    EXPECT_EQ(cells, c.result == map_read_result::ok ? spread_cells() : old_map);
}

// 20012 is the 12-byte head plus 10000 cells of two bytes, and 20011 is the nearest length that
// must fail. An empty file exists, so it counts as too short and not as missing.
INSTANTIATE_TEST_SUITE_P(files, map_length, ::testing::Values(
    file_case{"other magic", {'N', 'O', 'T', 'A', 'M', 'A', 'P', '!'}, 20012, map_read_result::ok},
    file_case{"zero magic", bytes(8, 0), 20012, map_read_result::ok},
    file_case{"longer file", EDITOR_MAGIC, 25000, map_read_result::ok},
    file_case{"one byte short", EDITOR_MAGIC, 20011, map_read_result::too_short},
    file_case{"head only", EDITOR_MAGIC, 12, map_read_result::too_short},
    file_case{"empty", EDITOR_MAGIC, 0, map_read_result::too_short}),
    row_name());

namespace {

// The maker is a plain function pointer, so the lambdas in the rows cannot capture anything. They
// work on MAP_FILE_NAME in the current folder.
struct name_case {
    const char *name;
    void (*make)();
};
NAMED_ROW_PRINTER(name_case)

class map_name : public map_folder, public ::testing::WithParamInterface<name_case> {};

}  // namespace

TEST_P(map_name, that_is_not_a_readable_file_counts_as_missing)
{
    GetParam().make();
    std::vector<uint16_t> cells(MAP_CELLS, 3);
    EXPECT_EQ(read_map_file(MAP_FILE_NAME, cells.data()), map_read_result::missing);
    EXPECT_EQ(cells, std::vector<uint16_t>(MAP_CELLS, 3));
}

// Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a reader
// that opens it the plain way would hang the test. The dangling link exists as a name but leads to
// no file.
INSTANTIATE_TEST_SUITE_P(names, map_name, ::testing::Values(
    name_case{"no file", [] {}},
    name_case{"folder", [] { mkdir(MAP_FILE_NAME, 0755); }},
    name_case{"FIFO, which must not block", [] { mkfifo(MAP_FILE_NAME, 0644); }},
    name_case{"dangling link", [] { symlink("nowhere.map", MAP_FILE_NAME); }}),
    row_name());

// Root passes every permission check, so these failures are ones that
// hold for root too: a name that cannot be replaced, and a file size limit.
TEST_F(map_folder, failed_save_keeps_what_was_there_and_leaves_no_file)
{
    std::vector<uint16_t> cells = spread_cells();

    // A folder cannot be replaced by renaming a file over it, and the file inside shows that its
    // contents were not cleared to make room.
    ASSERT_EQ(mkdir(MAP_FILE_NAME, 0755), 0);
    write_bytes(std::string(MAP_FILE_NAME) + "/keep", {1, 2, 3});
    EXPECT_FALSE(write_map_file(MAP_FILE_NAME, cells.data()));
    EXPECT_EQ(read_bytes(std::string(MAP_FILE_NAME) + "/keep"), bytes({1, 2, 3}));
    EXPECT_EQ(folder_entries("."), std::vector<std::string>{MAP_FILE_NAME});
    // The folder is not empty and has to go before a regular file can take the same name below.
    std::system("rm -rf vexa00.map");

    EXPECT_FALSE(write_map_file("no_such_folder/vexa00.map", cells.data()));

    bytes old = record_bytes(std::vector<uint16_t>(MAP_CELLS, 9));
    write_bytes(MAP_FILE_NAME, old);
    pid_t child = fork();
    if (child == 0) {
        // The write stops part-way at the limit and then fails with EFBIG.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{5000, 5000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is turned round: 0 means the save failed as wanted. Leaving through _exit
        // keeps the forked copy from running the rest of the test program or flushing output
        // buffers inherited from the parent.
        _exit(write_map_file(MAP_FILE_NAME, cells.data()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the limited save did not fail";
    EXPECT_EQ(read_bytes(MAP_FILE_NAME), old);
    EXPECT_EQ(folder_entries("."), std::vector<std::string>{MAP_FILE_NAME});
}

namespace {

// Every file under the current folder with its bytes: what a failed write
// must leave exactly as it found it.
std::map<std::string, bytes> folder_snapshot()
{
    // Folders are entered with empty bytes, so an added or removed folder changes the map as well
    // as an added or removed file.
    std::map<std::string, bytes> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator("."))
        files[entry.path().string()] = entry.is_regular_file() ? read_bytes(entry.path().string()) : bytes{};
    return files;
}

// One way for a write to fail. The text in says is compared whole, so it fixes the path as the
// caller gave it and the system's wording of the error.
struct safe_write_failure {
    const char *name;
    void (*lay_down)();  // what stands in the folder before the write
    const char *path;
    rlim_t max_file_bytes;  // RLIM_INFINITY: no limit
    const char *says;
    bool in_pieces = false;  // through safe_stream, many pieces and a rewrite of the start
};

// Root passes every permission check, so these failures hold for root too.
const safe_write_failure SAFE_WRITE_FAILURES[] = {
    {"folder_at_the_target", [] { mkdir("out.dat", 0755), write_bytes("out.dat/keep", {1, 2}); }, "out.dat",
     RLIM_INFINITY, "cannot replace out.dat: Is a directory"},
    {"missing_folder", [] {}, "none/out.dat", RLIM_INFINITY,
     "cannot create a new file beside none/out.dat: No such file or directory"},
    {"file_size_limit_midway", [] { write_bytes("out.dat", bytes(100, 7)); }, "out.dat", 5000,
     "cannot write out.dat: File too large"},
    {"folder_at_the_target_in_pieces", [] { mkdir("out.dat", 0755); }, "out.dat", RLIM_INFINITY,
     "cannot replace out.dat: Is a directory", true},
    {"file_size_limit_midway_in_pieces", [] { write_bytes("out.dat", bytes(100, 7)); }, "out.dat", 5000,
     "cannot write out.dat: File too large", true},
};

// 20000 bytes in pieces of 700, then the first four rewritten, as a count
// known only at the end is.
bool write_in_pieces(const char *path, const bytes &data, std::string &error)
{
    safe_stream stream;
    if (!safe_stream_open(stream, path, error))
        return false;
    // 20000 bytes make 28 full pieces and a last one of 400. Neither this call nor the rewrite
    // hands back an error here, so a failure on the way has to come out of safe_stream_finish.
    for (size_t at = 0; at < data.size(); at += 700)
        safe_stream_write(stream, data.data() + at, std::min<size_t>(700, data.size() - at));
    safe_stream_rewrite(stream, 0, "ABCD", 4);
    return safe_stream_finish(stream, error);
}

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of the
// type. Failures then show the row's name instead of its raw bytes.
void PrintTo(const safe_write_failure &c, std::ostream *out) { *out << c.name; }

class safe_write_fails : public map_folder, public ::testing::WithParamInterface<safe_write_failure> {};

// The write runs in a child, where a file size limit cannot hurt the test;
// the child sends back the error it got, empty if the write succeeded.
std::string error_of_write_in_child(const char *path, rlim_t max_file_bytes, bool in_pieces)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{max_file_bytes, max_file_bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bytes data(20000, 0x5a);
        // Cleared on success, so that an empty message can only stand for a write that reported no
        // failure.
        if (in_pieces ? write_in_pieces(path, data, error) : safe_write(path, data.data(), data.size(), error))
            error.clear();
        _exit(write(pipe_ends[1], error.data(), error.size()) == ssize_t(error.size()) ? 0 : 1);
    }
    // The parent must close its own copy of the write end, or the read loop would never see the
    // end of the data after the child exits.
    close(pipe_ends[1]);
    std::string error;
    char chunk[256];
    for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
        error.append(chunk, size_t(n));
    close(pipe_ends[0]);
    // The exit status is not needed: a child that died early sends nothing, and an empty text
    // differs from each message in SAFE_WRITE_FAILURES.
    waitpid(child, nullptr, 0);
    return error;
}

}  // namespace

TEST_P(safe_write_fails, says_what_failed_and_leaves_the_folder_as_it_was)
{
    const safe_write_failure &c = GetParam();
    c.lay_down();
    // Taken after lay_down, so the comparison covers just what the write did, including any
    // temporary file it left.
    const std::map<std::string, bytes> before = folder_snapshot();
    EXPECT_EQ(error_of_write_in_child(c.path, c.max_file_bytes, c.in_pieces), c.says);
    EXPECT_EQ(folder_snapshot(), before);
}

// GoogleTest allows only letters, digits and underscores in test names, which is why the names in
// this table have no spaces.
INSTANTIATE_TEST_SUITE_P(each, safe_write_fails, ::testing::ValuesIn(SAFE_WRITE_FAILURES),
                         [](const auto &info) { return std::string(info.param.name); });

// The old file stays until the stream finishes, then the new one is there
// whole, its start rewritten, with no temp file beside it.
TEST_F(map_folder, a_stream_replaces_the_file_only_when_it_finishes)
{
    write_bytes("out.dat", bytes(100, 7));
    bytes data(20000, 0x5a);
    safe_stream stream;
    std::string error;
    ASSERT_TRUE(safe_stream_open(stream, "out.dat", error)) << error;
    safe_stream_write(stream, data.data(), 12000);
    // Rewriting between two writes checks that the stream goes back to its end. If the next 8000
    // bytes followed the rewrite at offset 4, the file would stay 12000 bytes long instead of
    // 20000.
    safe_stream_rewrite(stream, 0, "ABCD", 4);
    safe_stream_write(stream, data.data(), 8000);
    // The open stream has already taken 20000 bytes, yet the target still reads as the old 100.
    EXPECT_EQ(read_bytes("out.dat"), bytes(100, 7));
    ASSERT_TRUE(safe_stream_finish(stream, error)) << error;
    std::copy_n("ABCD", 4, data.begin());
    EXPECT_EQ(read_bytes("out.dat"), data);
    EXPECT_EQ(folder_entries("."), std::vector<std::string>{"out.dat"});
}

TEST_F(map_folder, an_abandoned_stream_leaves_the_folder_as_it_was)
{
    write_bytes("out.dat", bytes(100, 7));
    const std::map<std::string, bytes> before = folder_snapshot();
    safe_stream stream;
    std::string error;
    ASSERT_TRUE(safe_stream_open(stream, "out.dat", error)) << error;
    // The vector of 3145728 bytes is a temporary that dies at the end of this statement, so the
    // stream cannot hold on to the pointer.
    safe_stream_write(stream, bytes(3 << 20, 1).data(), 3 << 20);
    safe_stream_abandon(stream);
    EXPECT_EQ(folder_snapshot(), before);
}

namespace {

// One starting file for load_map_cells, with the notice it must give and whether the editor's map
// changes.
struct load_case {
    const char *name;
    bytes file;  // empty: no file at all
    const char *notice;
    bool replaced;
};
NAMED_ROW_PRINTER(load_case)

class map_load : public map_folder, public ::testing::WithParamInterface<load_case> {};

bytes version_056_record()
{
    bytes file = record_bytes(spread_cells());
    // Changes three bytes only; the fourth stays 0x3f, which makes 0x3f0f5c29, the first version
    // refused above the 0.55 range.
    file[8] = 0x29, file[9] = 0x5c, file[10] = 0x0f;
    return file;
}

}  // namespace

// Only an accepted file replaces the map; every outcome has its notice.
TEST_P(map_load, replaces_only_an_accepted_map_and_names_the_outcome)
{
    const load_case &c = GetParam();
    if (!c.file.empty())
        write_bytes(MAP_FILE_NAME, c.file);
    // A known map in the editor beforehand, so a refused load can be told from one that cleared or
    // half filled the cells.
    put_all(5);

    const map_file_outcome outcome = load_map_cells();

    EXPECT_STREQ(outcome.notice, c.notice);
    EXPECT_EQ(outcome.done, c.replaced);
    EXPECT_EQ(tiles(),
              c.replaced ? spread_cells() : std::vector<uint16_t>(MAP_CELLS, 5));
}

INSTANTIATE_TEST_SUITE_P(files, map_load, ::testing::Values(
    load_case{"accepted", record_bytes(spread_cells()), "MAP LOADED", true},
    load_case{"version 0.56", version_056_record(), "BAD MAP FILE", false},
    load_case{"short", bytes(100, 1), "BAD MAP FILE", false},
    load_case{"missing", {}, "NO MAP FILE", false}),
    row_name());

TEST_F(map_folder, save_writes_the_map_or_fails_keeping_the_old_file)
{
    std::vector<uint16_t> cells = spread_cells();
    put_tiles(cells);
    map_file_outcome outcome = save_map_cells();
    EXPECT_TRUE(outcome.done);
    EXPECT_STREQ(outcome.notice, "MAP SAVED");
    EXPECT_EQ(read_bytes(MAP_FILE_NAME), record_bytes(cells));

    // The saved file has to go first, because mkdir fails on a name in use. The folder with a file
    // in it then makes the second save fail, even for root.
    unlink(MAP_FILE_NAME);
    ASSERT_EQ(mkdir(MAP_FILE_NAME, 0755), 0);
    write_bytes(std::string(MAP_FILE_NAME) + "/keep", {1});
    outcome = save_map_cells();
    EXPECT_FALSE(outcome.done);
    EXPECT_STREQ(outcome.notice, "SAVE FAILED");
    EXPECT_EQ(read_bytes(std::string(MAP_FILE_NAME) + "/keep"), bytes({1}));
}

namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test. The
// map file itself has no leading dot and does not count.
bool is_temp_name(const std::string &name) { return name.rfind(".vexa00.map.", 0) == 0; }

}  // namespace

// A save killed at any moment leaves the last whole map or the new one,
// never a torn, short or empty file.
TEST_F(map_folder, killed_saves_always_leave_a_whole_saved_map)
{
    const int KILLS = 500;
    const int MAX_DELAY_US = 30000;
    ASSERT_TRUE(write_map_file(MAP_FILE_NAME, std::vector<uint16_t>(MAP_CELLS, 1).data()));
    uint16_t last = 1;
    // A fixed seed repeats the same delays on each run, though where a kill lands in a save still
    // depends on the machine.
    std::srand(1);
    for (int kill_no = 0; kill_no < KILLS; ++kill_no) {
        pid_t child = fork();
        if (child == 0) {
            // On success execl does not return. If it fails, the child exits with 127, and the
            // check for death by signal below reports it.
            execl(SAVE_LOOP_BINARY, SAVE_LOOP_BINARY, folder.c_str(), nullptr);
            _exit(127);
        }
        usleep(useconds_t(std::rand() % MAX_DELAY_US));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "save_loop ended by itself, status " << status;

        bytes file = read_bytes(MAP_FILE_NAME);
        ASSERT_EQ(file.size(), size_t(MAP_RECORD_SIZE)) << "after kill " << kill_no;
        std::vector<uint16_t> cells(MAP_CELLS);
        ASSERT_EQ(decode_map_record(file.data(), file.size(), cells.data()), map_read_result::ok);
        // A whole map holds one value in all its cells, so the first cell names the generation and
        // any other value among the rest means two saves were mixed.
        uint16_t generation = cells[0];
        ASSERT_EQ(cells, std::vector<uint16_t>(MAP_CELLS, generation)) << "after kill " << kill_no;
        // The difference is taken in 16 bits so that it survives wrapping: from 65535 to 2 gives 3
        // and passes, while from 10 back to 9 gives 65535 and fails. A difference of 0 passes too,
        // for a child killed before it finished a save.
        ASSERT_LT(uint16_t(generation - last), 0x8000) << "an older map came back";
        last = generation;
    }
    std::vector<std::string> names = folder_entries(".");
    long left_over = std::count_if(names.begin(), names.end(), is_temp_name);
    std::cout << "saves " << last - 1 << ", temporary files left " << left_over << "\n";
    // The checks in the loop would also pass if no save ever finished, so the generation must have
    // climbed past 250.
    EXPECT_GT(last, KILLS / 2) << "too few saves completed to show anything";
    // One is allowed because no later save runs to clear up after the last kill.
    EXPECT_LE(left_over, 1) << "each save removes what the saves killed before it left";
}
