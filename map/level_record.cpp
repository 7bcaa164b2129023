#include "map/level_record.h"

#include <zlib.h>
#include <zstd.h>

#include <cstring>
#include <new>

#include "map/map_record.h"

namespace {

constexpr char MAGIC[] = "TESSARN";            // with its zero byte, as the map file begins
constexpr uint32_t VERSION_BITS = 0x3f800000;  // 1.0f, which the map file's reader refuses
constexpr char TAG[] = "LEVL";
constexpr int TAG_OFFSET = 12;
constexpr uint32_t PACK_NONE = 0, PACK_ZSTD = 1;
constexpr int PACK_LEVEL = 1;                  // zstd's fastest: a level is mostly runs of like cells
constexpr size_t STAGE_BYTES = size_t(1) << 20; // the body is packed a piece at a time
constexpr uint32_t TEXT_MAX = 1u << 16;        // bytes of one name, type or value

struct head {
    uint32_t form, width, height, tile_layers, object_layers, cell_w, cell_h, next_id, packing;
    uint64_t stored, unpacked;
    uint32_t crc;
};

void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t get32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t get64(const uint8_t *p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }

// The body's bytes as they are made, handed on a stage at a time.
struct body_writer {
    std::vector<uint8_t> stage;
    uint64_t bytes = 0;
    uLong crc = crc32(0, nullptr, 0);
    void (*flush_to)(body_writer &, bool last) = nullptr;
    ZSTD_CCtx *z = nullptr;
    std::vector<uint8_t> *out = nullptr;

    void put(const void *data, size_t n)
    {
        const uint8_t *p = static_cast<const uint8_t *>(data);
        stage.insert(stage.end(), p, p + n);
        if (stage.size() >= STAGE_BYTES)
            flush(false);
    }
    void u8(uint8_t v) { put(&v, 1); }
    void u32(uint32_t v)
    {
        uint8_t b[4];
        put32(b, v);
        put(b, 4);
    }
    void f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(uint32_t(bits));
        u32(uint32_t(bits >> 32));
    }
    void text(const std::string &s)
    {
        u32(uint32_t(s.size()));
        put(s.data(), s.size());
    }
    void flush(bool last)
    {
        crc = crc32(crc, stage.data(), uInt(stage.size()));
        bytes += stage.size();
        flush_to(*this, last);
        stage.clear();
    }
};

void store_plain(body_writer &w, bool) { w.out->insert(w.out->end(), w.stage.begin(), w.stage.end()); }

void store_packed(body_writer &w, bool last)
{
    ZSTD_inBuffer in{w.stage.data(), w.stage.size(), 0};
    for (;;) {
        const size_t at = w.out->size();
        w.out->resize(at + ZSTD_CStreamOutSize());
        ZSTD_outBuffer out{w.out->data() + at, ZSTD_CStreamOutSize(), 0};
        const size_t left = ZSTD_compressStream2(w.z, &out, &in, last ? ZSTD_e_end : ZSTD_e_continue);
        w.out->resize(at + out.pos);
        if (ZSTD_isError(left))
            throw std::bad_alloc();
        if (last ? left == 0 : in.pos == in.size)
            return;
    }
}

void write_layer_cells(body_writer &w, const tile_layer &layer)
{
    uint8_t b[4];
    for (cell_t cell : layer.cells) {
        put32(b, cell);
        w.put(b, 4);
    }
}

void write_object(body_writer &w, const level_object &o)
{
    w.u32(o.id);
    w.text(o.name);
    w.text(o.type);
    for (double v : {o.x, o.y, o.width, o.height, o.rotation})
        w.f64(v);
    w.u8(uint8_t(o.shape));
    w.u32(o.tile);
    w.u8(o.visible);
    w.u32(uint32_t(o.points.size()));
    for (const object_point &p : o.points) {
        w.f64(p.x);
        w.f64(p.y);
    }
    w.u32(uint32_t(o.properties.size()));
    for (const object_property &p : o.properties) {
        w.text(p.name);
        w.text(p.type);
        w.text(p.value);
    }
}

