#include "datafile/datafile_scan.h"

#include "datafile/lzss_unpack.h"

constexpr uint32_t PACKED_MAGIC = datafile_id('s', 'l', 'h', '!');
constexpr uint32_t UNPACKED_MAGIC = datafile_id('s', 'l', 'h', '.');
constexpr uint32_t DATAFILE_MAGIC = datafile_id('A', 'L', 'L', '.');
constexpr uint32_t OLD_DATAFILE_MAGIC = datafile_id('a', 'l', 'l', '.');
constexpr uint32_t END_MARKER = 0xffffffff;

constexpr uint32_t TYPE_PROPERTY = datafile_id('p', 'r', 'o', 'p');
constexpr uint32_t TYPE_FILE = datafile_id('F', 'I', 'L', 'E');
constexpr uint32_t TYPE_BITMAP = datafile_id('B', 'M', 'P', ' ');
constexpr uint32_t TYPE_COMPILED = datafile_id('C', 'M', 'P', ' ');
constexpr uint32_t TYPE_X_COMPILED = datafile_id('X', 'C', 'M', 'P');

constexpr size_t BITMAP_HEAD = 6;  // depth, width, height, 16 bits each

// Types whose own loaders the check does not follow; none is a tile image.
struct refused_type {
    uint32_t type;
    const char *what;
};
constexpr refused_type REFUSED_TYPES[] = {
    {datafile_id('F', 'O', 'N', 'T'), "a font"},
    {datafile_id('S', 'A', 'M', 'P'), "a sample"},
    {datafile_id('M', 'I', 'D', 'I'), "a MIDI tune"},
    {datafile_id('R', 'L', 'E', ' '), "an RLE sprite"},
};

// Big-endian fields read from a span of bytes that is never overrun.
struct reader {
    const uint8_t *p;
    size_t size;
    size_t at = 0;
    size_t left() const { return size - at; }
};

static bool take32(reader &r, uint32_t &v)
{
    if (r.left() < 4)
        return false;
    v = uint32_t(r.p[r.at]) << 24 | uint32_t(r.p[r.at + 1]) << 16 | uint32_t(r.p[r.at + 2]) << 8 | r.p[r.at + 3];
    r.at += 4;
    return true;
}

static bool take16(reader &r, uint16_t &v)
{
    if (r.left() < 2)
        return false;
    v = uint16_t(r.p[r.at] << 8 | r.p[r.at + 1]);
    r.at += 2;
    return true;
}

// What the whole scan counts against its limits.
struct scan_totals {
    size_t objects = 0;   // objects at every level so far
    size_t unpacked = 0;  // bytes unpacked so far
};

static std::string type_name(uint32_t type)
{
    std::string name = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char(type >> shift);
        name += c >= ' ' && c <= '~' ? c : '?';
    }
    return name + "'";
}

static std::string number(int64_t n) { return std::to_string(n); }

// Allowed depths and the bytes one pixel takes in the file at each.
static int bytes_per_pixel(int depth)
{
    switch (depth) {
    case 8: return 1;
    case 15: case 16: return 2;
    case 24: case 32: return 3;  // 32 is stored as 8.8.8 without alpha
    case -32: return 4;          // 8.8.8.8 with alpha
    default: return 0;
    }
}

// Sets problem to "<where>: <what>" and gives false, so every message names its object.
static bool fail(std::string &problem, const std::string &where, const std::string &what)
{
    problem = where + ": " + what;
    return false;
}

