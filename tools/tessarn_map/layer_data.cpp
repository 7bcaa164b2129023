/*
 * Turns a layer's data text into GIDs and back. For reading, gids_from_text checks the encoding
 * and compression names, then csv_gids parses numbers or base64_gids decodes, unpacks and joins
 * bytes; both insist on exactly one GID for each cell. For writing, gids_to_text makes CSV rows,
 * or splits the GIDs into bytes, packs them and encodes the result. The byte order in the two
 * directions must stay the same.
 */
#include "tools/tessarn_map/layer_data.h"

#include <cctype>

#include "tools/tessarn_map/base64.h"
#include "io/printable_text.h"
#include "tools/tessarn_map/tiled_rules.h"

constexpr size_t GID_BYTES = 4;        // a GID in base64 data: 32 bits, little-endian
constexpr size_t GID_DIGITS_MAX = 10;  // 4294967295

// Each encoding by the name --encoding gives it, and the packing it means.
static const struct {
    // One encoding here stands for two fields of a file: zlib, gzip and zstd all mean base64 text
    // with that compression.
    layer_encoding encoding;
    const char *name;
    layer_compression compression;
} ENCODINGS[] = {
    {layer_encoding::csv, "csv", layer_compression::none},
    {layer_encoding::base64, "base64", layer_compression::none},
    {layer_encoding::zlib, "zlib", layer_compression::zlib},
    {layer_encoding::gzip, "gzip", layer_compression::gzip},
    {layer_encoding::zstd, "zstd", layer_compression::zstd},
};

bool encoding_named(const std::string &name, layer_encoding &encoding)
{
    for (const auto &e : ENCODINGS)
        if (name == e.name) {
            encoding = e.encoding;
            return true;
        }
    return false;
}

layer_compression compression_of(layer_encoding encoding)
{
    for (const auto &e : ENCODINGS)
        if (encoding == e.encoding)
            return e.compression;
    return layer_compression::none;
}

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

static std::string count_fault(size_t got, size_t cells)
{
    return "data holds " + std::to_string(got) + " GIDs where the layer's " + std::to_string(cells) +
           " cells need one each";
}

// GIDs separated by commas, with white space anywhere between them.
static bool csv_gids(const std::string &text, size_t cells, std::vector<uint32_t> &gids, std::string &error)
{
    gids.clear();
    gids.reserve(cells);
    size_t i = 0, got = 0;
    // The cast matters here and below: isspace and isdigit are undefined for a negative char,
    // which a byte above 127 can be.
    auto skip_space = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    // Each round takes one number and at most one comma after it. A second comma in a row finds no
    // digits, so "1,,2" fails at number 2.
    for (skip_space(); i < text.size(); skip_space()) {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        const std::string digits = text.substr(start, i - start);
        // The length is tested before stoull runs. Ten digits are at most 9999999999, which fits
        // 64 bits, so stoull cannot overflow and GID_MAX then decides. Leading zeros count towards
        // the ten.
        if (digits.empty() || digits.size() > GID_DIGITS_MAX || std::stoull(digits) > (unsigned long long)GID_MAX)
            return fault(error, "data number " + std::to_string(got + 1) + " is \"" +
                                    shown(text.substr(start, std::max<size_t>(i - start, 1))) + "\", not a GID");
        // Stops at the first surplus number, so gids never grows past the space reserved for it.
        if (++got > cells)
            return fault(error, "data holds more GIDs than the layer's " + std::to_string(cells) + " cells");
        gids.push_back(uint32_t(std::stoull(digits)));
        skip_space();
        if (i < text.size() && text[i] == ',')
            ++i;
    }
    if (got != cells)
        return fault(error, count_fault(got, cells));
    return true;
}

static bool base64_gids(const std::string &text, layer_compression compression, size_t cells,
                        std::vector<uint32_t> &gids, std::string &error)
{
    std::vector<uint8_t> packed, bytes;
    if (!base64_decode(text, packed))
        return fault(error, "data is not valid base64");
    // Checked before unpack_exactly so that the message can speak of GIDs. For 4 cells, 16 bytes
    // are needed: 18 bytes are not whole GIDs, and 12 bytes are 3 GIDs for 4 cells.
    if (compression == layer_compression::none && packed.size() != cells * GID_BYTES)
        return fault(error, packed.size() % GID_BYTES ? "data is not whole 32-bit GIDs: " +
                                                            std::to_string(packed.size()) + " bytes"
                                                      : count_fault(packed.size() / GID_BYTES, cells));
    // The new text is complete before fault assigns it to error, so building it from error itself
    // works.
    if (!unpack_exactly(compression, packed, cells * GID_BYTES, bytes, error))
        return fault(error, "data: " + error);
    gids.resize(cells);
    for (size_t c = 0; c < cells; ++c) {
        const uint8_t *b = &bytes[c * GID_BYTES];
        // Lowest byte first: 1, 2, 0, 0 gives 1 + 2 * 256 = 513. Each byte is widened before the
        // shift, so a high top byte does not shift into the sign bit of an int.
        gids[c] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
}

bool gids_from_text(const std::string &text, const std::string &encoding, const std::string &compression,
                    size_t cells, std::vector<uint32_t> &gids, std::string &error)
{
    layer_compression packing = layer_compression::none;
    if (encoding != "csv" && encoding != "base64")
        return fault(error, "encoding \"" + shown(encoding) + "\" is not csv or base64");
    // Tested before the encoding is split, so csv with an unknown compression is told it is
    // unsupported, and csv with a known one that it belongs to base64.
    if (!compression_named(compression, packing))
        return fault(error, "compression \"" + shown(compression) +
                                "\" is not supported; Tiled packs layer data with zlib, gzip or zstd");
    if (encoding == "csv")
        return compression.empty() ? csv_gids(text, cells, gids, error)
                                   : fault(error, "compression \"" + shown(compression) + "\" is only for base64");
    return base64_gids(text, packing, cells, gids, error);
}

static std::string csv_rows(const std::vector<uint32_t> &gids, int width)
{
    std::string text = "\n";
    // A comma follows each GID but the last, even at a row's end: six GIDs at width 3 give the
    // rows "1,2,3," and "4,5,6". width must not be 0, as the row test divides by it.
    for (size_t i = 0; i < gids.size(); ++i) {
        text += std::to_string(gids[i]);
        if (i + 1 < gids.size())
            text += ",";
        if ((i + 1) % size_t(width) == 0)
            text += "\n";
    }
    return text;
}

bool gids_to_text(const std::vector<uint32_t> &gids, int width, layer_encoding encoding, std::string &text,
                  std::string &error)
{
    if (encoding == layer_encoding::csv) {
        text = csv_rows(gids, width);
        return true;
    }
    std::vector<uint8_t> bytes, packed;
    // Writes the lowest byte first, the reverse of base64_gids: 513 becomes 1, 2, 0, 0.
    for (uint32_t gid : gids)
        for (size_t k = 0; k < GID_BYTES; ++k)
            bytes.push_back(uint8_t(gid >> (8 * k)));
    if (!pack(compression_of(encoding), bytes, packed, error))
        return false;
    text = "\n   " + base64_encode(packed.data(), packed.size()) + "\n  ";
    return true;
}