void write_body(body_writer &w, const level &lv)
{
    for (const tile_layer &layer : lv.layers) {
        w.text(layer.name);
        w.u8(layer.hidden);
        write_layer_cells(w, layer);
    }
    for (const object_layer &layer : lv.object_layers) {
        w.text(layer.name);
        w.u8(layer.hidden);
        w.u32(uint32_t(layer.above_tile_layers));
        w.u32(uint32_t(layer.objects.size()));
        for (const level_object &o : layer.objects)
            write_object(w, o);
    }
    w.flush(true);
}

// The body written through `store`; its bytes, count and checksum in w.
void make_body(const level &lv, body_writer &w, std::vector<uint8_t> &out, bool packed)
{
    w.out = &out;
    w.flush_to = packed ? store_packed : store_plain;
    if (packed) {
        w.z = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(w.z, ZSTD_c_compressionLevel, PACK_LEVEL);
    }
    try {
        write_body(w, lv);
    } catch (...) {
        ZSTD_freeCCtx(w.z);
        throw;
    }
    ZSTD_freeCCtx(w.z);
}

void write_head(std::vector<uint8_t> &out, const level &lv, uint32_t packing, uint64_t stored, const body_writer &w)
{
    uint8_t *h = out.data();
    std::memcpy(h, MAGIC, sizeof MAGIC);
    put32(h + MAP_VERSION_OFFSET, VERSION_BITS);
    std::memcpy(h + TAG_OFFSET, TAG, 4);
    const uint32_t fields[] = {LEVEL_RECORD_FORM, uint32_t(lv.width), uint32_t(lv.height), uint32_t(lv.layers.size()),
                               uint32_t(lv.object_layers.size()), uint32_t(lv.cell_w_px), uint32_t(lv.cell_h_px),
                               lv.next_object_id, packing};
    uint8_t *p = h + TAG_OFFSET + 4;
    for (uint32_t v : fields) {
        put32(p, v);
        p += 4;
    }
    for (uint64_t v : {stored, w.bytes}) {
        put32(p, uint32_t(v));
        put32(p + 4, uint32_t(v >> 32));
        p += 8;
    }
    put32(p, uint32_t(w.crc));
}

// ---------------------------------------------------------------- reading

head read_head(const uint8_t *b)
{
    const uint8_t *p = b + TAG_OFFSET + 4;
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

// The body's bytes read in order; once anything is amiss, every read fails.
struct body_reader {
    const uint8_t *at, *end;
    bool ok = true;

    bool take(void *to, size_t n)
    {
        if (!ok || size_t(end - at) < n)
            return ok = false;
        std::memcpy(to, at, n);
        at += n;
        return true;
    }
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
        if (n > TEXT_MAX || size_t(end - at) < n)
            ok = false;
        if (!ok)
            return {};
        std::string s(reinterpret_cast<const char *>(at), n);
        at += n;
        return s;
    }
    // A count of items each at least `least` bytes, never more than the body still holds.
    uint32_t count(size_t least)
    {
        const uint32_t n = u32();
        if (size_t(end - at) / least < n)
            ok = false;
        return ok ? n : 0;
    }
};

void read_tile_layer(body_reader &r, tile_layer &layer, size_t cells)
{
    layer.name = r.text();
    layer.hidden = r.u8() != 0;
    if (!r.ok || size_t(r.end - r.at) / 4 < cells) {
        r.ok = false;
        return;
    }
    layer.cells.resize(cells);
    for (size_t i = 0; i < cells; ++i)
        layer.cells[i] = get32(r.at + 4 * i);
    r.at += 4 * cells;
}

bool cell_valid(cell_t c) { return c == CELL_EMPTY || (c & ~(CELL_TILE | CELL_FLIPS)) == 0; }

