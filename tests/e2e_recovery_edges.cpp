// Nothing lost at the edges: a journal that cannot be written (a full
// disk, a file size limit, a read-only folder) said on the readout line and
// the console until it writes again; the step still held when the display
// goes or a signal comes; and files at the names of kept work that this
// editor did not write, left as they are while the run takes the next slot.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "map/journal_record.h"
#include "map/level.h"
#include "tests/e2e_harness.h"
#include "tests/named_rows.h"
#include "tests/notice_box.h"
#include "tests/recovery_fixture.h"

namespace {

using namespace recovery_e2e;
namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

constexpr auto SAID_AT_ONCE = 5s;           // the journal's failure, or its end, on the console and the screen
constexpr auto PAST_A_MESSAGE = 4500ms;     // longer than a message of the moment stays on the readout line
constexpr uint64_t TINY_FILE_LIMIT = 16;    // bytes: less than any journal's first write
constexpr const char *TMPFS_SIZE = "size=512k";  // room for the datafiles and a filler
const char NOT_JOURNALLED[] = "Not journalled: ";
const char JOURNAL[] = "vexa00.map.journal";

// Passes only when the text is found at the readout line's own position, so the same words
// elsewhere on the screen do not count.
bool readout_says(const e2e::screen_image &s, const std::string &text)
{
    return s.text_at(READOUT_X, READOUT_Y, text);
}

// Compares the whole notice box pixel by pixel, row by row: the pixel at x, y of the box is
// element y * W + x of the expected picture. The picture must hold W * H values, since none of the
// reads are checked against its size; save_says turns an empty one away first.
bool notice_says(const e2e::screen_image &s, const std::vector<uint16_t> &box)
{
    for (int y = 0; y < notice_box::H; ++y)
        for (int x = 0; x < notice_box::W; ++x)
            if (s.at(notice_box::X + x, notice_box::Y + y) != box[size_t(y * notice_box::W + x)])
                return false;
    return true;
}

// The save button pressed as a user does, and its notice caught while it shows.
bool save_says(e2e::editor_run &run, const std::string &notice)
{
    // The expected picture is drawn before the button goes down, so that none of the short time
    // the notice shows is spent on it.
    const std::vector<uint16_t> box = notice_box::expected(notice);
    run.move(SAVE_X, SAVE_Y);
    run.settle(100ms);
    run.button_down(1);
    // An empty picture counts as not seen, and the && keeps notice_says from indexing into it. The
    // button stays down during the wait, and the first matching frame within 1400 ms ends it.
    const bool seen =
        !box.empty() && run.wait_screen([&](const e2e::screen_image &s) { return notice_says(s, box); }, 1400ms);
    // Runs whether or not the notice was seen: the button is let go, the pointer leaves the save
    // button and the notice gets time to go, so that later strokes and screenshots start from a
    // plain screen.
    run.button_up(1);
    run.move(REST_X, REST_Y);
    run.settle(PAST_THE_NOTICE);
    return seen;
}

// The hidden temporary files of writes left in the folder.
std::vector<std::string> hidden_files(const std::string &folder)
{
    // The directory iterator skips the entries for the folder itself and its parent, so a leading
    // dot here always means a real file. The order is whatever the file system gives; callers
    // compare with a list of at most one name.
    std::vector<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
        if (e.path().filename().string()[0] == '.')
            names.push_back(e.path().filename().string());
    return names;
}

void write_file(const std::string &path, const bytes &b)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // bytes are in the file before an editor is started on it. A file already there is replaced.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

bytes read_all(const std::string &path)
{
    // A file that cannot be opened gives an empty result, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------- a journal that cannot be written

enum class blocked { full_disk, file_size_limit, read_only_folder };

// One way of blocking the journal's writes. UnwritableJournal turns how into a mount, a limit or a
// permission, and the test expects reason word for word after the "Not journalled: " prefix.
struct unwritable_case {
    const char *name;
    blocked how;
    const char *reason;  // the system's words, on the readout line
};
NAMED_ROW_PRINTER(unwritable_case)

class UnwritableJournal : public Recovery, public ::testing::WithParamInterface<unwritable_case> {
protected:
    // Set by block() only when the tmpfs mount worked, so that TearDown does not try to unmount a
    // plain folder.
    bool mounted = false;

    void TearDown() override
    {
        // The mount goes before the base class's own TearDown, which then finds the plain folder
        // again. MNT_DETACH takes it out of the tree even while something still holds a file in it
        // open, where an ordinary unmount would fail as busy.
        if (mounted)
            umount2(folder.c_str(), MNT_DETACH);
        Recovery::TearDown();
    }

    // The run's options with its writes blocked; false where the system does not allow it.
    bool block(e2e::run_options &options)
    {
        // The first half of the blocking, done before the run is constructed. The mount has to
        // come this early, since mounting over the folder later would hide the datafiles already
        // in it. The file size limit is complete here, while the other two cases are finished by
        // finish_blocking().
        switch (GetParam().how) {
        case blocked::full_disk:
            // Mounting needs privileges; where it is refused, block() returns false and the test
            // is skipped instead of failing.
            mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, TMPFS_SIZE) == 0;
            return mounted;
        case blocked::file_size_limit: options.file_size_limit = TINY_FILE_LIMIT; return true;
        case blocked::read_only_folder:
            // Permission bits do not hold root back, so under root a folder of mode 0555 would
            // still take the journal and nothing would fail.
            if (geteuid() == 0)
                options.user = "nobody";  // root writes anywhere
            return true;
        }
        return false;
    }
    // Once the datafiles are in place: the disk filled, or the folder made read-only.
    void finish_blocking()
    {
        if (GetParam().how == blocked::full_disk) {
            // Blocks of 4096 bytes are written until the stream fails, so the disk ends up full
            // however much of its 512 KiB the datafiles took.
            std::ofstream filler(folder + "/filler", std::ios::binary);
            const std::vector<char> block(4096, 'x');
            while (filler.write(block.data(), std::streamsize(block.size())))
                ;
        } else if (GetParam().how == blocked::read_only_folder) {
            // Read and search stay allowed, so the datafiles can still be opened, but no file can
            // be created, renamed or removed in the folder.
            chmod(folder.c_str(), 0555);
        }
    }
    // Room made, the limit raised, the folder made writable.
    void unblock(const e2e::editor_run &run)
    {
        // Lifts the block while the editor is still running. prlimit sets the limit of that
        // process from outside, and deleting the filler frees its space, so neither needs a
        // restart.
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        switch (GetParam().how) {
        case blocked::full_disk: fs::remove(folder + "/filler"); break;
        case blocked::file_size_limit: ASSERT_EQ(prlimit(run.pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0); break;
        // Writable for everyone and not just the owner, since the run may be under the user
        // nobody.
        case blocked::read_only_folder: chmod(folder.c_str(), 0777); break;
        }
    }
};

// Follows one run from a failing journal to a working one, then kills it, so that the second run
// can only bring back what the journal itself holds.
TEST_P(UnwritableJournal, IsSaidUntilItWritesAgainAndThenHoldsEveryStep)
{
    e2e::run_options options = in_folder();
    if (!block(options))
        GTEST_SKIP() << "no tmpfs can be mounted here";
    cells painted;
    {
        e2e::editor_run run(options);
        // Between construction and start: the datafiles must be in place before the room or the
        // permission goes, and the block must be complete before the editor first tries its
        // journal.
        finish_blocking();
        ASSERT_TRUE(run.start_to_first_frame()) << run.console();
        const std::string readout = NOT_JOURNALLED + std::string(GetParam().reason);
        // The failure has to be reported before any edit is made, so it comes from the journal's
        // first write and not from a step.
        EXPECT_TRUE(run.wait_console(NOT_JOURNALLED, SAID_AT_ONCE)) << run.console();
        EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &s) { return readout_says(s, readout); }, SAID_AT_ONCE))
            << "at once on the readout line";
        stroke(run, 10, 5, 9);
        // The radar is read after the second stroke, so painted shows both strokes together.
        painted = stroke(run, 12, 5, 9);
        // A passing message would be gone after this wait, so a readout still there in the
        // screenshot is one the editor keeps up.
        run.settle(PAST_A_MESSAGE);
        e2e::screen_image failing = run.screenshot();
        failing.save_png(::testing::TempDir() + "e2e_not_journalled_" + GetParam().name + ".png");
        EXPECT_TRUE(readout_says(failing, readout)) << "kept while the failure lasts";
        EXPECT_TRUE(save_says(run, "SAVE FAILED")) << "the save fails as the journal does";
        EXPECT_FALSE(fs::exists(folder + "/" + MAP_FILE));
        // No edit, key or save follows the unblocking, so the editor has to try the journal again
        // by itself for the next waits to pass.
        unblock(run);
        EXPECT_TRUE(run.wait_console("Journalled again: vexa00.map.journal holds every change", SAID_AT_ONCE))
            << run.console();
        EXPECT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return readout_says(s, "Journalled again"); },
                                    SAID_AT_ONCE));
        // Looked at while the run is still alive, so a leftover cannot be cleared away by the next
        // start before it is seen.
        EXPECT_EQ(hidden_files(folder), std::vector<std::string>{}) << "no failed write's temporary file stays";
        // SIGKILL cannot be caught, so the run has no chance to write a copy on its way out.
        run.send_signal(SIGKILL);
        ASSERT_EQ(run.wait_exit(5s), 128 + SIGKILL);
    }
    EXPECT_FALSE(fs::exists(folder + "/" + MAP_FILE)) << "the map file is never written";
    auto run = start('r');
    // Both strokes were made while nothing could be written, so a count of 2 shows that the
    // journal caught up with the steps made earlier and not just with later ones.
    EXPECT_NE(run->console().find("Kept from a run that ended without a save: 2 steps"), std::string::npos)
        << "the steps made while the journal failed are counted: " << run->console();
    EXPECT_TRUE(shows(*run, painted)) << "and brought back";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// The reasons are the C library's texts for ENOSPC, EFBIG and EACCES, so each row also shows that
