// One zlib stream packed by several threads at once, as pigz does: the
// bytes come in bands, each band is deflated on its own thread with the
// 32 KiB before it as its dictionary (so the packing barely loses), and
// the pieces, joined in order, are one stream any zlib reader unpacks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How the stream is packed: zlib's level and strategy.
struct deflate_settings {
    int level;     // 1 (fastest) to 9 (smallest)
    int strategy;  // Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...
};

// Takes each finished piece of the stream, in order.
using deflate_sink = std::function<void(const uint8_t *bytes, size_t size)>;

// The stream so far: what the next bands need from the ones before them.
struct band_deflate {
    deflate_settings settings{};
    unsigned threads = 1;         // bands packed at once, 1 to BAND_THREADS_MAX
    bool started = false;         // the zlib header has gone out
    uint32_t adler = 1;           // adler32 of every byte given so far
    std::vector<uint8_t> window;  // the last bytes given, at most the 32 KiB deflate looks back
    std::string error;            // zlib's reason for the first failure; once set, nothing more is packed
};

constexpr unsigned BAND_THREADS_MAX = 8;  // threads one picture may take of a shared machine

// Stores value at at[0..3], most significant byte first, as zlib and PNG do.
void put_be32(uint8_t *at, uint32_t value);

// A stream packed by as many threads as the process has cores, at most BAND_THREADS_MAX.
band_deflate start_band_deflate(deflate_settings settings);

// Packs bands (at most threads of them, each non-empty) at once and hands
// their pieces to sink in order; last ends the stream with its checksum.
// False, with error set, if zlib failed.
bool deflate_bands(band_deflate &stream, const std::vector<std::vector<uint8_t>> &bands, bool last,
                   const deflate_sink &sink);

// Runs job(0) to job(count - 1) at once, each but the first on a thread of
// its own (or here, where the system gives no thread), and waits for all.
void run_in_parallel(size_t count, const std::function<void(size_t)> &job);
