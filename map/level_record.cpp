/*
 * Packs a level into a fixed-size head followed by a body of variable length, and unpacks it
 * again. Writing runs through body_writer, which passes the body to a sink in stages while
 * counting and checksumming it, so the head can be made only after the body. Reading goes the
 * other way: the head is checked, then the checksum, then the body is parsed by body_reader, whose
 * failure flag stays set once anything is wrong. The caller's level is replaced only when all of
 * that has passed. Object layers can also be packed alone, without a head, by the same layer code.
 */
#include "map/level_record.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "map/map_record.h"

namespace {

constexpr char MAGIC[] = "TESSARN";            // with its zero byte, as the map file begins
constexpr uint32_t VERSION_BITS = 0x3f800000;  // 1.0f, which the map file's reader refuses
constexpr char TAG[] = "LEVL";
constexpr int TAG_OFFSET = 12;
// Eight 32-bit fields start here, at 16, and end at 48, where the 64-bit body length begins; the
// checksum follows it at 56. Another field would run into the length.
constexpr int FIELDS_OFFSET = TAG_OFFSET + 4;
constexpr int BODY_BYTES_OFFSET = 48;
constexpr int CRC_OFFSET = 56;
constexpr uint8_t CELLS_AS_THEY_ARE = 0, CELLS_IN_RUNS = 1;
constexpr size_t STAGE_BYTES = size_t(1) << 20;  // the body is handed on a piece at a time

struct head {
    uint32_t form, width, height, tile_layers, object_layers, cell_w, cell_h, next_id;
    uint64_t body;
    uint32_t crc;
};

// Least significant byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02
// 01.
void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t get32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// ---------------------------------------------------------------- writing

// The body as it is made, handed to the sink a stage at a time with its checksum kept.
struct body_writer {
    byte_sink sink;
    std::vector<uint8_t> out;          // the stage not yet handed on
    uint64_t bytes = 0;                // handed on so far
    uLong crc = crc32(0, nullptr, 0);

    void hand_on()
    {
        // The checksum and count must take in the stage before clear empties it; the sink has to
        // use or copy the bytes during the call, since the buffer is filled again afterwards.
        crc = crc32(crc, out.data(), uInt(out.size()));
        bytes += out.size();
        sink.put(sink.to, out.data(), out.size());
        out.clear();
    }
    void grow(size_t n)
    {
        // The stage is handed on before an item that would overfill it, so no item is split. With
        // 1,048,570 bytes waiting, an 8-byte run would make 1,048,578, over the 1,048,576 limit,
        // so the waiting bytes go first. An item larger than a stage still gets its room, in a
        // buffer that grows for it.
        if (out.size() + n > STAGE_BYTES && !out.empty())
            hand_on();
        out.resize(out.size() + n);
    }
    // The pointer holds until the next call that makes room, which may move or empty the buffer;
    // fill the bytes before writing anything else.
    uint8_t *room(size_t n)
    {
        grow(n);
        return out.data() + out.size() - n;
    }
    void u8(uint8_t v) { *room(1) = v; }
    void u32(uint32_t v) { put32(room(4), v); }
    void f64(double v)
    {
        // The bits are copied as they are, low half first, so no precision is lost to a
        // conversion.
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(uint32_t(bits));
        u32(uint32_t(bits >> 32));
    }
    void text(const std::string &s)
    {
        // The length goes first and nothing here limits it; level_record_fits tells beforehand
        // whether the texts are within what the reader accepts.
        u32(uint32_t(s.size()));
        if (!s.empty())
            std::memcpy(room(s.size()), s.data(), s.size());
    }
};

size_t runs_of(const std::vector<cell_t> &cells)
{
    size_t runs = 0;
    // A run starts at the first cell and wherever a cell differs from the one before: 5 5 7 7 7
    // gives 2, and no cells give 0.
    for (size_t i = 0; i < cells.size(); ++i)
        runs += i == 0 || cells[i] != cells[i - 1];
    return runs;
}

void write_runs(body_writer &w, const std::vector<cell_t> &cells, size_t runs)
{
    // The count precedes the runs, so it must be what runs_of gives for these same cells. For 5 5
    // 7 7 7 this writes 2, then the pairs (2, 5) and (3, 7), 20 bytes in all.
    w.u32(uint32_t(runs));
    for (size_t i = 0; i < cells.size();) {
        size_t end = i + 1;
        while (end < cells.size() && cells[end] == cells[i])
            ++end;
        uint8_t *p = w.room(8);
        put32(p, uint32_t(end - i));
        put32(p + 4, cells[i]);
        i = end;
    }
}

void write_cells(body_writer &w, const std::vector<cell_t> &cells)
{
    const size_t runs = runs_of(cells);
    // Runs cost 8 bytes each plus 4 for their count, plain cells 4 bytes each, and the smaller
    // form wins. For 10 cells, 4 runs take 36 bytes against 40 and are used; 5 runs would take 44,
    // so the cells are stored plainly. A tie goes to plain cells.
    if (8 * runs + 4 < 4 * cells.size()) {
        w.u8(CELLS_IN_RUNS);
        write_runs(w, cells, runs);
        return;
    }
    w.u8(CELLS_AS_THEY_ARE);
    constexpr size_t CELLS_A_PIECE = STAGE_BYTES / sizeof(cell_t);
    // Pieces of at most one stage let a large layer pass through the buffer without being gathered
    // there whole.
    for (size_t i = 0; i < cells.size(); i += CELLS_A_PIECE) {
        const size_t n = std::min(CELLS_A_PIECE, cells.size() - i);
        uint8_t *p = w.room(4 * n);
        for (size_t k = 0; k < n; ++k)
            put32(p + 4 * k, cells[i + k]);
    }
}

void write_object(body_writer &w, const level_object &o)
{
    // The order and widths here must stay matched with read_object, since nothing in the bytes
    // names the fields.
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
    // The number of layers is not written here: a full record keeps it in its head, and
    // encode_object_layers writes it just before.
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
        write_cells(w, layer.cells);
    }
    write_object_layers(w, lv.object_layers);
    // Sends what is still waiting; without it the count and checksum that write_head takes from
    // the writer would lack the last stage.
    w.hand_on();
}

