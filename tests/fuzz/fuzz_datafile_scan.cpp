// Checks datafiles of any bytes: a refusal always says why, and every file
// the check accepts loads with the library's own loader (which frees
// memory twice on any file it cannot read whole), holding exactly the
// objects, types and bitmap sizes that the check saw.
#include <cstdint>
#include <cstdlib>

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = start_library();
    check(started);
    const datafile_scan scan = scan_datafile(data, size);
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
