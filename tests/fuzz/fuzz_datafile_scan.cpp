// Checks datafiles of any bytes: a refusal always says why, and every file
// the check accepts loads with the library's own loader (which frees
// memory twice on any file it cannot read whole), holding exactly the
// objects, types and bitmap sizes that the check saw. The check of the file
// read forward through a window says just what the check of its bytes says.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "datafile/datafile_load.h"
#include "datafile/datafile_scan.h"

static void check(bool holds)
{
    if (!holds)
        std::abort();
}

// As the editor loads them: the library up, at the editor's colour depth.
static bool start_library()
{
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(16);
    return true;
}

static void check_loaded(const DATAFILE *loaded, const std::vector<datafile_object> &seen)
{
    size_t n = 0;
    for (; loaded[n].type != DAT_END; ++n) {
        check(n < seen.size());
        check(uint32_t(loaded[n].type) == seen[n].type);
        if (loaded[n].type == DAT_BITMAP) {
            const BITMAP *bmp = static_cast<const BITMAP *>(loaded[n].dat);
            check(bmp->w == seen[n].width && bmp->h == seen[n].height);
        }
    }
    check(n == seen.size());
}

// The same bytes as a file, checked through its window.
static void check_streamed(const uint8_t *data, size_t size, const datafile_scan &whole)
{
    const int fd = memfd_create("fuzz-datafile", 0);
    check(fd >= 0 && write(fd, data, size) == ssize_t(size));
    file_window file;
    std::string problem;
    check(open_file_window("/proc/self/fd/" + std::to_string(fd), DATAFILE_MAX_BYTES, file, problem));
    const datafile_scan streamed = scan_datafile_file(file);
    close_file_window(file);
    close(fd);
    check(streamed.ok == whole.ok && streamed.problem == whole.problem);
    check(streamed.objects.size() == whole.objects.size());
    for (size_t n = 0; n < whole.objects.size(); ++n) {
        const datafile_object &a = streamed.objects[n], &b = whole.objects[n];
        check(a.type == b.type && a.width == b.width && a.height == b.height && a.depth == b.depth &&
              a.data_bytes == b.data_bytes && a.pixels_at == b.pixels_at);
        check(a.pixels_at == NO_PIXELS || std::memcmp(data + a.pixels_at, b.pixels, 1) == 0);
    }
    check(streamed.first_properties.size() == whole.first_properties.size());
    for (size_t p = 0; p < whole.first_properties.size(); ++p)
        check(streamed.first_properties[p].id == whole.first_properties[p].id &&
              streamed.first_properties[p].text == whole.first_properties[p].text);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = start_library();
    check(started);
    const datafile_scan scan = scan_datafile(data, size);
    check_streamed(data, size, scan);
    if (!scan.ok) {
        check(!scan.problem.empty());
        return 0;
    }
    std::string problem;
    DATAFILE *loaded = load_checked_bytes(std::vector<uint8_t>(data, data + size), problem);
    check(loaded != nullptr);
    check_loaded(loaded, scan.objects);
    unload_datafile(loaded);
    return 0;
}