void write_head(uint8_t *h, const level &lv, const body_writer &w)
{
    // The magic is copied with its terminating zero, 8 bytes, but the tag below as 4 bytes without
    // one, because the fields start right after it.
    std::memcpy(h, MAGIC, sizeof MAGIC);
    put32(h + MAP_VERSION_OFFSET, VERSION_BITS);
    std::memcpy(h + TAG_OFFSET, TAG, 4);
    // The order is the format: read_head lists the same fields in the same order.
    const uint32_t fields[] = {LEVEL_RECORD_FORM, uint32_t(lv.width), uint32_t(lv.height), uint32_t(lv.layers.size()),
                               uint32_t(lv.object_layers.size()), uint32_t(lv.cell_w_px), uint32_t(lv.cell_h_px),
                               lv.next_object_id};
    uint8_t *p = h + FIELDS_OFFSET;
    for (uint32_t v : fields) {
        put32(p, v);
        p += 4;
    }
    put32(h + BODY_BYTES_OFFSET, uint32_t(w.bytes));
    put32(h + BODY_BYTES_OFFSET + 4, uint32_t(w.bytes >> 32));
    put32(h + CRC_OFFSET, uint32_t(w.crc));
}

void append_to(void *to, const uint8_t *bytes, size_t size)
{
    std::vector<uint8_t> &out = *static_cast<std::vector<uint8_t> *>(to);
    // The bytes are copied because hand_on clears its buffer as soon as this returns.
    out.insert(out.end(), bytes, bytes + size);
}

// ---------------------------------------------------------------- reading

head read_head(const uint8_t *b)
{
    head h{};
    uint32_t *fields[] = {&h.form, &h.width, &h.height, &h.tile_layers, &h.object_layers, &h.cell_w, &h.cell_h, &h.next_id};
    const uint8_t *p = b + FIELDS_OFFSET;
    for (uint32_t *f : fields) {
        *f = get32(p);
        p += 4;
    }
    h.body = uint64_t(get32(b + BODY_BYTES_OFFSET)) | uint64_t(get32(b + BODY_BYTES_OFFSET + 4)) << 32;
    h.crc = get32(b + CRC_OFFSET);
    return h;
}

