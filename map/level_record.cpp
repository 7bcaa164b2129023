#include "map/level_record.h"

#include <zlib.h>
#include <zstd.h>

#include <cstring>
#include <new>

#include "map/level_record_bytes.h"
#include "map/map_record.h"

using namespace level_record_bytes;

namespace {

constexpr int PACK_LEVEL = 1;                   // zstd's fastest: a level is mostly runs of like cells
constexpr int PACK_WORKERS = 4;                 // zstd's own threads for packing: a level of unlike cells packs in half the time
constexpr size_t STAGE_BYTES = size_t(1) << 20; // the body is packed a piece at a time
constexpr size_t CELLS_A_PIECE = STAGE_BYTES / sizeof(cell_t);

// The body's bytes as they are made, handed on to the sink a stage at a
// time, packed on the way when z is set.
struct body_writer {
    byte_sink sink;
    ZSTD_CCtx *z = nullptr;
    std::vector<uint8_t> stage, packed;
    uint64_t bytes = 0, stored = 0;
    uLong crc = crc32(0, nullptr, 0);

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
    // Bytes handed on as they lie, without a stage: a layer's cells.
    void put_direct(const uint8_t *data, size_t n)
    {
        flush(false);
        store(data, n, false);
    }
    void flush(bool last)
    {
        store(stage.data(), stage.size(), last);
        stage.clear();
    }
    void store(const uint8_t *data, size_t n, bool last)
    {
        crc = crc32_z(crc, data, n);
        bytes += n;
        if (z)
            return pack(data, n, last);
        if (n > 0)
            sink.put(sink.to, data, n);
        stored += n;
    }
    void pack(const uint8_t *data, size_t n, bool last)
    {
        ZSTD_inBuffer in{data, n, 0};
        packed.resize(ZSTD_CStreamOutSize());
        for (;;) {
            ZSTD_outBuffer out{packed.data(), packed.size(), 0};
            const size_t left = ZSTD_compressStream2(z, &out, &in, last ? ZSTD_e_end : ZSTD_e_continue);
            if (ZSTD_isError(left))
                throw std::bad_alloc();
            if (out.pos > 0)
                sink.put(sink.to, packed.data(), out.pos);
            stored += out.pos;
            if (last ? left == 0 : in.pos == in.size)
                return;
        }
    }
};

void write_layer_cells(body_writer &w, const tile_layer &layer)
{
    const cell_t *cells = layer.cells.data();
    if (HOST_LITTLE_ENDIAN)
        return w.put_direct(reinterpret_cast<const uint8_t *>(cells), layer.cells.size() * sizeof(cell_t));
    std::vector<uint8_t> piece;
    for (size_t i = 0; i < layer.cells.size(); i += CELLS_A_PIECE) {
        const size_t n = std::min(CELLS_A_PIECE, layer.cells.size() - i);
        piece.resize(n * sizeof(cell_t));
        for (size_t k = 0; k < n; ++k)
            put32(piece.data() + 4 * k, cells[i + k]);
        w.put_direct(piece.data(), piece.size());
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

void write_object_layers(body_writer &w, const std::vector<object_layer> &layers)
{
    for (const object_layer &layer : layers) {
        w.text(layer.name);
        w.u8(layer.hidden);
        w.u32(uint32_t(layer.above_tile_layers));
        w.u32(uint32_t(layer.objects.size()));
        for (const level_object &o : layer.objects)
            write_object(w, o);
    }
}

void write_body(body_writer &w, const level &lv)
{
    for (const tile_layer &layer : lv.layers) {
        w.text(layer.name);
        w.u8(layer.hidden);
        write_layer_cells(w, layer);
    }
    write_object_layers(w, lv.object_layers);
    w.flush(true);
}

ZSTD_CCtx *packer()
{
    ZSTD_CCtx *z = ZSTD_createCCtx();
    if (!z)
        throw std::bad_alloc();
    ZSTD_CCtx_setParameter(z, ZSTD_c_compressionLevel, PACK_LEVEL);
    if (PACK_WORKERS > 0)
        ZSTD_CCtx_setParameter(z, ZSTD_c_nbWorkers, PACK_WORKERS);  // refused by a library without threads: packs on ours
    return z;
}

void write_head(uint8_t *h, const level &lv, uint32_t packing, const body_writer &w)
{
    std::memcpy(h, MAGIC, sizeof MAGIC);
    put32(h + MAP_VERSION_OFFSET, VERSION_BITS);
    std::memcpy(h + TAG_OFFSET, TAG, 4);
    const uint32_t fields[] = {LEVEL_RECORD_FORM, uint32_t(lv.width), uint32_t(lv.height), uint32_t(lv.layers.size()),
                               uint32_t(lv.object_layers.size()), uint32_t(lv.cell_w_px), uint32_t(lv.cell_h_px),
                               lv.next_object_id, packing};
    uint8_t *p = h + FIELDS_OFFSET;
    for (uint32_t v : fields) {
        put32(p, v);
        p += 4;
    }
    for (uint64_t v : {w.stored, w.bytes}) {
        put32(p, uint32_t(v));
        put32(p + 4, uint32_t(v >> 32));
        p += 8;
    }
    put32(p, uint32_t(w.crc));
}

void append_to(void *to, const uint8_t *bytes, size_t size)
{
    std::vector<uint8_t> &out = *static_cast<std::vector<uint8_t> *>(to);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

bool is_level_record(const uint8_t *bytes, size_t size)
{
    return size >= size_t(TAG_OFFSET + 4) && std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0 &&
           get32(bytes + MAP_VERSION_OFFSET) == VERSION_BITS && std::memcmp(bytes + TAG_OFFSET, TAG, 4) == 0;
}

level_record_made stream_level_record(const level &lv, bool pack, byte_sink sink)
{
    body_writer w;
    w.sink = sink;
    w.stage.reserve(STAGE_BYTES + 4096);
    if (pack)
        w.z = packer();
    try {
        write_body(w, lv);
    } catch (...) {
        ZSTD_freeCCtx(w.z);
        throw;
    }
    ZSTD_freeCCtx(w.z);
    level_record_made made;
    write_head(made.head, lv, pack ? PACK_ZSTD : PACK_NONE, w);
    made.stored = w.stored;
    made.unpacked = w.bytes;
    return made;
}

std::vector<uint8_t> encode_level_record(const level &lv)
{
    std::vector<uint8_t> out(LEVEL_RECORD_HEAD);
    level_record_made made = stream_level_record(lv, true, {&out, append_to});
    if (!made.packing_paid()) {
        out.resize(LEVEL_RECORD_HEAD);
        made = stream_level_record(lv, false, {&out, append_to});
    }
    std::memcpy(out.data(), made.head, LEVEL_RECORD_HEAD);
    return out;
}

std::vector<uint8_t> encode_object_layers(const level &lv)
{
    std::vector<uint8_t> out;
    body_writer w;
    w.sink = {&out, append_to};
    w.u32(lv.next_object_id);
    w.u32(uint32_t(lv.object_layers.size()));
    write_object_layers(w, lv.object_layers);
    w.flush(true);
    return out;
}
