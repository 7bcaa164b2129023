#include "tools/tessarn_map/png_write.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/safe_write.h"
#include "tools/tessarn_map/png_deflate.h"

constexpr int RGB_BYTES = 3;

static uint8_t stretch(unsigned value, unsigned max) { return uint8_t((value * 255 + max / 2) / max); }

static std::vector<rgb8> make_565_table()
{
    std::vector<rgb8> table(1 << 16);
    for (unsigned v = 0; v < table.size(); ++v)
        table[v] = {stretch((v >> 11) & 31, 31), stretch((v >> 5) & 63, 63), stretch(v & 31, 31)};
    return table;
}

// A table because big pictures convert a hundred million pixels.
rgb8 rgb_from_565(unsigned value)
{
    static const std::vector<rgb8> table = make_565_table();
    return table[value & 0xffff];
}

constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t BIT_DEPTH = 8;              // bits a channel or an index takes
constexpr uint8_t COLOUR_TYPE_RGB = 2;        // IHDR's colour types
constexpr uint8_t COLOUR_TYPE_INDEXED = 3;
constexpr int PNG_SIDE_MAX = 1000000;         // pixels a side, at most: what libpng reads by default
constexpr size_t IHDR_BYTES = 13;             // width, height, depth, colour type, compression, filter, interlace
constexpr size_t IHDR_DEPTH_AT = 8;           // the bit depth's byte in IHDR, after width and height
constexpr size_t IHDR_COLOUR_AT = 9;          // the colour type's, next to it
constexpr size_t CHUNK_HEAD_BYTES = 8;        // a chunk's length and type, before its bytes
constexpr size_t CHUNK_TYPE_AT = 4;           // the type's four letters, after the length
constexpr size_t BAND_BYTES = size_t(1) << 20;  // bytes a thread filters and deflates at a time, in whole rows (1 MiB)

// What sets a picture apart: its colour type and, for an indexed one, the palette.
struct png_kind {
    uint8_t colour_type;
    size_t bytes_per_pixel;
    const std::vector<rgb8> *palette;   // nullptr for RGB
    const rgb8 *transparent = nullptr;  // of an RGB picture, the colour that shows as transparent; nullptr for none
};

// One chunk: its length, type, bytes and the CRC of type and bytes.
static void write_chunk(safe_stream &out, const char (&type)[5], const uint8_t *bytes, size_t size)
{
    uint8_t head[CHUNK_HEAD_BYTES];
    put_be32(head, uint32_t(size));
    std::memcpy(head + CHUNK_TYPE_AT, type, CHUNK_HEAD_BYTES - CHUNK_TYPE_AT);
    uLong sum = crc32_z(0, head + CHUNK_TYPE_AT, CHUNK_HEAD_BYTES - CHUNK_TYPE_AT);
    if (size > 0)  // given no bytes (IEND), zlib would return its starting value, not the sum so far
        sum = crc32_z(sum, bytes, size);
    uint8_t crc[sizeof(uint32_t)];
    put_be32(crc, uint32_t(sum));
    safe_stream_write(out, head, sizeof head);
    safe_stream_write(out, bytes, size);
    safe_stream_write(out, crc, sizeof crc);
}

static void write_header(safe_stream &out, int w, int h, const png_kind &kind)
{
    safe_stream_write(out, PNG_SIGNATURE, sizeof PNG_SIGNATURE);
    uint8_t ihdr[IHDR_BYTES] = {};  // compression, filter method and interlace all 0: deflate, adaptive, none
    put_be32(ihdr, uint32_t(w));
    put_be32(ihdr + sizeof(uint32_t), uint32_t(h));
    ihdr[IHDR_DEPTH_AT] = BIT_DEPTH;
    ihdr[IHDR_COLOUR_AT] = kind.colour_type;
    write_chunk(out, "IHDR", ihdr, sizeof ihdr);
    if (kind.transparent) {
        // An RGB picture's transparent colour: three 16-bit samples.
        const uint8_t trns[] = {0, kind.transparent->r, 0, kind.transparent->g, 0, kind.transparent->b};
        write_chunk(out, "tRNS", trns, sizeof trns);
    }
    if (!kind.palette)
        return;
    std::vector<uint8_t> plte;
    for (const rgb8 &c : *kind.palette)
        plte.insert(plte.end(), {c.r, c.g, c.b});
    write_chunk(out, "PLTE", plte.data(), plte.size());
}