// The body's bytes read in order; once anything is amiss, every read fails.
struct body_reader {
    // Both point into the caller's buffer, which must outlive the reader.
    const uint8_t *at, *end;
    bool ok = true;

    size_t left() const { return size_t(end - at); }
    // Once ok is false it stays false, so callers may read on and test it at the end. A refused
    // read gives 0 and does not move at. The size is compared with what is left rather than added
    // to at, which a huge n could carry past the buffer.
    bool room(size_t n) { return ok = ok && left() >= n; }
    uint8_t u8() { return room(1) ? *at++ : 0; }
    uint32_t u32()
    {
        if (!room(4))
            return 0;
        const uint32_t v = get32(at);
        at += 4;
        return v;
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
        // The length is checked before the string is made, so a damaged one cannot ask for a huge
        // allocation.
        if (n > LEVEL_TEXT_BYTES_MAX || !room(n))
            return ok = false, std::string{};
        std::string s(reinterpret_cast<const char *>(at), n);
        at += n;
        return s;
    }
    // A count of items each at least `least` bytes, never more than the body still holds.
    uint32_t count(size_t least)
    {
        const uint32_t n = u32();
        // Dividing avoids the overflow that n * least could have. With 40 bytes left and items of
        // at least 16, 40 / 16 is 2, so a count of 3 fails. Callers then get 0 and size their
        // lists to nothing.
        if (left() / least < n)
            ok = false;
        return ok ? n : 0;
    }
};

// The empty cell is a value of its own; any other may have no bits set outside the tile number and
// the flips.
bool cell_valid(cell_t c) { return c == CELL_EMPTY || (c & ~(CELL_TILE | CELL_FLIPS)) == 0; }

void read_runs(body_reader &r, std::vector<cell_t> &cells)
{
    const uint32_t runs = r.count(8);
    size_t filled = 0;
    for (uint32_t k = 0; k < runs && r.ok; ++k) {
        const uint32_t length = r.u32();
        const cell_t cell = r.u32();
        // A run must cover at least one cell and fit in those remaining: with 8 of 10 filled, a
        // length of 3 is refused. The subtraction cannot wrap, because a length that overshoots
        // clears ok and ends the loop.
        if (length == 0 || length > cells.size() - filled)
            r.ok = false;
        else
            std::fill(cells.begin() + long(filled), cells.begin() + long(filled + length), cell);
        filled += length;
    }
    // Runs that stop short of the layer's end are an error too, not a layer with its tail left
    // empty.
    r.ok = r.ok && filled == cells.size();
}

void read_cells(body_reader &r, std::vector<cell_t> &cells)
{
    // cells must already have the layer's size, since the bytes do not repeat it.
    const uint8_t stored = r.u8();
    if (stored == CELLS_IN_RUNS)
        return read_runs(r, cells);
    // One check covers the whole block, which is why the loop below reads without any of its own.
    if (stored != CELLS_AS_THEY_ARE || !r.room(4 * cells.size()))
        return void(r.ok = false);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = get32(r.at + 4 * i);
    r.at += 4 * cells.size();
}

void read_object(body_reader &r, level_object &o)
{
    o.id = r.u32();
    o.name = r.text();
    o.type = r.text();
    for (double *v : {&o.x, &o.y, &o.width, &o.height, &o.rotation})
        *v = r.f64();
    const uint8_t shape = r.u8();
    // The object is still filled in after a bad shape; the cleared flag makes the callers reject
    // everything read.
    if (shape > uint8_t(object_shape::polyline))
        r.ok = false;
    o.shape = object_shape(shape);
    o.tile = r.u32();
    o.visible = r.u8() != 0;
    // A point is two 8-byte numbers. For the properties below, 12 is three text lengths, the size
    // of a property whose texts are all empty.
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

void read_object_layer(body_reader &r, object_layer &layer, uint32_t tile_layers)
{
    layer.name = r.text();
    layer.hidden = r.u8() != 0;
    const uint32_t below = r.u32();
    // 0 to tile_layers are all accepted, the last being a place above every tile layer.
    if (below > tile_layers)
        r.ok = false;
    layer.above_tile_layers = int(below);
    // 20 is a low bound, as an object with empty texts and no lists takes 66 bytes. It just keeps
    // the allocation in proportion to the body; the reads themselves catch a count that is too
    // high.
    layer.objects.resize(r.count(20));
    for (level_object &o : layer.objects)
        read_object(r, o);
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
        layer.name = r.text();
        layer.hidden = r.u8() != 0;
        // layer_cells works from lv, so the width and height have to be set before this.
        // head_sound has already bounded them and the number of layers.
        layer.cells.resize(layer_cells(lv));
        read_cells(r, layer.cells);
        for (size_t i = 0; r.ok && i < layer.cells.size(); ++i)
            if (!cell_valid(layer.cells[i]))
                return why = "the level's cells hold a value no cell has", false;
    }
    // After a failure no object layers are made, as there is nothing dependable left to fill them
    // from.
    lv.object_layers.resize(r.ok ? h.object_layers : 0);
    for (object_layer &layer : lv.object_layers)
        read_object_layer(r, layer, h.tile_layers);
    // Bytes left over are refused as well as bytes lacking, so a body must be used up exactly.
    if (!r.ok || r.at != r.end)
        return why = "the level's record does not hold what its head says", false;
    return true;
}

