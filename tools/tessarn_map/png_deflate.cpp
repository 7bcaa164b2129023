#include "tools/tessarn_map/png_deflate.h"

#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <system_error>
#include <thread>

constexpr size_t DEFLATE_WINDOW = 32768;  // bytes deflate may look back, so a band's dictionary
constexpr int RAW_WINDOW_BITS = -15;      // a 32 KiB window and no header: the pieces are joined by hand
constexpr int MEM_LEVEL = 8;              // zlib's default memory for its hash tables
constexpr uint8_t ZLIB_CMF = 0x78;        // the stream header's first byte: deflate, 32 KiB window
constexpr int ZLIB_CHECK = 31;            // the header, as a 16-bit number, is a multiple of this
constexpr size_t FLUSH_ROOM = 64;         // bytes beyond deflateBound for a band's closing flush marker

// The cores this process may run on: those it is bound to (taskset, a
// container's share), else all the machine has.
static unsigned cores_available()
{
    cpu_set_t bound;
    if (sched_getaffinity(0, sizeof bound, &bound) == 0)
        return unsigned(CPU_COUNT(&bound));
    return std::thread::hardware_concurrency();
}

band_deflate start_band_deflate(deflate_settings settings)
{
    band_deflate stream;
    stream.settings = settings;
    stream.threads = std::clamp(cores_available(), 1u, BAND_THREADS_MAX);
    return stream;
}

// The header's second byte: the level as a hint (FLEVEL) and the check bits.
static uint8_t zlib_flags(int level)
{
    const int hint = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int flags = hint << 6;
    return uint8_t(flags + (ZLIB_CHECK - (ZLIB_CMF * 256 + flags) % ZLIB_CHECK) % ZLIB_CHECK);
}

void put_be32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (24 - 8 * i));
}

// One band's piece of the stream, packed on its own thread.
struct packed_band {
    const std::vector<uint8_t> *in = nullptr;
    std::vector<uint8_t> dictionary;  // the 32 KiB of the stream before the band
    bool finish = false;              // the stream's last band, which closes it
    std::vector<uint8_t> out;
    uint32_t adler = 1;
    int status = Z_OK;
};

// Runs deflate until the band is in out: a sync flush ends it on a byte
// boundary so the next band's piece can follow, the last band finishes.
static int deflate_all(z_stream &z, std::vector<uint8_t> &out, bool finish)
{
    int status;
    do {
        if (z.avail_out == 0) {
            const size_t done = z.total_out;
            out.resize(out.size() * 2);
            z.next_out = out.data() + done;
            z.avail_out = uInt(out.size() - done);
        }
        status = deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH);
    } while (status == Z_OK && z.avail_out == 0);
    // A flush that ended exactly at the buffer's end has nothing more to give.
    if (!finish && status == Z_BUF_ERROR && z.avail_in == 0)
        status = Z_OK;
    return finish && status == Z_STREAM_END ? Z_OK : status;
}

static void pack_band(const deflate_settings &settings, packed_band &band)
{
    z_stream z{};
    band.status = deflateInit2(&z, settings.level, Z_DEFLATED, RAW_WINDOW_BITS, MEM_LEVEL, settings.strategy);
    if (band.status != Z_OK)
        return;
    if (!band.dictionary.empty())
        deflateSetDictionary(&z, band.dictionary.data(), uInt(band.dictionary.size()));
    band.out.resize(deflateBound(&z, band.in->size()) + FLUSH_ROOM);
    z.next_in = const_cast<Bytef *>(band.in->data());
    z.avail_in = uInt(band.in->size());
    z.next_out = band.out.data();
    z.avail_out = uInt(band.out.size());
    band.status = deflate_all(z, band.out, band.finish);
    band.out.resize(z.total_out);
    deflateEnd(&z);
    band.adler = uint32_t(adler32_z(1, band.in->data(), band.in->size()));
}

// The last DEFLATE_WINDOW bytes of window followed by more.
static void slide_window(std::vector<uint8_t> &window, const std::vector<uint8_t> &more)
{
    window.insert(window.end(), more.end() - std::min(more.size(), DEFLATE_WINDOW), more.end());
    if (window.size() > DEFLATE_WINDOW)
        window.erase(window.begin(), window.end() - DEFLATE_WINDOW);
}

void run_in_parallel(size_t count, const std::function<void(size_t)> &job)
{
    std::vector<std::thread> threads;
    for (size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back(job, i);
        } catch (const std::system_error &) {
            job(i);
        }
    }
    if (count > 0)
        job(0);
    for (std::thread &t : threads)
        t.join();
}

bool deflate_bands(band_deflate &stream, const std::vector<std::vector<uint8_t>> &bands, bool last,
                   const deflate_sink &sink)
{
    if (!stream.error.empty() || bands.empty())
        return stream.error.empty();
    std::vector<packed_band> packed(bands.size());
    for (size_t i = 0; i < bands.size(); ++i) {
        packed[i].in = &bands[i];
        packed[i].dictionary = stream.window;
        packed[i].finish = last && i + 1 == bands.size();
        slide_window(stream.window, bands[i]);
    }
    run_in_parallel(packed.size(), [&](size_t i) { pack_band(stream.settings, packed[i]); });
    for (const packed_band &band : packed)
        if (band.status != Z_OK) {
            stream.error = std::string("zlib: ") + (band.status == Z_MEM_ERROR ? "out of memory" : "cannot pack");
            return false;
        }
    if (!stream.started) {
        const uint8_t header[2] = {ZLIB_CMF, zlib_flags(stream.settings.level)};
        packed[0].out.insert(packed[0].out.begin(), header, header + 2);
        stream.started = true;
    }
    for (size_t i = 0; i < packed.size(); ++i)
        stream.adler = uint32_t(adler32_combine(stream.adler, packed[i].adler, z_off_t(bands[i].size())));
    if (last) {
        uint8_t trailer[4];
        put_be32(trailer, stream.adler);
        packed.back().out.insert(packed.back().out.end(), trailer, trailer + 4);
    }
    for (const packed_band &band : packed)
        sink(band.out.data(), band.out.size());
    return true;
}