void read_object(body_reader &r, level_object &o)
{
    o.id = r.u32();
    o.name = r.text();
    o.type = r.text();
    for (double *v : {&o.x, &o.y, &o.width, &o.height, &o.rotation})
        *v = r.f64();
    const uint8_t shape = r.u8();
    if (shape > uint8_t(object_shape::polyline))
        r.ok = false;
    o.shape = object_shape(shape);
    o.tile = r.u32();
    o.visible = r.u8() != 0;
    o.points.resize(r.count(16));
    for (object_point &p : o.points) {
        p.x = r.f64();
        p.y = r.f64();
    }
    o.properties.resize(r.count(12));
    for (object_property &p : o.properties) {
        p.name = r.text();
        p.type = r.text();
        p.value = r.text();
    }
}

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
    for (object_layer &layer : lv.object_layers) {
        layer.name = r.text();
        layer.hidden = r.u8() != 0;
        layer.above_tile_layers = int(r.u32());
        if (layer.above_tile_layers < 0 || layer.above_tile_layers > int(h.tile_layers))
            r.ok = false;
        layer.objects.resize(r.count(20));
        for (level_object &o : layer.objects)
            read_object(r, o);
    }
    if (!r.ok || r.at != r.end)
        return why = "the level's record does not hold what its head says", false;
    return true;
}

bool unpack(const uint8_t *stored, const head &h, std::vector<uint8_t> &body, std::string &why)
{
    body.resize(size_t(h.unpacked));
    if (h.packing == PACK_NONE) {
        std::memcpy(body.data(), stored, body.size());
        return true;
    }
    const size_t got = ZSTD_decompress(body.data(), body.size(), stored, size_t(h.stored));
    if (ZSTD_isError(got) || got != body.size())
        return why = "the level's packed cells do not unpack", false;
    return true;
}

bool head_sound(const head &h, size_t size, std::string &why)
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
    if (h.stored != size - LEVEL_RECORD_HEAD || (h.packing == PACK_NONE && h.stored != h.unpacked))
        return why = "it is cut short or has bytes after its end", false;
    return true;
}

}  // namespace

bool is_level_record(const uint8_t *bytes, size_t size)
{
    return size >= size_t(TAG_OFFSET + 4) && std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0 &&
           get32(bytes + MAP_VERSION_OFFSET) == VERSION_BITS && std::memcmp(bytes + TAG_OFFSET, TAG, 4) == 0;
}

std::vector<uint8_t> encode_level_record(const level &lv)
{
    std::vector<uint8_t> out(LEVEL_RECORD_HEAD);
    body_writer packed;
    make_body(lv, packed, out, true);
    uint32_t packing = PACK_ZSTD;
    if (out.size() - LEVEL_RECORD_HEAD >= packed.bytes) {  // packing did not pay
        out.resize(LEVEL_RECORD_HEAD);
        body_writer plain;
        make_body(lv, plain, out, false);
        packing = PACK_NONE;
    }
    write_head(out, lv, packing, out.size() - LEVEL_RECORD_HEAD, packed);
    return out;
}

bool decode_level_record(const uint8_t *bytes, size_t size, level &lv, std::string &why)
{
    if (size < size_t(LEVEL_RECORD_HEAD))
        return why = "it is cut short inside its head", false;
    if (!is_level_record(bytes, size))
        return why = "it is not a level record", false;
    const head h = read_head(bytes);
    if (!head_sound(h, size, why))
        return false;
    try {
        std::vector<uint8_t> body;
        if (!unpack(bytes + LEVEL_RECORD_HEAD, h, body, why))
            return false;
        if (crc32(crc32(0, nullptr, 0), body.data(), uInt(body.size())) != h.crc)
            return why = "its checksum does not match: the file is damaged", false;
        level read;
        body_reader r{body.data(), body.data() + body.size()};
        if (!read_body(r, h, read, why))
            return false;
        level_rebuilt(read);
        lv = std::move(read);
    } catch (const std::bad_alloc &) {
        return why = "there is not memory enough to hold it", false;
    }
    return true;
}