bool head_sound(const head &h, size_t size, std::string &why)
{
    // The form is checked first, because the other fields have their known meaning only in this
    // one.
    if (h.form != LEVEL_RECORD_FORM)
        return why = "it is a level record of form " + std::to_string(h.form) + ", which this program does not know",
               false;
    if (!level_size_allowed(h.width, h.height, h.tile_layers))
        return why = "its size, " + std::to_string(h.width) + " x " + std::to_string(h.height) + " cells in " +
                     std::to_string(h.tile_layers) + " layers, is none a level has",
               false;
    if (h.cell_w == 0 || h.cell_h == 0 || h.object_layers > LEVEL_OBJECT_LAYERS_MAX)
        return why = "its head is damaged", false;
    if (h.body > LEVEL_RECORD_BYTES_MAX)
        return why = "it claims more memory than any level takes", false;
    // size counts the head and must be no less than it, or the subtraction would wrap; both
    // callers check that first. For a body given as 1000 bytes, 900 after the head means cut short
    // and 1100 means extra bytes.
    if (h.body != size - LEVEL_RECORD_HEAD)
        return why = h.body > size - LEVEL_RECORD_HEAD ? "it is cut short" : "it has bytes after its end", false;
    return true;
}

bool texts_fit(const level &lv)
{
    auto fits = [](const std::string &s) { return s.size() <= LEVEL_TEXT_BYTES_MAX; };
    for (const tile_layer &layer : lv.layers)
        if (!fits(layer.name))
            return false;
    for (const object_layer &layer : lv.object_layers) {
        if (!fits(layer.name))
            return false;
        for (const level_object &o : layer.objects) {
            if (!fits(o.name) || !fits(o.type))
                return false;
            for (const object_property &p : o.properties)
                if (!fits(p.name) || !fits(p.type) || !fits(p.value))
                    return false;
        }
    }
    return true;
}

}  // namespace

bool level_record_fits(const level &lv, std::string &why)
{
    // These are the limits the reader enforces. The writing functions do not test them, so a level
    // should pass here before it is written.
    if (!texts_fit(lv))
        return why = "a name, type or value is longer than " + std::to_string(LEVEL_TEXT_BYTES_MAX) + " bytes", false;
    if (lv.object_layers.size() > LEVEL_OBJECT_LAYERS_MAX)
        return why = "it has more than " + std::to_string(LEVEL_OBJECT_LAYERS_MAX) + " object layers", false;
    return true;
}

bool is_level_record(const uint8_t *bytes, size_t size)
{
    // The length test comes first so that the comparisons stay inside the bytes. True means the
    // start looks right, not that a whole head is there.
    return size >= size_t(TAG_OFFSET + 4) && std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0 &&
           get32(bytes + MAP_VERSION_OFFSET) == VERSION_BITS && std::memcmp(bytes + TAG_OFFSET, TAG, 4) == 0;
}

level_record_made stream_level_record(const level &lv, byte_sink sink)
{
    body_writer w{sink, {}};
    // The extra room spares the buffer from growing in the usual case, as stages are handed on
    // before passing STAGE_BYTES.
    w.out.reserve(STAGE_BYTES + 4096);
    write_body(w, lv);
    level_record_made made;
    write_head(made.head, lv, w);
    made.body = w.bytes;
    return made;
}

