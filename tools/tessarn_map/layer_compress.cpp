/*
 * Unpacks and packs layer bytes with zlib, gzip or zstd, or copies them when there is no
 * compression. unpack_exactly and pack choose the library by the enum value. Both unpackers work
 * alike: they offer one byte of room more than wanted, run until the stream ends, the input is
 * spent or the room is full, and let judge compare the counts. The output buffer is therefore
 * fixed at want + 1 bytes, whatever the packed data would grow to.
 */
#include "tools/tessarn_map/layer_compress.h"

#include <zlib.h>
#include <zstd.h>

constexpr int ZLIB_WINDOW_BITS = 15;  // the largest window, which every zlib stream fits
constexpr int GZIP_HEADER_BITS = 16;  // added to the window bits: the stream has a gzip header
constexpr int ZLIB_MEMORY_LEVEL = 8;  // zlib's own default
constexpr int ZSTD_WINDOW_LOG_MAX = 24;  // 16 MiB of history at most: a frame asking more is refused, not allocated

// Each compression by the name a Tiled file gives it; "" for none.
static const struct {
    layer_compression compression;
    const char *name;
} NAMES[] = {
    {layer_compression::none, ""},
    {layer_compression::zlib, "zlib"},
    {layer_compression::gzip, "gzip"},
    {layer_compression::zstd, "zstd"},
};

// Names must match exactly, case included. When none does, compression keeps the value it had.
bool compression_named(const std::string &name, layer_compression &compression)
{
    for (const auto &n : NAMES)
        if (name == n.name) {
            compression = n.compression;
            return true;
        }
    return false;
}

const char *compression_name(layer_compression compression)
{
    for (const auto &n : NAMES)
        if (compression == n.compression)
            return n.name;
    return "";
}

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

// The verdict once the output is full or the input is spent: one byte of
// room past want shows data that would have gone on growing.
static bool judge(const char *name, bool ended, size_t made, size_t want, std::string &error)
{
    const std::string need = " of the " + std::to_string(want) + " bytes the cells need";
    // This test comes first because a full buffer usually stops the loop before the stream's end
    // is seen, and would otherwise be reported as ending early. With want 400, 401 bytes made is
    // too much, 250 without an end is cut short, and 250 with an end is too few.
    if (made > want)
        return fault(error, std::string("the ") + name + " data unpacks to more than the " + std::to_string(want) +
                                " bytes the cells need");
    if (!ended)
        return fault(error, std::string("the ") + name + " data ends early, after " + std::to_string(made) + need);
    if (made < want)
        return fault(error, std::string("the ") + name + " data holds only " + std::to_string(made) + need);
    return true;
}

// Only for zlib and gzip: any value but gzip is read as a zlib stream.
static bool inflate_exactly(layer_compression compression, const std::vector<uint8_t> &packed, size_t want,
                            std::vector<uint8_t> &bytes, std::string &error)
{
    const char *name = compression_name(compression);
    // Zeroing the struct selects zlib's default allocators and gives inflateInit2 the empty input
    // it looks at.
    z_stream z{};
    // 15 for a zlib stream, 15 + 16 = 31 for gzip. Each setting accepts only its own header, so
    // data under the wrong name fails as damaged.
    const int window = ZLIB_WINDOW_BITS + (compression == layer_compression::gzip ? GZIP_HEADER_BITS : 0);
    if (inflateInit2(&z, window) != Z_OK)
        return fault(error, "out of memory unpacking the layer data");
    bytes.assign(want + 1, 0);
    z.next_in = const_cast<Bytef *>(packed.data());
    z.avail_in = uInt(packed.size());
    z.next_out = bytes.data();
    z.avail_out = uInt(bytes.size());
    int got = Z_OK;
    // When the input runs out mid-stream, inflate can make no progress and returns Z_BUF_ERROR,
    // which ends the loop.
    while (got == Z_OK && z.avail_out > 0)
        got = inflate(&z, Z_NO_FLUSH);
    const size_t made = bytes.size() - z.avail_out;
    // Z_BUF_ERROR is left out on purpose of this list: it means the input ran out, which judge
    // reports as ending early. Z_NEED_DICT counts as damage because no dictionary is ever
    // supplied.
    const bool damaged = got == Z_DATA_ERROR || got == Z_NEED_DICT || got == Z_MEM_ERROR;
    inflateEnd(&z);
    // z.msg points to a constant string inside zlib, so it can still be read after inflateEnd.
    if (damaged)
        return fault(error, std::string("the ") + name + " data is damaged" + (z.msg ? std::string(": ") + z.msg : ""));
    if (!judge(name, got == Z_STREAM_END, made, want, error))
        return false;
    // Drops the spare byte that was there only to reveal surplus output.
    bytes.resize(want);
    return true;
}

