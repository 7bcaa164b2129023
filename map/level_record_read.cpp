// Reading the level record: the head checked before anything is unpacked,
// then the body unpacked as it is read, straight into the level's cells.
#include <zlib.h>
#include <zstd.h>

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "map/level_record.h"
#include "map/level_record_bytes.h"

using namespace level_record_bytes;

namespace {

// Also the size of the scratch buffer in drain, so neither reading nor skipping needs memory in
// step with the body.
constexpr size_t READ_PIECE = size_t(1) << 20;  // stored bytes read at a time

// The 32-bit numbers are filled through a table of pointers, so the table's order is their order
// in the file: moving an entry changes the format. Nothing is judged here; head_sound does that.
head read_head(const uint8_t *b)
{
    const uint8_t *p = b + FIELDS_OFFSET;
    head h{};
    uint32_t *fields[] = {&h.form, &h.width, &h.height, &h.tile_layers, &h.object_layers,
                          &h.cell_w, &h.cell_h, &h.next_id, &h.packing};
    for (uint32_t *f : fields) {
        *f = get32(p);
        p += 4;
    }
    h.stored = get64(p);
    h.unpacked = get64(p + 8);
    h.crc = get32(p + 16);
    return h;
}

// Lets unique_ptr free the zstd stream on every way out of read_level_record, a thrown bad_alloc
// included.
struct dstream_free {
    void operator()(ZSTD_DStream *z) const { ZSTD_freeDStream(z); }
};

// The body's bytes, unpacked as they are asked for; `left` counts what the
// head says is still to come, so that nothing is read past the body.
struct body_source {
    byte_source stored;
    // Counts bytes as the file stores them, while left counts bytes of the unpacked body. The two
    // run down at different speeds when the body is packed.
    uint64_t stored_left = 0;
    uint64_t left = 0;
    std::unique_ptr<ZSTD_DStream, dstream_free> z;  // none for a body stored as it is
    std::vector<uint8_t> in;
    // The part of in that zstd has not yet used; it points into in, so in must not be resized once
    // unpacking has begun.
    ZSTD_inBuffer at{nullptr, 0, 0};
    bool frame_ended = false;
    bool unpack_failed = false;     // the packed bytes are no zstd frame of the body
    // Runs over the unpacked bytes, whatever the packing, and starts from zlib's own initial
    // value.
    uLong crc = crc32(0, nullptr, 0);

    // Up to n stored bytes as they come.
    size_t read_stored(uint8_t *to, size_t n)
    {
        // Capped by the head's figure, so a source with more to give is still not read past the
        // stored body.
        n = size_t(std::min<uint64_t>(n, stored_left));
        size_t got = 0;
        while (got < n) {
            // A source may give fewer bytes than asked for without being at its end; only 0 stops
            // the loop.
            const size_t k = stored.get(stored.from, to + got, n - got);
            if (k == 0)
                break;
            got += k;
        }
        stored_left -= got;
        return got;
    }
    // Fills exactly n bytes or fails. Input left over from one call stays in at for the next, so a
    // field may start or end anywhere within a stored piece.
    bool unpack_into(uint8_t *to, size_t n)
    {
        ZSTD_outBuffer out{to, n, 0};
        while (out.pos < n) {
            if (at.pos == at.size) {
                at = {in.data(), read_stored(in.data(), in.size()), 0};
                if (at.size == 0)
                    return false;
            }
            const size_t r = ZSTD_decompressStream(z.get(), &out, &at);
            // zstd returns 0 when a frame is finished; finished with bytes still wanted means that
            // the frame holds less than the body should. The return sets the flag and gives false
            // in one go.
            if (ZSTD_isError(r) || (r == 0 && out.pos < n))
                return !(unpack_failed = true);
            frame_ended = r == 0;
        }
        return true;
    }
    // Both the checksum and left move on only when all n bytes have come. A request larger than
    // left is refused before anything is used up, so drain can still go on from the same place.
    bool take(void *to, size_t n)
    {
        if (n > left)
            return false;
        uint8_t *p = static_cast<uint8_t *>(to);
        if (!(z ? unpack_into(p, n) : read_stored(p, n) == n))
            return false;
        // crc32_z takes its length as size_t, where crc32 takes a narrower uInt.
        crc = crc32_z(crc, p, n);
        left -= n;
        return true;
    }
    // Whether the stored bytes end where the body does.
    bool ends_here()
    {
        if (!z)
            return stored_left == 0;
        // With one spare byte to write to, zstd can read the end of its frame, which may still be
        // unread when the last body byte is out. If the spare byte gets filled, the frame holds
        // more than the head says.
        uint8_t extra;
        while (!frame_ended) {
            ZSTD_outBuffer out{&extra, 1, 0};
            if (at.pos == at.size && (at = {in.data(), read_stored(in.data(), in.size()), 0}).size == 0)
                return false;
            const size_t r = ZSTD_decompressStream(z.get(), &out, &at);
            if (ZSTD_isError(r) || out.pos > 0)
                return !(unpack_failed = true);
            frame_ended = r == 0;
        }
        // Stored bytes after the frame's end, whether already in the buffer or still at the
        // source, also count as a wrong ending.
        return at.pos == at.size && stored_left == 0;
    }
    // Reads what is left of the body, for its checksum.
    void drain()
    {
        std::vector<uint8_t> scratch(READ_PIECE);
        while (left > 0 && take(scratch.data(), size_t(std::min<uint64_t>(left, scratch.size()))))
            ;
    }
};

// The body's fields read in order; once anything is amiss, every read fails.
struct body_reader {
    body_source &src;
    bool ok = true;