std::vector<uint8_t> encode_level_record(const level &lv)
{
    // The head's place is kept first and filled last, so the sink can append the body straight
    // after it.
    std::vector<uint8_t> out(LEVEL_RECORD_HEAD);
    const level_record_made made = stream_level_record(lv, {&out, append_to});
    std::memcpy(out.data(), made.head, LEVEL_RECORD_HEAD);
    return out;
}

std::vector<uint8_t> encode_object_layers(const level &lv)
{
    std::vector<uint8_t> out;
    body_writer w{{&out, append_to}, {}};
    // The id and the layer count stand in for the head here; decode_object_layers reads them back
    // in this order and is told the number of tile layers by its caller.
    w.u32(lv.next_object_id);
    w.u32(uint32_t(lv.object_layers.size()));
    write_object_layers(w, lv.object_layers);
    w.hand_on();
    return out;
}

bool decode_object_layers(const uint8_t *bytes, size_t size, int tile_layers, std::vector<object_layer> &layers,
                          uint32_t &next_id)
{
    body_reader r{bytes, bytes + size};
    const uint32_t id = r.u32();
    const uint32_t count = r.u32();
    if (!r.ok || count > LEVEL_OBJECT_LAYERS_MAX)
        return false;
    // Everything is read into a list apart, and layers and next_id are assigned only after the
    // last check, so a failure leaves both as they were.
    std::vector<object_layer> read(count);
    for (object_layer &layer : read)
        read_object_layer(r, layer, uint32_t(tile_layers));
    if (!r.ok || r.at != r.end)
        return false;
    layers = std::move(read);
    next_id = id;
    return true;
}

// The body checked against its head and read into a level, which replaces lv.
static bool read_checked_body(const head &h, const uint8_t *body, level &lv, std::string &why)
{
    // Checked before parsing, with the same starting value as body_writer's, so damaged bytes are
    // reported as such and not as a strange level.
    if (crc32(crc32(0, nullptr, 0), body, uInt(h.body)) != h.crc)
        return why = "its checksum does not match: the file is damaged", false;
    try {
        // A separate level takes the data, so a refusal or a lack of memory partway leaves lv as
        // it was.
        level read;
        body_reader r{body, body + h.body};
        if (!read_body(r, h, read, why))
            return false;
        level_rebuilt(read);
        lv = std::move(read);
    } catch (const std::bad_alloc &) {
        return why = "there is not memory enough to hold it", false;
    }
    return true;
}

bool decode_level_record(const uint8_t *bytes, size_t size, level &lv, std::string &why)
{
    // is_level_record is content with 16 bytes, so the full head is required here before read_head
    // goes further.
    if (size < size_t(LEVEL_RECORD_HEAD))
        return why = "it is cut short inside its head", false;
    if (!is_level_record(bytes, size))
        return why = "it is not a level record", false;
    const head h = read_head(bytes);
    return head_sound(h, size, why) && read_checked_body(h, bytes + LEVEL_RECORD_HEAD, lv, why);
}

bool read_level_record(const uint8_t *head_bytes, byte_source body, uint64_t size, level &lv, std::string &why)
{
    if (!is_level_record(head_bytes, LEVEL_RECORD_HEAD))
        return why = "it is not a level record", false;
    // The source must stand just past the head, while size is that of the whole file, head
    // included.
    const head h = read_head(head_bytes);
    if (size < uint64_t(LEVEL_RECORD_HEAD) || !head_sound(h, size_t(size), why))
        return false;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(h.body));
    } catch (const std::bad_alloc &) {
        return why = "there is not memory enough to hold it", false;
    }
    size_t got = 0;
    // A source may give less than asked; 0 means its end or a failure, and either is reported
    // below as cut short.
    for (size_t n = 1; got < bytes.size() && n > 0; got += n)
        n = body.get(body.from, bytes.data() + got, bytes.size() - got);
    if (got != bytes.size())
        return why = "it is cut short", false;
    // size was taken before the reading, so one more byte is asked for to notice a file that has
    // grown since.
    uint8_t past;
    if (body.get(body.from, &past, 1) != 0)
        return why = "it has bytes after its end", false;
    return read_checked_body(h, bytes.data(), lv, why);
}