// Predicts a byte from its left, upper and upper-left neighbours, as PNG's
// Paeth filter does: the one nearest left + up - up_left, ties to the
// left, then up. Written without branches, so the compiler can do many at once.
static uint8_t paeth(int left, int up, int up_left)
{
    const int to_left = std::abs(up - up_left), to_up = std::abs(left - up_left),
              to_up_left = std::abs(left + up - 2 * up_left);
    const int up_or_corner = to_up <= to_up_left ? up : up_left;
    return uint8_t(to_left <= to_up && to_left <= to_up_left ? left : up_or_corner);
}

// Writes row's line bytes through one of PNG's filters into out; above is
// the row before (zeros for the first) and step the bytes of a pixel, the
// first pixel's left neighbours being zeros.
static void filter_row(png_filter filter, const uint8_t *row, const uint8_t *above, size_t line, size_t step,
                       uint8_t *out)
{
    const size_t first = std::min(step, line);
    switch (filter) {
    case png_filter::sub:
        std::memcpy(out, row, first);
        for (size_t i = first; i < line; ++i)
            out[i] = uint8_t(row[i] - row[i - step]);
        return;
    case png_filter::up:
        for (size_t i = 0; i < line; ++i)
            out[i] = uint8_t(row[i] - above[i]);
        return;
    case png_filter::average:
        for (size_t i = 0; i < first; ++i)
            out[i] = uint8_t(row[i] - above[i] / 2);
        for (size_t i = first; i < line; ++i)
            out[i] = uint8_t(row[i] - (row[i - step] + above[i]) / 2);
        return;
    case png_filter::paeth:
        for (size_t i = 0; i < first; ++i)
            out[i] = uint8_t(row[i] - above[i]);
        for (size_t i = first; i < line; ++i)
            out[i] = uint8_t(row[i] - paeth(row[i - step], above[i], above[i - step]));
        return;
    default:
        std::memcpy(out, row, line);
    }
}

// How far a filtered row is from all zeros: its bytes read as signed, summed in magnitude.
static size_t row_cost(const uint8_t *bytes, size_t line)
{
    size_t sum = 0;
    for (size_t i = 0; i < line; ++i)
        sum += size_t(std::abs(int(int8_t(bytes[i]))));
    return sum;
}

// The filter whose bytes for this row cost least, as libpng chooses; its bytes land in out.
static png_filter cheapest_filter(const uint8_t *row, const uint8_t *above, size_t line, size_t step,
                                  std::vector<uint8_t> &out, std::vector<uint8_t> &trial)
{
    png_filter best = png_filter::none;
    size_t best_cost = SIZE_MAX;
    for (png_filter f : {png_filter::none, png_filter::sub, png_filter::up, png_filter::average, png_filter::paeth}) {
        filter_row(f, row, above, line, step, trial.data());
        const size_t cost = row_cost(trial.data(), line);
        if (cost < best_cost) {
            best_cost = cost;
            best = f;
            out.swap(trial);
        }
    }
    return best;
}

// A band of rows as they were made, and the row above its first.
struct raw_band {
    std::vector<uint8_t> above;  // zeros above the picture's first row
    std::vector<uint8_t> rows;
};

// Makes rows from y to end into band; above is the row before y, and then the band's last.
static void make_band(const png_row_fn &row, int y, int end, std::vector<uint8_t> &above, raw_band &band)
{
    const size_t line = above.size();
    band.above = above;
    band.rows.resize(size_t(end - y) * line);
    for (uint8_t *at = band.rows.data(); y < end; ++y, at += line)
        row(y, at);
    above.assign(band.rows.end() - line, band.rows.end());
}

