// Build-time art tool: draws the default tiles and the editor's artwork,
// saves each image as a BMP in a scratch folder and packs them, in order,
// with the library's dat utility, which also sets the tiles' terrain set
// on tile 0; and draws the desktop icon.
//
//   make_art <dat utility> <output folder>   writes tile.dat, tesar.dat and tessarn.png
#include <allegro.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/make_art/art_paint.h"
#include "tools/make_art/icon_png.h"
#include "tools/make_art/panel_art.h"
#include "tools/make_art/tile_art.h"
#include "tools/make_art/tile_transitions.h"

constexpr int EXIT_USAGE = 2;  // wrong command line
constexpr int EXIT_FAILED = 1; // drawing, saving or packing failed
constexpr int EXIT_NO_DAT = 127; // the dat utility could not be started
constexpr int EDITOR_ART_OBJECTS = 2;  // the notice box and the tool panel
constexpr char ICON_FILE[] = "tessarn.png";  // the desktop icon, beside the datafiles

// Fixed dat options: 16-bit bitmaps, objects kept in the order given, no
// compression, and no file names or dates stored, so every build is byte
// for byte the same.
static const char *const DAT_OPTIONS[] = {"-bpp", "16", "-t", "BMP", "-n0", "-c0", "-s1", "-a"};
// The same without -a: the names after the datafile's are objects, given the properties after them.
static const char *const DAT_PROPERTY_OPTIONS[] = {"-n0", "-c0", "-s1"};
constexpr char FIRST_TILE_OBJECT[] = "TILE00_BMP";  // the name dat gives tile00.bmp
constexpr size_t DAT_PROPERTY_BYTES = 200;  // of one property's text on dat's command line, which aborts past 255

using Paint = void (*)(BITMAP *bmp, int index);

static std::string save_image(const std::string &path, int w, int h, Paint paint, int index)
{
    BITMAP *bmp = create_bitmap_ex(COLOUR_DEPTH, w, h);
    if (!bmp)
        return "";
    clear_to_color(bmp, rgb(0, 0, 0));
    paint(bmp, index);
    int failed = save_bitmap(path.c_str(), bmp, desktop_palette);
    destroy_bitmap(bmp);
    return failed ? "" : path;
}

static std::vector<std::string> save_tiles(const std::string &dir)
{
    std::vector<std::string> files;
    for (int i = 0; i < DEFAULT_TILE_COUNT; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/tile%02d.bmp", i);
        files.push_back(save_image(dir + name, TILE_IMAGE_PX, TILE_IMAGE_PX, draw_default_tile, i));
    }
    return files;
}

static void notice(BITMAP *bmp, int) { draw_notice_box(bmp); }
static void panel(BITMAP *bmp, int) { draw_tool_panel(bmp); }

// In object order, as the editor finds them in "tesar.dat".
static std::vector<std::string> save_editor_art(const std::string &dir)
{
    std::vector<std::string> files(EDITOR_ART_OBJECTS);
    files[NOTICE_BOX] = save_image(dir + "/notice.bmp", NOTICE_W, NOTICE_H, notice, 0);
    files[PANEL_ART] = save_image(dir + "/panel.bmp", PANEL_W, PANEL_H, panel, 0);
    return files;
}

static bool all_saved(const std::vector<std::string> &files)
{
    for (const std::string &f : files)
        if (f.empty())
            return false;
    return true;
}

static bool run(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // dat lists every object it packs; only its errors belong in the build log.
        const int null_out = open("/dev/null", O_WRONLY);
        if (null_out >= 0)
            dup2(null_out, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(EXIT_NO_DAT);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// dat adds to an existing datafile, so the old one goes first.
static bool pack(const std::string &dat, const std::string &out, const std::vector<std::string> &files)
{
    if (!all_saved(files))
        return false;
    std::remove(out.c_str());
    std::vector<std::string> args = {dat};
    args.insert(args.end(), std::begin(DAT_OPTIONS), std::end(DAT_OPTIONS));
    args.push_back(out);
    args.insert(args.end(), files.begin(), files.end());
    if (run(args))
        return true;
    std::fprintf(stderr, "make_art: %s failed to pack %s\n", dat.c_str(), out.c_str());
    return false;
}

// The terrain set on tile 0, where tessarn-map tiles import keeps a tileset's.
static bool record_terrain(const std::string &dat, const std::string &out)
{
    std::vector<datafile_property> properties;
    std::string problem;
    if (!terrain_record_properties({}, {default_terrain_set()}, properties, problem, DAT_PROPERTY_BYTES)) {
        std::fprintf(stderr, "make_art: %s\n", problem.c_str());
        return false;
    }
    std::vector<std::string> args = {dat};
    args.insert(args.end(), std::begin(DAT_PROPERTY_OPTIONS), std::end(DAT_PROPERTY_OPTIONS));
    args.insert(args.end(), {out, FIRST_TILE_OBJECT});
    for (const datafile_property &p : properties)
        args.push_back(std::string{char(p.id >> 24), char(p.id >> 16), char(p.id >> 8), char(p.id)} + "=" + p.text);
    if (run(args))
        return true;
    std::fprintf(stderr, "make_art: %s failed to set the terrain set in %s\n", dat.c_str(), out.c_str());
    return false;
}

static void remove_all(const std::string &dir, const std::vector<std::string> &files)
{
    for (const std::string &f : files)
        if (!f.empty())
            std::remove(f.c_str());
    rmdir(dir.c_str());
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_art <dat utility> <output folder>\n");
        return EXIT_USAGE;
    }
    const std::string dat = argv[1], out = argv[2];
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "make_art: %s\n", allegro_error);
        return EXIT_FAILED;
    }
    set_color_depth(COLOUR_DEPTH);
    std::string scratch = out + "/art.XXXXXX";
    if (!mkdtemp(&scratch[0])) {
        std::perror("make_art: scratch folder");
        return EXIT_FAILED;
    }
    std::vector<std::string> tiles = save_tiles(scratch), editor_art = save_editor_art(scratch);
    bool ok = pack(dat, out + "/tile.dat", tiles) && record_terrain(dat, out + "/tile.dat") &&
              pack(dat, out + "/tesar.dat", editor_art);
    remove_all(scratch, tiles);
    remove_all(scratch, editor_art);
    if (!ok)
        std::fprintf(stderr, "make_art: could not write the datafiles in %s\n", out.c_str());
    std::string error;
    if (ok && !write_icon_png(out + "/" + ICON_FILE, error)) {
        std::fprintf(stderr, "make_art: %s\n", error.c_str());
        ok = false;
    }
    return ok ? 0 : EXIT_FAILED;
}