static bool check_bitmap(reader body, const std::string &name, datafile_object &seen, std::string &problem)
{
    uint16_t raw_depth, w, h;
    if (!take16(body, raw_depth) || !take16(body, w) || !take16(body, h))
        return fail(problem, name,
                    "bitmap head cut short (" + number(body.size) + " bytes of " + number(BITMAP_HEAD) + ")");
    const int depth = int16_t(raw_depth);
    if (bytes_per_pixel(depth) == 0)
        return fail(problem, name, "colour depth " + number(depth) + " is none of 8, 15, 16, 24, 32, -32");
    if (w < 1 || h < 1 || w > DATAFILE_MAX_BITMAP_SIDE || h > DATAFILE_MAX_BITMAP_SIDE)
        return fail(problem, name,
                    "bitmap size " + number(w) + " x " + number(h) + " is outside 1 to " +
                        number(DATAFILE_MAX_BITMAP_SIDE) + " pixels a side");
    const size_t needed = BITMAP_HEAD + size_t(w) * h * bytes_per_pixel(depth);
    if (body.size != needed)
        return fail(problem, name,
                    "pixel data: a " + number(w) + " x " + number(h) + " bitmap of depth " + number(depth) +
                        " takes " + number(needed) + " bytes, its chunk holds " + number(body.size));
    seen.width = w;
    seen.height = h;
    seen.depth = depth;
    seen.pixels = body.p + BITMAP_HEAD;
    return true;
}

static bool scan_objects(reader &r, int depth, const std::string &owner, scan_totals &totals, datafile_scan *scan,
                         std::string &problem);

// An object's contents, by its type.
static bool check_contents(reader body, uint32_t type, int depth, const std::string &name, scan_totals &totals,
                           datafile_object &seen, std::string &problem)
{
    for (const refused_type &refused : REFUSED_TYPES)
        if (type == refused.type)
            return fail(problem, name,
                        std::string(refused.what) + " (type " + type_name(type) +
                            "); tile and editor datafiles hold only bitmaps and plain data");
    if (type == TYPE_BITMAP || type == TYPE_COMPILED || type == TYPE_X_COMPILED)
        return check_bitmap(body, name, seen, problem);
    if (type != TYPE_FILE)
        return true;  // read as a plain block of its chunk's size
    if (depth >= DATAFILE_MAX_NESTING)
        return fail(problem, name, "datafiles nested more than " + number(DATAFILE_MAX_NESTING) + " deep");
    return scan_objects(body, depth + 1, name, totals, nullptr, problem);
}

// The chunk after an object's type: its stored and unpacked sizes, then
// its bytes, packed if the second size is negative.
static bool scan_chunk(reader &r, uint32_t type, int depth, const std::string &name, scan_totals &totals,
                       datafile_object &seen, std::string &problem)
{
    uint32_t stored_raw, data_raw;
    if (!take32(r, stored_raw) || !take32(r, data_raw))
        return fail(problem, name, "cut short in its chunk sizes");
    const int64_t stored = int32_t(stored_raw), data = int32_t(data_raw);
    const bool packed = data < 0;
    if (stored < 0 || (!packed && stored != data))
        return fail(problem, name, "chunk sizes lie: " + number(stored) + " stored, " + number(data) + " of data");
    if (size_t(stored) > r.left())
        return fail(problem, name,
                    "chunk of " + number(stored) + " bytes runs past the end of the data (" + number(r.left()) +
                        " bytes left)");
    const reader body{r.p + r.at, size_t(stored)};
    r.at += size_t(stored);
    seen.data_bytes = size_t(packed ? -data : data);
    if (!packed)
        return check_contents(body, type, depth, name, totals, seen, problem);
    const size_t want = size_t(-data);
    if (want > DATAFILE_MAX_BYTES - totals.unpacked)
        return fail(problem, name,
                    "unpacked size " + number(-data) + " goes beyond the " + number(DATAFILE_MAX_BYTES) +
                        " bytes a datafile may unpack to");
    std::vector<uint8_t> unpacked;
    std::string why;
    if (!lzss_unpack_exact(body.p, body.size, want, unpacked, why))
        return fail(problem, name, why);
    totals.unpacked += want;
    const bool ok = check_contents(reader{unpacked.data(), unpacked.size()}, type, depth, name, totals, seen, problem);
    seen.pixels = nullptr;  // they lay in the unpacked copy, gone now
    return ok;
}