static void filter_band(const raw_band &band, png_filter filter, size_t step, std::vector<uint8_t> &out)
{
    const size_t line = band.above.size();
    std::vector<uint8_t> chosen(line), trial(line);
    out.resize(band.rows.size() / line * (line + 1));
    uint8_t *at = out.data();
    const uint8_t *above = band.above.data();
    for (const uint8_t *row = band.rows.data(); row != band.rows.data() + band.rows.size(); row += line) {
        if (filter == png_filter::adaptive) {
            *at = uint8_t(cheapest_filter(row, above, line, step, chosen, trial));
            std::memcpy(at + 1, chosen.data(), line);
        } else {
            *at = uint8_t(filter);
            filter_row(filter, row, above, line, step, at + 1);
        }
        at += line + 1;
        above = row;
    }
}

// The whole PNG file into out: the rows are made here, in order, a band
// for each thread at a time, and the bands filtered and deflated at once.
static bool encode_png(int w, int h, const png_kind &kind, png_packing packing, const png_row_fn &row,
                       safe_stream &out, std::string &error)
{
    if (w < 1 || h < 1 || w > PNG_SIDE_MAX || h > PNG_SIDE_MAX) {
        error = "a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels; a side is 1 to " +
                std::to_string(PNG_SIDE_MAX);
        return false;
    }
    write_header(out, w, h, kind);
    band_deflate stream = start_band_deflate({packing.level, packing.strategy});
    const size_t line = size_t(w) * kind.bytes_per_pixel;
    const int band_rows = int(std::clamp<size_t>(BAND_BYTES / (line + 1), 1, size_t(h)));
    std::vector<uint8_t> above(line, 0);
    std::vector<raw_band> made(stream.threads);
    std::vector<std::vector<uint8_t>> bands(stream.threads);
    const deflate_sink idat = [&](const uint8_t *bytes, size_t size) { write_chunk(out, "IDAT", bytes, size); };
    for (int y = 0; y < h;) {
        size_t count = 0;
        for (; count < stream.threads && y < h; ++count, y = std::min(h, y + band_rows))
            make_band(row, y, std::min(h, y + band_rows), above, made[count]);
        bands.resize(count);
        run_in_parallel(count, [&](size_t i) { filter_band(made[i], packing.filter, kind.bytes_per_pixel, bands[i]); });
        if (!deflate_bands(stream, bands, y == h, idat)) {
            error = stream.error;
            return false;
        }
    }
    write_chunk(out, "IEND", nullptr, 0);
    return true;
}

static bool write_png(const std::string &path, int w, int h, const png_kind &kind, png_packing packing,
                      const png_row_fn &row, std::string &error)
{
    safe_stream out;
    if (!safe_stream_open(out, path, error))
        return false;
    std::string png_error;
    if (!encode_png(w, h, kind, packing, row, out, png_error)) {
        safe_stream_abandon(out);
        error = "cannot make the picture for " + path + ": " + png_error;
        return false;
    }
    return safe_stream_finish(out, error);
}

bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error,
                   png_packing packing)
{
    return write_png(path, w, h, {COLOUR_TYPE_RGB, RGB_BYTES, nullptr}, packing, row, error);
}

bool write_png_rgb_keyed(const std::string &path, int w, int h, rgb8 transparent, const png_row_fn &row,
                         std::string &error, png_packing packing)
{
    return write_png(path, w, h, {COLOUR_TYPE_RGB, RGB_BYTES, nullptr, &transparent}, packing, row, error);
}

bool write_png_indexed(const std::string &path, int w, int h, const std::vector<rgb8> &palette,
                       const png_row_fn &row, png_packing packing, std::string &error)
{
    return write_png(path, w, h, {COLOUR_TYPE_INDEXED, 1, &palette}, packing, row, error);
}
