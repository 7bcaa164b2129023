/*
 * Builds small datafiles byte by byte, many of them broken at a chosen point, and lists them as
 * cases: a name, the file's bytes, and words of the problem where the file has one. The lowest
 * builders write numbers, properties and chunks; their results are joined into object lists and
 * wrapped as a plain or packed file. Counts and raw sizes are written as given, never checked
 * against the bytes that follow, which is how a file comes to lie about itself. Nothing is shared
 * between calls, so each case list is built afresh.
 */
#include "tests/hostile_datafiles.h"

#include <algorithm>

namespace hostile {

// The expected texts depend on this side: a 16-bit tile body is 6 + 40 x 40 x 2 = 3206 bytes, a
// number they spell out.
constexpr int TILE = 40;
constexpr size_t RING_START = 4078;  // where the unpacker puts its first byte

// Takes 64 bits so that both -0x80000000 and large positive sizes arrive unchanged.
bytes be32(int64_t v)
{
    // Conversion to unsigned wraps modulo 2^32, so -1 becomes ff ff ff ff, the two's complement
    // form of a signed field.
    const uint32_t u = uint32_t(v);
    return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}

// Keeps the low 16 bits only: depth -32 becomes ff e0 and width 65535 becomes ff ff.
static bytes be16(int v) { return {uint8_t(v >> 8), uint8_t(v)}; }

bytes join(const std::vector<bytes> &parts)
{
    bytes out;
    for (const bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

bytes text(const std::string &s) { return bytes(s.begin(), s.end()); }

// Packs without compressing: every group of up to eight bytes follows a flag byte whose set bits
// mark literals. A body of 3206 bytes gives 401 groups and so 3607 bytes.
bytes literal_lzss(const bytes &plain)
{
    bytes out;
    for (size_t i = 0; i < plain.size(); i += 8) {
        const size_t n = std::min<size_t>(8, plain.size() - i);
        // Bits are used from the lowest up, so a short last group sets only as many as it has
        // bytes: 6 left over give 0x3f.
        out.push_back(uint8_t((1u << n) - 1));
        out.insert(out.end(), plain.begin() + long(i), plain.begin() + long(i + n));
    }
    return out;
}

// A match of length bytes (3 to 18) copying from the ring position of output byte `from`.
static bytes match(size_t from, size_t length)
{
    // The ring holds 4096 bytes, so output byte 18 falls on position 0.
    const size_t index = (RING_START + from) % 4096;
    // Twelve bits of position and four of length: from 6 with length 18 gives position 0xff4 and
    // the bytes f4 ff. A length outside 3 to 18 would not fit the low four bits and would spoil
    // the position.
    return {uint8_t(index), uint8_t((index >> 4 & 0xf0) | (length - 3))};
}

// The head's numbers go high byte first, but the pixels low byte first.
bytes flat_tile(uint16_t colour)
{
    bytes body = join({be16(16), be16(TILE), be16(TILE)});
    for (int i = 0; i < TILE * TILE; ++i)
        body.insert(body.end(), {uint8_t(colour), uint8_t(colour >> 8)});
    return body;
}

bytes flat_tile_lzss(uint16_t colour)
{
    // The head and one pixel as literals, then matches that each copy from
    // two bytes back, reading the bytes they write themselves.
    const bytes literals = join({be16(16), be16(TILE), be16(TILE), {uint8_t(colour), uint8_t(colour >> 8)}});
    bytes out = {0xff};
    out.insert(out.end(), literals.begin(), literals.end());
    const size_t total = 6 + TILE * TILE * 2;
    // Starts at 8 bytes made and adds 18 a match up to 3206, so 177 full matches leave a last one
    // of 12. Another tile size must not leave 1 or 2 bytes, which no match can express.
    for (size_t made = literals.size(), tokens = 0; made < total; ++tokens) {
        if (tokens % 8 == 0)
            out.push_back(0x00);  // flags: eight matches follow
        const size_t length = std::min<size_t>(18, total - made);
        // The source starts two bytes back and runs into the match's own output, which repeats the
        // one pixel for the whole length.
        const bytes m = match(made - 2, length);
        out.insert(out.end(), m.begin(), m.end());
        made += length;
    }
    return out;
}

// Bytes one pixel takes in the file, as the format describes each depth:
// 32 is stored as 8.8.8, -32 as 8.8.8.8.
static size_t stored_pixel_bytes(int depth)
{
    return depth == 8 ? 1 : depth == 15 || depth == 16 ? 2 : depth == -32 ? 4 : 3;
}

bytes bitmap_body(int depth, int w, int h)
{
    bytes body = join({be16(depth), be16(w), be16(h)});
    const size_t size = size_t(w) * size_t(h) * stored_pixel_bytes(depth);
    // The pattern wraps at 256 and, 7 being odd, goes through all byte values before it repeats.
    for (size_t i = 0; i < size; ++i)
        body.push_back(uint8_t(i * 7));
    return body;
}

// Writes the value's true length; cases with a false one join the head by hand.
bytes property(const std::string &id, const std::string &value)
{
    return join({text("prop"), text(id), be32(int64_t(value.size())), text(value)});
}

// The two sizes are independent of each other and of the body, which lets a case make any of them
// false.
bytes raw_chunk(const std::string &type, int64_t stored, int64_t data, const bytes &body)
{
    return join({text(type), be32(stored), be32(data), body});
}

bytes chunk(const std::string &type, const bytes &body)
{
    return raw_chunk(type, int64_t(body.size()), int64_t(body.size()), body);
}

// The unpacked size is stored negative, which marks the body as packed.
bytes packed_chunk(const std::string &type, const bytes &packed, size_t unpacked_size)
{
    return raw_chunk(type, int64_t(packed.size()), -int64_t(unpacked_size), packed);
}

// The count is not taken from the list, so a case can announce 60 objects and hold 2.
bytes objects(int64_t count, const std::vector<bytes> &list) { return join({be32(count), join(list)}); }

bytes unpacked_file(const bytes &contents) { return join({text("slh.ALL."), contents}); }

// Only the first four bytes stay plain; the rest of the header is packed together with the
// contents.
bytes packed_file(const bytes &contents) { return join({text("slh!"), literal_lzss(join({text("ALL."), contents}))}); }

// Names of equal length give objects of equal size, which the cut between objects relies on.
static bytes tile_object(const std::string &name) { return join({property("NAME", name), chunk("BMP ", bitmap_body(16, TILE, TILE))}); }

bytes good_tiles() { return unpacked_file(objects(2, {tile_object("TILE0"), tile_object("TILE1")})); }

// Needs n no larger than b's size.
static bytes cut(const bytes &b, size_t n) { return bytes(b.begin(), b.begin() + long(n)); }

// A datafile object holding one datafile object inside another, depth times.
static bytes nested(int depth)
{
    // Each level wraps a bare object list, count first, with no file header of its own.
    bytes inner = objects(1, {chunk("BMP ", bitmap_body(16, 2, 2))});
    for (int i = 0; i < depth; ++i)
        inner = objects(1, {chunk("FILE", inner)});
    return inner;
}

static std::vector<datafile_case> cut_cases()
{
    const bytes good = good_tiles();
    // The file is 12 + 2 x 3235 = 6482 bytes; half is 3241, and 6 more gives 3247, the end of the
    // first object.
    const size_t first_end = good.size() / 2 + 6;  // header and count, then two objects of one size
    return {
        {"cut after the packfile mark", cut(good, 4), "no datafile header"},
        {"cut after the header", cut(good, 8), "cut short before its object count"},
        {"cut in the object count", cut(good, 10), "cut short before its object count"},
        {"cut in a property", cut(good, 20), "object 0: cut short in a property's head"},
        {"cut in the property text", cut(good, 26), "object 0: property 'NAME': its 5 bytes run past"},
        {"cut in the chunk sizes", cut(good, 33), "object 0: cut short in its chunk sizes"},
        {"cut in the pixels", cut(good, 1000), "object 0: chunk of 3206 bytes runs past the end"},
        {"cut between objects", cut(good, first_end), "the file announces 2 objects but holds 1"},
        {"cut in the second type", cut(good, first_end + 2), "object 1: cut short before its type"},
        {"cut one byte short", cut(good, good.size() - 1), "object 1: chunk of 3206 bytes runs past"},
    };
}

static std::vector<datafile_case> header_cases()
{
    // Carries no property, so the cases that need a bad one put it in front.
    const bytes tile = chunk("BMP ", bitmap_body(16, TILE, TILE));
    return {
        {"empty file", {}, "not a datafile"},
        {"not a datafile", text("no datafile here"), "not a datafile"},
        {"old style datafile", text("slh.all.\0\0"), "old-style datafile"},
        {"no end marker", text("slh.ALL."), "the file is cut short before its object count"},
        {"more objects announced than present", unpacked_file(objects(60, {tile, tile})),
         "the file announces 60 objects but holds 2"},
        {"negative object count", unpacked_file(objects(-1, {tile})), "object count -1 goes outside"},
        {"object count beyond the limit", unpacked_file(objects(65537, {tile})), "object count 65537 goes outside"},
        {"end marker as a type", unpacked_file(objects(1, {raw_chunk("\xff\xff\xff\xff", 0, 0, {})})),
         "object 0: its type is the end marker"},
        {"property of negative size", unpacked_file(objects(1, {join({text("propNAME"), be32(-1), tile})})),
         "property 'NAME': size -1 is outside"},
        {"property beyond the limit", unpacked_file(objects(1, {join({text("propNAME"), be32(1 << 20), tile})})),
         "size 1048576 is outside"},
        {"property of the end marker's type", unpacked_file(objects(1, {join({text("prop"), be32(-1), be32(0), tile})})),
         "object 0: a property's type is the end marker"},
        {"a font", unpacked_file(objects(1, {chunk("FONT", be16(0))})), "object 0: a font"},
    };
}

static std::vector<datafile_case> bitmap_cases()
{
    // The chunk's sizes always match the body here, so the fault lies in the bitmap itself: cut to
    // 1000 bytes, the chunk is consistent but its head asks for 3206.
    const auto one = [](const bytes &body) { return unpacked_file(objects(1, {chunk("BMP ", body)})); };
    return {
        {"pixel bytes overflow", one(join({be16(-32), be16(65535), be16(65535), bytes(64)})),
         "bitmap size 65535 x 65535 is outside"},
        {"bitmap larger than the limit", one(join({be16(8), be16(4097), be16(1), bytes(4097)})),
         "bitmap size 4097 x 1 is outside"},
        {"bitmap of width 0", one(join({be16(16), be16(0), be16(40)})), "bitmap size 0 x 40"},
        {"unknown colour depth", one(join({be16(12), be16(2), be16(2), bytes(8)})), "colour depth 12 is none of"},
        {"fewer pixels than its size", one(cut(bitmap_body(16, TILE, TILE), 1000)), "takes 3206 bytes, its chunk holds 1000"},
        {"bitmap head cut short", one(be16(16)), "bitmap head cut short"},
        {"every depth", unpacked_file(objects(6, {chunk("BMP ", bitmap_body(8, 3, 2)), chunk("BMP ", bitmap_body(15, 3, 2)),
                                                   chunk("BMP ", bitmap_body(16, 3, 2)), chunk("BMP ", bitmap_body(24, 3, 2)),
                                                   chunk("BMP ", bitmap_body(32, 3, 2)), chunk("BMP ", bitmap_body(-32, 3, 2))})),
         ""},
    };
}

static std::vector<datafile_case> chunk_cases()
{
    const bytes body = bitmap_body(16, TILE, TILE);
    // Takes a whole object rather than a body, since these cases set the chunk's sizes themselves.
    const auto one = [](const bytes &object) { return unpacked_file(objects(1, {object})); };
    return {
        {"chunk sizes disagree", one(raw_chunk("BMP ", 3206, 3000, body)), "chunk sizes lie: 3206 stored, 3000 of data"},
        {"chunk larger than the file", one(raw_chunk("DATA", 1 << 30, 1 << 30, bytes(16))), "runs past the end"},
        {"negative stored size", one(raw_chunk("DATA", -5, -5, bytes(16))), "chunk sizes lie: -5 stored"},
        {"plain data", one(chunk("DATA", text("any bytes at all"))), ""},
    };
}

static std::vector<datafile_case> packed_cases()
{
    const bytes body = bitmap_body(16, TILE, TILE);
    // Cutting this to 900 bytes leaves 100 whole groups of nine, so the data stops cleanly after
    // 800 of 3206 bytes.
    const bytes packed = literal_lzss(body);
    // The hand-written three-byte bodies are a flag byte and one match of length 3. The bytes fa
    // f0 name position 4090, past 4078 where output starts but not yet written; 00 00 names
    // position 0, before it.
    const auto one = [](const bytes &object) { return unpacked_file(objects(1, {object})); };
    return {
        {"packed object", one(packed_chunk("BMP ", packed, body.size())), ""},
        {"packed with matches", one(packed_chunk("BMP ", flat_tile_lzss(0x1234), body.size())), ""},
        {"packed file", packed_file(objects(2, {chunk("BMP ", body), packed_chunk("BMP ", packed, body.size())})), ""},
        {"packed body ends early", one(packed_chunk("BMP ", cut(packed, 900), body.size())),
         "packed data ends after"},
        {"packed body has bytes left over", one(packed_chunk("BMP ", join({packed, bytes(5)}), body.size())),
         "but the packed data ends after"},
        {"packed match runs past the unpacked size", one(packed_chunk("BMP ", flat_tile_lzss(0), body.size() - 1)),
         "unpacks to more than 3205 bytes"},
        {"packed body reads unwritten bytes", one(packed_chunk("DATA", {0x00, 0xfa, 0xf0}, 3)),
         "refers to bytes before its start"},
        {"packed body copies the cleared ring", one(packed_chunk("DATA", {0x00, 0x00, 0x00}, 3)), ""},
        {"unpacked size beyond the limit", one(raw_chunk("DATA", 4, -0x7fffffff, bytes(4))), "goes beyond the"},
        {"smallest negative unpacked size", one(raw_chunk("DATA", 4, -0x80000000LL, bytes(4))), "goes beyond the"},
        {"packed file cut in the stream", cut(packed_file(objects(1, {chunk("BMP ", body)})), 600),
         "object 0: chunk of 3206 bytes runs past"},
    };
}

static std::vector<datafile_case> nesting_cases()
{
    // The outer count is true and the inner one announces 3 while holding 1, so the fault shows
    // only once the nested list is read.
    bytes lying = objects(1, {chunk("FILE", objects(3, {chunk("BMP ", bitmap_body(16, 2, 2))}))});
    return {
        {"nested datafile", unpacked_file(nested(1)), ""},
        {"nested four deep", unpacked_file(nested(4)), ""},
        {"nested five deep", unpacked_file(nested(5)), "object 0.0.0.0.0: datafiles nested more than 4 deep"},
        {"nested a thousand deep", unpacked_file(nested(1000)), "datafiles nested more than 4 deep"},
        {"nested count lies", unpacked_file(lying), "object 0 announces 3 objects but holds 1"},
        {"nested object broken", unpacked_file(objects(1, {chunk("FILE", objects(1, {chunk("BMP ", be16(16))}))})),
         "object 0.0: bitmap head cut short"},
    };
}

std::vector<datafile_case> datafile_cases()
{
    std::vector<datafile_case> all = {{"good tiles", good_tiles(), ""}};
    // Adding a group means naming it here; its cases then follow in the order written.
    for (const auto &part : {cut_cases(), header_cases(), bitmap_cases(), chunk_cases(), packed_cases(), nesting_cases()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace hostile