    // Once ok is false the source is not touched again, so callers may read several fields in a
    // row and test ok afterwards; the values read meanwhile are zeros or empty texts.
    bool take(void *to, size_t n) { return ok = ok && src.take(to, n); }
    uint8_t u8()
    {
        uint8_t v = 0;
        take(&v, 1);
        return v;
    }
    uint32_t u32()
    {
        uint8_t b[4] = {};
        take(b, 4);
        return get32(b);
    }
    double f64()
    {
        const uint64_t bits = uint64_t(u32()) | uint64_t(u32()) << 32;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::string text()
    {
        const uint32_t n = u32();
        // Tested before the string is made, so a damaged length cannot ask for more memory than
        // the limit or the rest of the body.
        if (n > TEXT_MAX || n > src.left)
            ok = false;
        if (!ok)
            return {};
        std::string s(n, '\0');
        take(&s[0], n);
        return s;
    }
    // A count of items each at least `least` bytes, never more than the body still holds.
    uint32_t count(size_t least)
    {
        const uint32_t n = u32();
        // Dividing avoids the overflow that n times least could give. With 100 bytes left and
        // items of at least 16, 100 / 16 is 6, so a count of 6 passes and 7 fails.
        if (src.left / least < n)
            ok = false;
        return ok ? n : 0;
    }
};

bool cell_valid(cell_t c) { return c == CELL_EMPTY || (c & ~(CELL_TILE | CELL_FLIPS)) == 0; }

void read_tile_layer(body_reader &r, tile_layer &layer, size_t cells)
{
    layer.name = r.text();
    layer.hidden = r.u8() != 0;
    // The layer's cells must all be in the body before memory is taken for them; dividing by 4
    // keeps the comparison from overflowing.
    if (!r.ok || r.src.left / 4 < cells) {
        r.ok = false;
        return;
    }
    layer.cells.resize(cells);
    r.take(layer.cells.data(), cells * sizeof(cell_t));
    // The bytes were copied as they lie, so a big-endian host turns each cell round in place.
    if (!HOST_LITTLE_ENDIAN)
        for (cell_t &c : layer.cells)
            c = get32(reinterpret_cast<const uint8_t *>(&c));
}

void read_object(body_reader &r, level_object &o)
{
    o.id = r.u32();
    o.name = r.text();
    o.type = r.text();
    for (double *v : {&o.x, &o.y, &o.width, &o.height, &o.rotation})
        *v = r.f64();
    const uint8_t shape = r.u8();
    // polyline is the highest value accepted; a larger byte fails the whole read, so the cast
    // below never reaches a level that is handed out.
    if (shape > uint8_t(object_shape::polyline))
        r.ok = false;
    o.shape = object_shape(shape);
    o.tile = r.u32();
    o.visible = r.u8() != 0;
    // A point is two 64-bit numbers, 16 bytes.
    for (uint32_t n = r.count(16); r.ok && n > 0; --n) {
        const double x = r.f64();
        o.points.push_back({x, r.f64()});
    }
    // A property is three texts, each at least its 4-byte length, so 12 bytes at the least.
    for (uint32_t n = r.count(12); r.ok && n > 0; --n) {
        object_property p;
        p.name = r.text();
        p.type = r.text();
        p.value = r.text();
        o.properties.push_back(std::move(p));
    }
}

// The caller sizes layers beforehand; this fills each one in turn. After a failure the remaining
// layers stay at empty values, and r.ok tells the caller to drop them all.
void read_object_layers(body_reader &r, std::vector<object_layer> &layers, int tile_layers)
{
    for (object_layer &layer : layers) {
        layer.name = r.text();
        layer.hidden = r.u8() != 0;
        layer.above_tile_layers = int(r.u32());
        // A stored value of 2^31 or more turns negative as an int, hence the lower bound. Equal to
        // tile_layers is allowed: the object layer then lies above every tile layer.
        if (layer.above_tile_layers < 0 || layer.above_tile_layers > tile_layers)
            r.ok = false;
        // Grown as read, so a count the body cannot back never takes memory.
        for (uint32_t n = r.count(20); r.ok && n > 0; --n) {
            layer.objects.emplace_back();
            read_object(r, layer.objects.back());
        }
    }
}

// Needs a head that head_sound has passed, since the sizes go straight into ints and resizes. The
// reason it gives is provisional: read_level reports it only if the ending and the checksum are
// right.
bool read_body(body_reader &r, const head &h, level &lv, std::string &why)
{
    lv.width = int(h.width);
    lv.height = int(h.height);
    lv.cell_w_px = int(h.cell_w);
    lv.cell_h_px = int(h.cell_h);
    lv.next_object_id = h.next_id;
    lv.layers.resize(h.tile_layers);
    for (tile_layer &layer : lv.layers) {
        read_tile_layer(r, layer, layer_cells(lv));
        for (size_t i = 0; r.ok && i < layer.cells.size(); ++i)
            if (!cell_valid(layer.cells[i]))
                return why = "the level's cells hold a value no cell has", false;
    }
    lv.object_layers.resize(h.object_layers);
    read_object_layers(r, lv.object_layers, int(h.tile_layers));
    // Bytes left over are as wrong as bytes lacking: the body must be used up exactly.
    if (!r.ok || r.src.left != 0)
        return why = "the level's record does not hold what its head says", false;
    return true;
}

// The form comes first, because the other numbers mean something only in a known form. The caller
// must have made sure that size is at least LEVEL_RECORD_HEAD, or the subtraction below would wrap
// round.
bool head_sound(const head &h, uint64_t size, std::string &why)
{
    if (h.form != LEVEL_RECORD_FORM)
        return why = "it is a level record of form " + std::to_string(h.form) + ", which this program does not know",
               false;
    if (!level_size_allowed(h.width, h.height, h.tile_layers))
        return why = "its size, " + std::to_string(h.width) + " x " + std::to_string(h.height) + " cells in " +
                     std::to_string(h.tile_layers) + " layers, is none a level has",
               false;
    if (h.packing > PACK_ZSTD || h.cell_w == 0 || h.cell_h == 0 || h.object_layers > 1u << 16)
        return why = "its head is damaged", false;
    if (h.unpacked > LEVEL_RECORD_BYTES_MAX)
        return why = "its cells and objects take more memory than any level", false;
    // For a file of LEVEL_RECORD_HEAD + 1000 bytes, stored must be 1000, and with PACK_NONE
    // unpacked must be 1000 too.
    if (h.stored != size - LEVEL_RECORD_HEAD || (h.packing == PACK_NONE && h.stored != h.unpacked))
        return why = "it is cut short or has bytes after its end", false;
    return true;
}

struct memory_bytes {
    const uint8_t *at;
    size_t left;
};

// Gives 0 once nothing is left, which is how a byte_source tells its end.
size_t from_memory(void *from, uint8_t *bytes, size_t size)
{
    memory_bytes &m = *static_cast<memory_bytes *>(from);
    const size_t n = std::min(size, m.left);
    std::memcpy(bytes, m.at, n);
    m.at += n;
    m.left -= n;
    return n;
}

// A body that does not read as its head says is first read to its end, so
// that damage is told as damage rather than as what it looks like.
bool read_level(body_source &src, const head &h, level &lv, std::string &why)
{
    level read;
    body_reader r{src};
    std::string problem;
    const bool parsed = read_body(r, h, read, problem);
    if (!parsed)
        src.drain();
    // The order matters: ends_here looks for the frame's end and so makes sense only when the
    // whole body has been taken.
    const bool ends = !src.unpack_failed && src.left == 0 && src.ends_here();
    if (!ends && h.packing == PACK_ZSTD)
        return why = "the level's packed cells do not unpack", false;
    if (!ends)
        return why = "it is cut short or has bytes after its end", false;
    if (src.crc != h.crc)
        return why = "its checksum does not match: the file is damaged", false;
    if (!parsed)
        return why = problem, false;
    // All work is done on the local level and lv is assigned last, so a failure or a thrown
    // bad_alloc before that leaves lv as it was.
    level_rebuilt(read);
    lv = std::move(read);
    return true;
}

}  // namespace

bool read_level_record(const uint8_t *head_bytes, byte_source body, uint64_t size, level &lv, std::string &why)
{
    if (size < uint64_t(LEVEL_RECORD_HEAD))
        return why = "it is cut short inside its head", false;
    if (!is_level_record(head_bytes, LEVEL_RECORD_HEAD))
        return why = "it is not a level record", false;
    const head h = read_head(head_bytes);
    if (!head_sound(h, size, why))
        return false;
    try {
        body_source src;
        src.stored = body;
        src.stored_left = h.stored;
        src.left = h.unpacked;
        if (h.packing == PACK_ZSTD) {
            src.z.reset(ZSTD_createDStream());
            // Thrown so that a failed creation gives the same reason as the other failed
            // allocations.
            if (!src.z)
                throw std::bad_alloc();
            src.in.resize(READ_PIECE);
        }
        return read_level(src, h, lv, why);
    } catch (const std::bad_alloc &) {
        return why = "there is not memory enough to hold it", false;
    } catch (const std::length_error &) {
        return why = "there is not memory enough to hold it", false;
    }
}

bool decode_level_record(const uint8_t *bytes, size_t size, level &lv, std::string &why)
{
    // Must come before the subtraction below, which would wrap for a shorter input.
    if (size < size_t(LEVEL_RECORD_HEAD))
        return why = "it is cut short inside its head", false;
    memory_bytes m{bytes + LEVEL_RECORD_HEAD, size - LEVEL_RECORD_HEAD};
    return read_level_record(bytes, {&m, from_memory}, size, lv, why);
}

bool decode_object_layers(const uint8_t *bytes, size_t size, int tile_layers, std::vector<object_layer> &layers,
                          uint32_t &next_id)
{
    memory_bytes m{bytes, size};
    body_source src;
    src.stored = {&m, from_memory};
    // These bytes are never packed, so the stored and the unpacked counts are the same.
    src.stored_left = src.left = size;
    body_reader r{src};
    try {
        const uint32_t id = r.u32();
        // An object layer takes at least 13 bytes: 4 for the name's length, 1 for hidden, 4 for
        // its place and 4 for the count of objects.
        std::vector<object_layer> read(r.count(13));
        read_object_layers(r, read, tile_layers);
        // There is no checksum here; the bytes must parse and be used up exactly. Only then are
        // layers and next_id changed.
        if (!r.ok || src.left != 0)
            return false;
        layers = std::move(read);
        next_id = id;
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}
