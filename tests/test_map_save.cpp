// The map's save against what a user's folder can hold: a folder sync
// that fails before or after the rename, the old file's mode and owner,
// links written through, a FIFO in the map's place, a full file system,
// and the temporary files that saves killed midway leave behind.
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "map/editor_state.h"
#include "map/map_file.h"
#include "map/map_record.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/level_access.h"

// How many folder syncs pass before one fails: 1 fails the first (before
// the rename), 2 the second (after it); 0 fails none.
static int failing_folder_sync = 0;

// Stands in for the C library's fsync in this test program so that a
// folder sync can be made to fail; every other sync goes through.
extern "C" int fsync(int fd)
{
    struct stat info;
    // The folder test comes before the decrement, so syncs of plain files leave the count alone.
    // With 2 set, the first folder sync lowers it to 1 and goes through, and the second brings it
    // to 0 and fails. At 0 the first condition stops the test, so one setting makes one sync fail.
    if (failing_folder_sync > 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && --failing_folder_sync == 0) {
        errno = EIO;
        return -1;
    }
    // The raw system call is used because calling fsync here would come back into this function
    // without end.
    return int(syscall(SYS_fsync, fd));
}

namespace {

using save_folder = temp_folder;

// The expected file comes from the map's own encoder, so these tests check which map is on disk
// and whether it is whole, not the layout of the record.
bytes record_of(uint16_t tile)
{
    const std::vector<uint16_t> cells(MAP_CELLS, tile);
    const map_record rec = encode_map_record(cells.data());
    return bytes(rec.begin(), rec.end());
}

// Saves a map of one tile the way the editor's save button does.
map_file_outcome save_tile(uint16_t tile)
{
    // The save takes no argument, so the tile has to be put into the editor's cells before it is
    // called.
    put_all(tile);
    return save_map_cells();
}

// Hidden names are listed too, which is how a leftover temporary file shows up in a comparison. A
// directory iterator gives no fixed order, hence the sort.
std::vector<std::string> entries(const std::string &folder = ".")
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. A path that
// cannot be looked up gives 0, which equals none of the modes tested here.
mode_t mode_of(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace

TEST_F(save_folder, folder_sync_failing_before_the_rename_keeps_the_old_map)
{
    write_bytes(MAP_FILE_NAME, record_of(1));
    // Set after the old map is laid down and cleared before the checks, so only the save can meet
    // the failure and an unused one cannot reach a later test.
    failing_folder_sync = 1;
    const map_file_outcome outcome = save_tile(2);
    failing_folder_sync = 0;
    EXPECT_STREQ(outcome.notice, "SAVE FAILED");
    EXPECT_EQ(read_bytes(MAP_FILE_NAME), record_of(1)) << "the new map was renamed in before the folder's sync";
    // One entry means that neither a temporary file nor a backup is left.
    EXPECT_EQ(entries(), std::vector<std::string>{MAP_FILE_NAME});
}

TEST_F(save_folder, folder_sync_failing_after_the_rename_has_saved)
{
    write_bytes(MAP_FILE_NAME, record_of(1));
    // The first folder sync passes, so the rename takes place. The failure then comes when the new
    // map is already under its name, and the save has to report success.
    failing_folder_sync = 2;
    const map_file_outcome outcome = save_tile(2);
    failing_folder_sync = 0;
    EXPECT_STREQ(outcome.notice, "MAP SAVED");
    EXPECT_EQ(read_bytes(MAP_FILE_NAME), record_of(2));
    // The replaced map stays as the save's backup.
    EXPECT_EQ(entries(), (std::vector<std::string>{MAP_FILE_NAME, std::string(MAP_FILE_NAME) + ".~1~"}));
    EXPECT_EQ(read_bytes(std::string(MAP_FILE_NAME) + ".~1~"), record_of(1));
}

// The folder fixture is already a gtest fixture, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class save_keeps_mode : public save_folder, public ::testing::WithParamInterface<mode_t> {};

TEST_P(save_keeps_mode, of_the_old_file)
{
    write_bytes(MAP_FILE_NAME, record_of(1));
    // The mode is set by chmod, because a mode given at creation would be cut by the umask. With
    // 0444 the old map is read-only, and the save must still replace it.
    ASSERT_EQ(chmod(MAP_FILE_NAME, GetParam()), 0);
    EXPECT_STREQ(save_tile(2).notice, "MAP SAVED");
    EXPECT_EQ(read_bytes(MAP_FILE_NAME), record_of(2));
    EXPECT_EQ(mode_of(MAP_FILE_NAME), GetParam());
}

INSTANTIATE_TEST_SUITE_P(modes, save_keeps_mode, ::testing::Values(0600, 0640, 0444, 0664),
                         [](const ::testing::TestParamInfo<mode_t> &info) {
                             // Each octal digit is written by itself, since to_string would give
                             // decimal: 0640 would read 416. Here 0640 >> 6 is 6, 0640 >> 3 & 7 is
                             // 4 and 0640 & 7 is 0, giving mode_0640.
                             return "mode_0" + std::to_string(info.param >> 6) + std::to_string(info.param >> 3 & 7) +
                                    std::to_string(info.param & 7);
                         });

TEST_F(save_folder, save_keeps_the_old_files_owner_where_allowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give the new file another owner";
    write_bytes(MAP_FILE_NAME, record_of(1));
    // The ids need no account behind them. They differ from each other, so an owner and group
    // given in the wrong order would show.
    ASSERT_EQ(chown(MAP_FILE_NAME, 4321, 4322), 0);
    EXPECT_STREQ(save_tile(2).notice, "MAP SAVED");
    struct stat info;
    ASSERT_EQ(stat(MAP_FILE_NAME, &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
}

namespace {

// vexa00.map as a link: the links stay, and the file at their end, in its
// own folder, takes the new map.
struct link_case {
    const char *name;
    // A plain function pointer, so the lambdas in the table can capture nothing; the folder's path
    // is passed in for the case that needs an absolute target.
    void (*lay_down)(const std::string &folder);
    const char *written;  // the file that must hold the new map
};
NAMED_ROW_PRINTER(link_case)

class save_through_link : public save_folder, public ::testing::WithParamInterface<link_case> {};

// readlink adds no terminating zero, so the string is built from the returned length. A path that
// is no link gives an empty string, as any failure does.
std::string link_of(const std::string &path)
{
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    return n < 0 ? "" : std::string(target, size_t(n));
}

// Temporary files are told by their leading dot. A backup starts with the map's own name and so
// does not count.
bool no_temp_files(const std::string &folder)
{
    for (const std::string &name : entries(folder))
        if (name[0] == '.')
            return false;
    return true;
}

}  // namespace

TEST_P(save_through_link, replaces_the_linked_file_and_keeps_the_link)
{
    GetParam().lay_down(folder);
    const std::string link_before = link_of(MAP_FILE_NAME);
    // Without a link to start from, the comparison after the save could hold between two empty
    // strings.
    ASSERT_FALSE(link_before.empty());
    EXPECT_STREQ(save_tile(7).notice, "MAP SAVED");
    EXPECT_EQ(link_of(MAP_FILE_NAME), link_before);
    EXPECT_EQ(read_bytes(GetParam().written), record_of(7));
    // A temporary file could be left beside the link or beside its target, so both folders are
    // searched. Each case has to create "real", because listing a missing folder throws.
    EXPECT_TRUE(no_temp_files(".") && no_temp_files("real"));
}

INSTANTIATE_TEST_SUITE_P(
    links, save_through_link,
    ::testing::Values(
        link_case{"to a file in another folder",
                  [](const std::string &) {
                      mkdir("real", 0755);
                      write_bytes("real/levels.map", record_of(1));
                      symlink("real/levels.map", MAP_FILE_NAME);
                  },
                  "real/levels.map"},
        link_case{"dangling",
                  [](const std::string &) {
                      mkdir("real", 0755);
                      // Nothing exists at real/new.map, so the save has to create the file there
                      // and not replace the link.
                      symlink("real/new.map", MAP_FILE_NAME);
                  },
                  "real/new.map"},
        link_case{"absolute",
                  [](const std::string &f) {
                      mkdir("real", 0755);
                      write_bytes("real/abs.map", record_of(1));
                      symlink((f + "/real/abs.map").c_str(), MAP_FILE_NAME);
                  },
                  "real/abs.map"},
        link_case{"chain of two, relative to each link's folder",
                  [](const std::string &) {
                      mkdir("real", 0755);
                      write_bytes("real/end.map", record_of(1));
                      // The target is resolved from the link's own folder, so "end.map" means
                      // real/end.map. Resolved from the test's folder it would name a different
                      // file.
                      symlink("end.map", "real/middle.map");
                      symlink("real/middle.map", MAP_FILE_NAME);
                  },
                  "real/end.map"}),
    row_name());

TEST_F(save_folder, links_in_a_loop_fail_and_create_nothing)
{
    ASSERT_EQ(symlink("other.map", MAP_FILE_NAME), 0);
    ASSERT_EQ(symlink(MAP_FILE_NAME, "other.map"), 0);
    std::string error;
    // The temporary vector lives until the whole expression ends, so its pointer stays valid
    // throughout the call.
    EXPECT_FALSE(write_map_file(MAP_FILE_NAME, std::vector<uint16_t>(MAP_CELLS, 1).data(), error));
    EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
    EXPECT_EQ(entries(), (std::vector<std::string>{"other.map", MAP_FILE_NAME}));
}

TEST_F(save_folder, fifo_in_the_maps_place_is_refused_without_opening_it)
{
    // Opening a FIFO for writing normally blocks until a reader appears, and none does here, so a
    // save that opened it could hang the test.
    ASSERT_EQ(mkfifo(MAP_FILE_NAME, 0644), 0);
    std::string error;
    EXPECT_FALSE(write_map_file(MAP_FILE_NAME, std::vector<uint16_t>(MAP_CELLS, 1).data(), error));
    EXPECT_EQ(error, "cannot replace vexa00.map: it is a FIFO, not a regular file");
    struct stat info;
    ASSERT_EQ(lstat(MAP_FILE_NAME, &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entries(), std::vector<std::string>{MAP_FILE_NAME});
}

namespace {

// Once the child has been waited for, its number belongs to no process until the system gives it
// out again. The child leaves by _exit so that it runs none of the test program's exit handlers.
pid_t dead_pid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// The form is the map's name behind a dot, then the saving process and a number:
// .vexa00.map.1234.17 for process 1234 and number 17.
std::string temp_name(pid_t pid, int n) { return ".vexa00.map." + std::to_string(pid) + "." + std::to_string(n); }

}  // namespace

TEST_F(save_folder, next_save_removes_temp_files_of_dead_saves_only)
{
    const pid_t dead = dead_pid();
    const pid_t running = fork();
    // This child sleeps until it is killed, so its process number stays in use during the save.
    if (running == 0) {
        pause();
        _exit(0);
    }
    const std::vector<std::string> stale = {temp_name(dead, 0), temp_name(dead, 17)};
    // Each name misses the pattern of a stale file in one way: a live process, a process part that
    // is no number, no last number, another map's name, and no likeness at all.
    const std::vector<std::string> kept = {temp_name(running, 3), ".vexa00.map.x.1", ".vexa00.map." +
                                           std::to_string(dead), ".other.map." + std::to_string(dead) + ".0",
                                           "notes.txt"};
    for (const std::string &name : stale)
        write_bytes(name, bytes(100, 1));
    for (const std::string &name : kept)
        write_bytes(name, bytes(100, 2));

    EXPECT_STREQ(save_tile(3).notice, "MAP SAVED");
    // The kill must come after the save; a process already dead and reaped would make its file
    // look stale.
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);

    std::vector<std::string> want = kept;
    // The folder held no map before the save, so the new map is expected without a backup beside
    // it.
    want.push_back(MAP_FILE_NAME);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(), want);
}

// A full small file system, where the test can mount one (root in a mount
// namespace of its own): the save fails and the old map stays whole.
TEST_F(save_folder, full_file_system_keeps_the_old_map)
{
    // Kept apart from the results 0 to 4, so the parent can tell a skipped test from a failed one.
    constexpr int CANNOT_MOUNT = 77;
    ASSERT_EQ(mkdir("small", 0755), 0);
    // The mount is made in a child so that the test process keeps its own view of the file
    // systems. The namespace and its mount go when the child ends.
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: the new namespace comes first, then its mounts are made private, and
        // only then is the small file system mounted, so the mount does not spread to the system
        // outside.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "small", "tmpfs", 0, "size=64k") != 0)
            _exit(CANNOT_MOUNT);
        write_bytes("small/vexa00.map", record_of(1));
        // The map is written before the filler, while there is still room for it; a mebibyte
        // cannot fit in 64k.
        write_bytes("small/filler", bytes(1 << 20, 9));  // stops where the file system is full
        std::string error;
        const bool saved = write_map_file("small/vexa00.map", std::vector<uint16_t>(MAP_CELLS, 2).data(), error);
        const bool untouched = read_bytes("small/vexa00.map") == record_of(1);
        const bool no_temp = entries("small") == std::vector<std::string>{"filler", "vexa00.map"};
        const bool says_full = error.find("No space left on device") != std::string::npos;
        // A gtest failure recorded in the child would not reach the parent, so the first check
        // that fails becomes the exit code.
        _exit(saved ? 1 : !untouched ? 2 : !no_temp ? 3 : !says_full ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == CANNOT_MOUNT)
        GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 saved, 2 old map changed, 3 temp file left, 4 no ENOSPC message";
}