static bool scan_property(reader &r, const std::string &name, int &properties,
                          std::vector<datafile_property> *kept, std::string &problem)
{
    uint32_t id, size_raw;
    if (!take32(r, id) || !take32(r, size_raw))
        return fail(problem, name, "cut short in a property's head");
    const int64_t size = int32_t(size_raw);
    if (++properties > DATAFILE_MAX_PROPERTIES)
        return fail(problem, name, "more than " + number(DATAFILE_MAX_PROPERTIES) + " properties");
    // The library's loader takes a property of the end marker's type for the
    // end of the property list, and loses it.
    if (id == END_MARKER)
        return fail(problem, name, "a property's type is the end marker");
    if (size < 0 || size > DATAFILE_MAX_PROPERTY_BYTES)
        return fail(problem, name,
                    "property " + type_name(id) + ": size " + number(size) + " is outside 0 to " +
                        number(DATAFILE_MAX_PROPERTY_BYTES));
    if (size_t(size) > r.left())
        return fail(problem, name,
                    "property " + type_name(id) + ": its " + number(size) + " bytes run past the end of the data");
    if (kept)
        kept->push_back({id, std::string(reinterpret_cast<const char *>(r.p + r.at), size_t(size))});
    r.at += size_t(size);
    return true;
}

// One object: its properties (into kept, if given), then its type and chunk.
static bool scan_object(reader &r, int depth, const std::string &name, scan_totals &totals,
                        datafile_object &seen, std::vector<datafile_property> *kept, std::string &problem)
{
    int properties = 0;
    for (;;) {
        uint32_t type;
        if (!take32(r, type))
            return fail(problem, name, "cut short before its type");
        if (type == END_MARKER)
            return fail(problem, name, "its type is the end marker, which would hide every object after it");
        if (type != TYPE_PROPERTY) {
            seen = {type, 0, 0};
            return scan_chunk(r, type, depth, name, totals, seen, problem);
        }
        if (!scan_property(r, name, properties, kept, problem))
            return false;
    }
}

// A datafile's object count and objects; owner names the datafile object
// they are inside, empty for the file itself, whose objects and first
// object's properties are kept in scan.
static bool scan_objects(reader &r, int depth, const std::string &owner, scan_totals &totals, datafile_scan *scan,
                         std::string &problem)
{
    const std::string where = owner.empty() ? "the file" : owner;
    uint32_t count_raw;
    if (!take32(r, count_raw)) {
        problem = where + " is cut short before its object count";
        return false;
    }
    const int64_t count = int32_t(count_raw);
    if (count < 0 || count > DATAFILE_MAX_OBJECTS - int64_t(totals.objects)) {
        problem = where + ": object count " + number(count) + " goes outside 0 to " + number(DATAFILE_MAX_OBJECTS) +
                  " objects in all";
        return false;
    }
    totals.objects += size_t(count);
    for (int64_t c = 0; c < count; ++c) {
        if (r.left() == 0) {
            problem = where + " announces " + number(count) + " objects but holds " + number(c);
            return false;
        }
        datafile_object object{};
        const std::string name = owner.empty() ? "object " + number(c) : owner + "." + number(c);
        if (!scan_object(r, depth, name, totals, object, scan && c == 0 ? &scan->first_properties : nullptr, problem))
            return false;
        if (scan)
            scan->objects.push_back(object);
    }
    return true;
}

static datafile_scan scan_contents(const uint8_t *bytes, size_t size, size_t unpacked)
{
    datafile_scan scan;
    reader r{bytes, size};
    uint32_t magic = 0;
    if (!take32(r, magic) || magic != DATAFILE_MAGIC) {
        scan.problem = magic == OLD_DATAFILE_MAGIC ? "an old-style datafile (\"all.\"), which is not read"
                                                   : "no datafile header \"ALL.\" after the packfile mark";
        return scan;
    }
    scan_totals totals;
    totals.unpacked = unpacked;
    scan.ok = scan_objects(r, 0, "", totals, &scan, scan.problem);
    if (!scan.ok) {
        scan.objects.clear();
        scan.first_properties.clear();
    }
    return scan;
}