// the intended error was met and not some other one.
INSTANTIATE_TEST_SUITE_P(
    rows, UnwritableJournal,
    ::testing::Values(unwritable_case{"a full disk", blocked::full_disk, "No space left on device"},
                      unwritable_case{"a file size limit", blocked::file_size_limit, "File too large"},
                      unwritable_case{"a read-only folder", blocked::read_only_folder, "Permission denied"}),
    row_name{});

// ---------------------------------------------------------------- the step still held at the end

enum class held { stroke, fill };
enum class end_by { display_lost, sigterm };

// One action left unfinished and one way for the run to end, with the exit code and the console
// line that belong to that ending.
struct held_case {
    const char *name;
    held action;
    end_by end;
    int exit_code;
    const char *console;  // what the ending run says it kept
};
NAMED_ROW_PRINTER(held_case)

class HeldAtTheEnd : public Recovery, public ::testing::WithParamInterface<held_case> {
protected:
    // Starts the action and leaves it held; the map as it shows then.
    static cells hold(e2e::editor_run &run, held action)
    {
        run.tap(XK_a);
        if (action == held::fill) {
            // The key is pressed and not released, so the fill is still held when the run ends.
            run.key_down(XK_f);
        } else {
            run.move(pixel_of(4), pixel_of(16));
            // The button goes down on cell 4, 16 and is dragged to cell 9, 16 without a release,
            // so the stroke is on the map but not yet finished as a step.
            run.button_down(1);
            for (int x = 4; x <= 9; ++x)
                run.move(pixel_of(x), pixel_of(16));
        }
        // Gives the action time to reach the screen, since the radar is read from this screenshot.
        run.settle(300ms);
        return radar(run.screenshot());
    }
};