static bool zstd_exactly(const std::vector<uint8_t> &packed, size_t want, std::vector<uint8_t> &bytes,
                         std::string &error)
{
    ZSTD_DCtx *z = ZSTD_createDCtx();
    if (!z)
        return fault(error, "out of memory unpacking the layer data");
    ZSTD_DCtx_setParameter(z, ZSTD_d_windowLogMax, ZSTD_WINDOW_LOG_MAX);
    bytes.assign(want + 1, 0);
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    ZSTD_outBuffer out{bytes.data(), bytes.size(), 0};
    size_t left = 1;  // nonzero until a frame is complete
    while (left != 0 && out.pos < out.size && !ZSTD_isError(left)) {
        // Either position moving counts as progress, since a call may only take input or only
        // flush output. A call that moves neither would repeat forever.
        const size_t before = in.pos + out.pos;
        left = ZSTD_decompressStream(z, &out, &in);
        if (!ZSTD_isError(left) && left != 0 && in.pos + out.pos == before)
            break;  // the input is spent mid-frame
    }
    // Freed before the verdict, so every return below leaves nothing behind. The error code in
    // left does not depend on the context.
    ZSTD_freeDCtx(z);
    if (ZSTD_isError(left))
        return fault(error, std::string("the zstd data is damaged: ") + ZSTD_getErrorName(left));
    if (!judge("zstd", left == 0, out.pos, want, error))
        return false;
    bytes.resize(want);
    return true;
}

bool unpack_exactly(layer_compression compression, const std::vector<uint8_t> &packed, size_t want,
                    std::vector<uint8_t> &bytes, std::string &error)
{
    if (compression == layer_compression::zstd)
        return zstd_exactly(packed, want, bytes, error);
    // With zstd handled above, only zlib and gzip reach inflate_exactly.
    if (compression != layer_compression::none)
        return inflate_exactly(compression, packed, want, bytes, error);
    bytes = packed;
    if (bytes.size() != want)
        return fault(error, "the data holds " + std::to_string(bytes.size()) + " bytes where the cells need " +
                                std::to_string(want));
    return true;
}

static bool deflate_all(bool gzip, const std::vector<uint8_t> &bytes, std::vector<uint8_t> &packed)
{
    z_stream z{};
    const int window = ZLIB_WINDOW_BITS + (gzip ? GZIP_HEADER_BITS : 0);
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, ZLIB_MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound needs the initialised stream and gives the worst-case size, so the single
    // Z_FINISH call below has room to complete.
    packed.assign(deflateBound(&z, uLong(bytes.size())), 0);
    z.next_in = const_cast<Bytef *>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    // Cuts the worst-case buffer down to the bytes really written.
    packed.resize(z.total_out);
    deflateEnd(&z);
    return done;
}

bool pack(layer_compression compression, const std::vector<uint8_t> &bytes, std::vector<uint8_t> &packed,
          std::string &error)
{
    bool done = true;
    if (compression == layer_compression::zstd) {
        packed.assign(ZSTD_compressBound(bytes.size()), 0);
        const size_t size =
            ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), ZSTD_CLEVEL_DEFAULT);
        // On failure size is an error code, a huge number as a size_t, so the buffer is emptied
        // instead of resized to it.
        done = !ZSTD_isError(size);
        packed.resize(done ? size : 0);
    } else if (compression != layer_compression::none) {
        done = deflate_all(compression == layer_compression::gzip, bytes, packed);
    } else {
        packed = bytes;
    }
    if (!done)
        error = std::string("cannot pack the layer data with ") + compression_name(compression);
    return done;
}