datafile_scan scan_datafile(const uint8_t *bytes, size_t size)
{
    reader r{bytes, size};
    uint32_t magic = 0;
    take32(r, magic);
    if (magic == UNPACKED_MAGIC) {
        datafile_scan scan = scan_contents(bytes + r.at, r.left(), 0);
        for (datafile_object &object : scan.objects)
            if (object.pixels)
                object.pixels_at = size_t(object.pixels - bytes);
        return scan;
    }
    datafile_scan scan;
    if (magic != PACKED_MAGIC) {
        scan.problem = "not a datafile: it does not begin with \"slh.\" or \"slh!\"";
        return scan;
    }
    std::vector<uint8_t> unpacked;
    if (!lzss_unpack_stream(bytes + r.at, r.left(), DATAFILE_MAX_BYTES, unpacked, scan.problem)) {
        scan.problem = "packed file: " + scan.problem;
        return scan;
    }
    datafile_scan unpacked_scan = scan_contents(unpacked.data(), unpacked.size(), unpacked.size());
    for (datafile_object &object : unpacked_scan.objects)
        object.pixels = nullptr;  // they lay in the unpacked copy, gone now
    return unpacked_scan;
}

// --- read forward through a window ---

static uint32_t be32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

constexpr size_t FILE_HEAD = 12;      // the two magics and the object count
constexpr size_t PROPERTY_HEAD = 12;  // "prop", the property's id and its size
constexpr size_t CHUNK_HEAD = 12;     // the object's type and its two chunk sizes

// Where the object at `at` ends by the sizes its heads give, read as
// scan_object reads them; false for heads that no file passing the check
// has, or that run past the end of the file.
static bool object_end(file_window &file, size_t at, size_t &end)
{
    int properties = 0;
    for (;;) {
        const uint8_t *head = window_bytes(file, at, CHUNK_HEAD);
        if (!head)
            return false;
        const int64_t size = int32_t(be32(head + 8));
        if (be32(head) != TYPE_PROPERTY) {
            end = at + CHUNK_HEAD + size_t(size);
            return size >= 0 && end <= file.size;
        }
        if (size < 0 || size > DATAFILE_MAX_PROPERTY_BYTES || ++properties > DATAFILE_MAX_PROPERTIES)
            return false;
        at += PROPERTY_HEAD + size_t(size);
    }
}

// Each object is framed by its heads, then checked whole by scan_object;
// false at the first thing that is not as a good plain file has it.
static bool scan_streamed(file_window &file, datafile_scan &scan)
{
    const uint8_t *head = window_bytes(file, 0, FILE_HEAD);
    if (!head || be32(head) != UNPACKED_MAGIC || be32(head + 4) != DATAFILE_MAGIC)
        return false;
    const int64_t count = int32_t(be32(head + 8));
    if (count < 0 || count > DATAFILE_MAX_OBJECTS)
        return false;
    scan_totals totals;
    totals.objects = size_t(count);
    std::string problem;
    size_t at = FILE_HEAD;
    for (int64_t c = 0; c < count; ++c) {
        size_t end = 0;
        const uint8_t *bytes = object_end(file, at, end) ? window_bytes(file, at, end - at) : nullptr;
        if (!bytes)
            return false;
        reader r{bytes, end - at};
        datafile_object object{};
        if (!scan_object(r, 0, "object " + number(c), totals, object, c == 0 ? &scan.first_properties : nullptr,
                         problem))
            return false;
        if (object.pixels)
            object.pixels_at = at + size_t(object.pixels - bytes);
        object.pixels = nullptr;
        scan.objects.push_back(object);
        at = end;
    }
    scan.ok = true;
    return true;
}

datafile_scan scan_datafile_file(file_window &file)
{
    datafile_scan scan;
    const bool streamed = scan_streamed(file, scan);
    empty_window(file);
    if (streamed)
        return scan;
    scan = datafile_scan{};
    std::vector<uint8_t> bytes;
    if (!read_whole_window_file(file, DATAFILE_MAX_BYTES, bytes, scan.problem))
        return scan;
    scan = scan_datafile(bytes.data(), bytes.size());
    for (datafile_object &object : scan.objects)
        object.pixels = nullptr;  // they lay in the bytes read, gone now
    return scan;
}