// Makes one finished stroke and one action still held, ends the run, and checks at the next start
// that they come back as two separate steps.
TEST_P(HeldAtTheEnd, IsClosedAsAStepOfItsOwnAndKept)
{
    const held_case &c = GetParam();
    cells first, last;
    {
        auto run = start();
        first = stroke(*run, 8, 3, 9);
        // The finished stroke reaches the journal before the held action begins, so only the held
        // one is open when the end comes.
        run->settle(PAST_THE_JOURNAL);
        last = hold(*run, c.action);
        // If the held action changed nothing, the checks before and after the undo would compare
        // the same map and show nothing.
        ASSERT_NE(first, last);
        if (c.end == end_by::display_lost)
            e2e::kill_private_display();
        else
            run->send_signal(SIGTERM);
        EXPECT_EQ(run->wait_exit(10s), c.exit_code) << run->console();
        EXPECT_NE(run->console().find(c.console), std::string::npos) << run->console();
    }
    EXPECT_FALSE(fs::exists(folder + "/" + MAP_FILE)) << "the map file is never written";
    auto run = start('r');
    // One step is the finished stroke and the other the held action; a lost action would give 1
    // step here.
    EXPECT_NE(run->console().find("Kept from a run that ended without a save: 2 steps"), std::string::npos)
        << run->console();
    EXPECT_TRUE(shows(*run, last));
    // A held action merged into the stroke before it would make this undo take back both and leave
    // the map without the first stroke.
    undo(*run);
    EXPECT_TRUE(shows(*run, first)) << "Ctrl+Z takes back the held action alone";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// The two endings leave the work in different files: losing the display exits with 1 and names the
// journal, while SIGTERM exits with 128 plus the signal's number and names the unsaved copy.
INSTANTIATE_TEST_SUITE_P(
    rows, HeldAtTheEnd,
    ::testing::Values(held_case{"a stroke when the display goes", held::stroke, end_by::display_lost, 1,
                                "The display went away; the changes are kept in vexa00.map.journal\r\n"},
                      held_case{"a fill when the display goes", held::fill, end_by::display_lost, 1,
                                "The display went away; the changes are kept in vexa00.map.journal\r\n"},
                      held_case{"a stroke at SIGTERM", held::stroke, end_by::sigterm, 128 + SIGTERM,
                                "The map had unsaved changes; they are kept in vexa00.map.unsaved\r\n"}),
    row_name{});

// ---------------------------------------------------------------- files at the names of kept work

constexpr int PAINTED_CELL = 40 * MAP_SIDE + 40;  // the cell the crafted journal's step paints
constexpr int PAINTED_TILE = 3;

// A journal as this editor writes it: the empty level, what was saved, the
// run's record (when a level's path is given) and one step.
bytes our_journal(const std::string &level_path = "")
{
    // The records go in this order: magic, base, saved, about if asked for, step. Tests that
    // damage a journal rely on the base being the first record, because BASE_AT is counted from
    // the start of the file.
    bytes b;
    append_journal_magic(b);
    const level base = plain_start_level();
    append_journal_base(b, base);
    // The saved mark is taken from the same level as the base, so the single step after it is the
    // only change not saved, and the offer reads 1 step.
    const std::vector<uint32_t> saved = saved_words(mark_of(base));
    append_journal_record(b, journal_kind::saved, saved.data(), saved.size());
    if (!level_path.empty()) {
        const std::vector<uint32_t> about = about_words(0, level_path);
        append_journal_record(b, journal_kind::about, about.data(), about.size());
    }
    // The last word is the XOR of the painted cell and an empty one. Applied to a cell holding
    // tile 0 it gives tile 3, and applied once more it gives tile 0 again, so one record serves
    // both for painting and for taking back.
    const std::vector<uint32_t> step = {uint32_t(PAINTED_CELL), 1, tile_cell(PAINTED_TILE) ^ tile_cell(0)};
    append_journal_record(b, journal_kind::step, step.data(), step.size());
    return b;
}

constexpr size_t BASE_AT = JOURNAL_MAGIC_BYTES + RECORD_HEAD_BYTES;  // the base record's payload

bytes cut_inside_its_base()
{
    // The magic and the base record's head stay whole and the file ends 20 bytes into the payload,
    // so the head announces more than is there.
    const bytes whole = our_journal();
    return bytes(whole.begin(), whole.begin() + BASE_AT + 20);
}

bytes with_a_bad_base_checksum()
{
    bytes b = our_journal();
    // XOR with a value other than zero always changes the byte. The record's head, with the length
    // and checksum made for the old payload, stays as it was, so only the checksum can tell.
    b[BASE_AT + 10] ^= 0x5a;
    return b;
}

// A base record whose checksum holds but whose level record is of no size a level has.
bytes with_a_base_of_no_levels_size()
{
    bytes b;
    append_journal_magic(b);
    // Fifteen zero words make a payload of 60 bytes. The record is built by the usual function, so
    // it passes as a record and can only be refused for what it holds.
    const std::vector<uint32_t> zeros(15, 0);
    append_journal_record(b, journal_kind::base, zeros.data(), zeros.size());
    return b;
}

bytes other_bytes() { return bytes{'n', 'o', 't', ' ', 'o', 'u', 'r', 's', '\n'}; }

// Serves as the map file of every OddKeptFile case and, cut in half, as the damaged copy.
bytes a_map_file() { return read_all(TESSARN_GOLDEN_DIR "/columns.map"); }

bool is_root() { return geteuid() == 0; }

// One file this editor did not write, placed at a name of the first slot. The test looks for file,
// then " is left as it is: ", then why on the console, so why may be just the start of a longer
// reason.
struct odd_case {
    const char *name;
    const char *file;                                  // the name in the first slot it lies at
    std::function<bool(const std::string &path)> put;  // puts the odd file there; false: not here (needs root)
    const char *why;                                   // what the console says of it
};
NAMED_ROW_PRINTER(odd_case)

std::function<bool(const std::string &)> file_of(bytes (*make)())
{
    // The maker is called when the test puts the file in place, not when the table of cases is
    // built. The comma writes the file first and then gives true, as these cases never need root.
    return [make](const std::string &path) { return write_file(path, make()), true; };
}

// The map's name, for links to it; the map itself is put in place by the test.
bool link_to_the_map(const std::string &path) { return symlink(MAP_FILE, path.c_str()) == 0; }

bool hard_link_to_the_map(const std::string &path)
{
    // A hard link needs its target to exist, so the map must be written first. The target is
    // spelled with its folder, since a bare name would be looked up in the test's working
    // directory.
    return link((fs::path(path).parent_path() / MAP_FILE).c_str(), path.c_str()) == 0;
}

bool a_gibibyte_with_a_journal_at_its_start(const std::string &path)
{
    write_file(path, our_journal());
    // Growing a file with truncate adds zeros without writing them, so 2^30 bytes cost little disk
    // where sparse files are supported. The start is a good journal, which leaves the size as the
    // only reason to refuse it.
    return truncate(path.c_str(), off_t(1) << 30) == 0;
}

// A plain blocking open of a FIFO for reading waits until someone writes, and nobody does here. An
// editor that opened it before looking at its type would never reach its first frame.
bool a_fifo(const std::string &path) { return mkfifo(path.c_str(), 0644) == 0; }

// Without root mknod is not even tried, and the false makes the test skip.
bool a_device(const std::string &path) { return is_root() && mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; }

bool a_folder(const std::string &path) { return fs::create_directory(path); }

bool a_link_to_a_journal(const std::string &path)
{
    // The journal behind the link is a good one, so being a link is the only reason to refuse it.
    // The target is a bare name, which the system looks up in the link's own folder.
    write_file(path + ".elsewhere", our_journal());
    return symlink((fs::path(path).filename().string() + ".elsewhere").c_str(), path.c_str()) == 0;
}

bytes a_copy_cut_short()
{
    const bytes whole = a_map_file();
    return bytes(whole.begin(), whole.begin() + whole.size() / 2);
}

bytes an_empty_file() { return {}; }

// How a file stands, to tell that it was left as it is.
struct file_state {
    // For anything but a regular file only the type is filled in; the other fields keep fixed
    // values, so two states of such a file are equal when the types are.
    fs::file_type type;
    uintmax_t size = 0;
    fs::file_time_type written;
    bytes head;  // its first bytes, for a regular file
    bool operator==(const file_state &o) const
    {
        return type == o.type && size == o.size && written == o.written && head == o.head;
    }
};

file_state state_of(const std::string &path)
{
    // Does not follow links, so a symbolic link is recorded as a link, whatever happens to the
    // file it leads to.
    const fs::file_status status = fs::symlink_status(path);
    file_state s{status.type(), 0, {}, {}};
    if (status.type() == fs::file_type::regular) {
        s.size = fs::file_size(path);
        s.written = fs::last_write_time(path);
        std::ifstream in(path, std::ios::binary);
        // At most 4096 bytes are kept, so the gibibyte file is not read into memory; a change
        // further in would have to show in the size or the time of writing.
        s.head.resize(std::min<uintmax_t>(s.size, 4096));
        in.read(reinterpret_cast<char *>(s.head.data()), std::streamsize(s.head.size()));
    }
    return s;
}

class OddKeptFile : public Recovery, public ::testing::WithParamInterface<odd_case> {};

// Puts one odd file in the first slot and checks three things: the console says why it is left,
// the run works in slot 2 from start to end, and neither the odd file nor the map has changed
// afterwards.
TEST_P(OddKeptFile, IsLeftAsItIsAndTheRunTakesTheNextSlot)
{
    const odd_case &c = GetParam();
    const std::string map = folder + "/" + MAP_FILE, odd = folder + "/" + c.file;
    // The map comes before the odd file because the hard link case needs it there.
    write_file(map, a_map_file());
    if (!c.put(odd))
        GTEST_SKIP() << "needs root";
    // Taken before the editor starts, so that anything done to the file at start-up, during the
    // stroke or at the end shows in the later comparison.
    const file_state before = state_of(odd);
    auto run = start();
    const std::string console = run->console();
    EXPECT_NE(console.find(std::string(c.file) + " is left as it is: " + c.why), std::string::npos) << console;
    // Both names move to slot 2 together, even when just one of them is taken: an odd
    // vexa00.map.unsaved also sends the journal to vexa00.map.journal.2.
    EXPECT_NE(console.find("This run keeps its changes in vexa00.map.journal.2 and vexa00.map.unsaved.2"),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("Kept from"), std::string::npos) << "nothing is offered: " << console;
    EXPECT_EQ(console.find("holds changes not saved"), std::string::npos) << console;
    const cells painted = stroke(*run, 10, 5, 9);
    EXPECT_EQ(run->quit_with_escape(), 0);
    EXPECT_NE(run->console().find("they are kept in vexa00.map.unsaved.2\r\n"), std::string::npos) << run->console();
    EXPECT_TRUE(same_outside_frame(file_cells(file("vexa00.map.unsaved.2")), painted));
    EXPECT_TRUE(state_of(odd) == before) << "never overwritten, moved or deleted";
    EXPECT_EQ(file(MAP_FILE), a_map_file()) << "the map file is never written";
}

// The first nine rows put the odd file at the journal's name, the rest at the copy's. Contents,
// size and file type are refused with different reasons, so each row also shows which check caught
// it.
INSTANTIATE_TEST_SUITE_P(
    rows, OddKeptFile,
    ::testing::Values(
        odd_case{"a journal cut inside its base", JOURNAL, file_of(cut_inside_its_base),
                 "it does not read as a journal of this editor"},
        odd_case{"a journal with a bad base checksum", JOURNAL, file_of(with_a_bad_base_checksum),
                 "it does not read as a journal of this editor"},
        odd_case{"a journal whose base is of no level's size", JOURNAL, file_of(with_a_base_of_no_levels_size),
                 "it does not read as a journal of this editor"},
        odd_case{"other bytes as the journal", JOURNAL, file_of(other_bytes),
                 "it does not read as a journal of this editor"},
        odd_case{"a gibibyte with a journal at its start", JOURNAL, a_gibibyte_with_a_journal_at_its_start,
                 "it is larger than any journal"},
        odd_case{"a FIFO as the journal", JOURNAL, a_fifo, "it is a FIFO, not a journal"},
        odd_case{"a device as the journal", JOURNAL, a_device, "it is a device, not a journal"},
        odd_case{"a folder as the journal", JOURNAL, a_folder, "it is a folder, not a journal"},
        odd_case{"a link to a journal", JOURNAL, a_link_to_a_journal, "it is a symbolic link, not a journal"},
        odd_case{"a copy cut short", "vexa00.map.unsaved", file_of(a_copy_cut_short),
                 "it does not read as a level: "},
        odd_case{"an empty copy", "vexa00.map.unsaved", file_of(an_empty_file), "it does not read as a level: "},
        odd_case{"other bytes as the copy", "vexa00.map.unsaved", file_of(other_bytes),
                 "it does not read as a level: "},
        odd_case{"a copy linked to the map", "vexa00.map.unsaved", link_to_the_map,
                 "it leads to vexa00.map itself"},
        odd_case{"a copy that is the map by another name", "vexa00.map.unsaved", hard_link_to_the_map,
                 "it leads to vexa00.map itself"},
        odd_case{"a FIFO as the copy", "vexa00.map.unsaved", a_fifo, "it is a FIFO, not a copy of a level"}),
    row_name{});

TEST_F(Recovery, AJournalKeptForAnotherLevelSaysSoAndRBringsItBack)
{
    // The path in the journal's about record is not the map this run edits, and the console has to
    // name it while still making the offer.
    write_file(folder + "/" + JOURNAL, our_journal("/elsewhere/other.map"));
    auto run = start('r');
    const std::string console = run->console();
    // The text is matched only up to the time of writing, which differs from run to run; the
    // search below picks up again after it.
    EXPECT_NE(console.find("Kept from a run that ended without a save: 1 step, last written "), std::string::npos)
        << console;
    EXPECT_NE(console.find(", in vexa00.map.journal, kept for /elsewhere/other.map. R brings them back"),
              std::string::npos)
        << console;
    cells painted = EMPTY;
    // The expected map is empty but for one cell, so a step applied at a wrong place or more than
    // once would show.
    painted[PAINTED_CELL] = PAINTED_TILE;
    EXPECT_TRUE(shows(*run, painted));
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// A pid that ran and is gone.
pid_t ended_pid()
{
    // The child leaves through _exit, which runs no exit handlers and flushes none of the buffers
    // copied from the test.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    // Until it is waited for, an ended child stays in the process table as a zombie and its pid
    // still counts as existing.
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(Recovery, TemporaryFilesOfEndedWritesGoAtStartFromEverySlotAndARunningOnesStay)
{
    write_file(folder + "/" + JOURNAL, our_journal());
    // The test's own pid stands for a running writer, as it is certain to be alive while the
    // editor looks.
    const std::string gone = std::to_string(ended_pid()), alive = std::to_string(getpid());
    // The pid comes next to last in each name, after the name of the file being written, which for
    // a higher slot has a number of its own: in the last of these, 3 is the slot and 1 the final
    // number.
    const std::vector<std::string> stale = {".vexa00.map.unsaved." + gone + ".0", ".vexa00.map.journal." + gone + ".3",
                                            ".vexa00.map.journal.3." + gone + ".1"};
    const std::string running = ".vexa00.map.unsaved.2." + alive + ".7";
    for (const std::string &name : stale)
        write_file(folder + "/" + name, other_bytes());
    write_file(folder + "/" + running, other_bytes());
    // The space declines the offer, so the kept journal is neither brought back nor used up.
    auto run = start(' ');
    EXPECT_NE(run->console().find("Kept from a run that ended without a save: 1 step"), std::string::npos)
        << run->console();
    // An exact match: the three stale files are gone, the running writer's file is still there,
    // and the editor has left no hidden file of its own.
    EXPECT_EQ(hidden_files(folder), std::vector<std::string>{running});
    EXPECT_EQ(run->quit_with_escape(), 0);
    EXPECT_TRUE(fs::exists(folder + "/" + JOURNAL)) << "declined, the kept journal stays";
}

}  // namespace
