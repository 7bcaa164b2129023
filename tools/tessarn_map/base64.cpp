/*
 * Encodes bytes as base64 text and decodes it again, each way through a small bit buffer: three
 * bytes are cut into four 6-bit digits, and digits are gathered until eight bits make a byte. Both
 * ways rely on the same digit order, so DIGITS and digit_value must change together.
 */
#include "tools/tessarn_map/base64.h"

static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";  // digit n of 0..63
constexpr int BITS_PER_DIGIT = 6;   // each digit holds 0..63
constexpr int BYTES_PER_GROUP = 3;  // three bytes become four digits

static int digit_value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

std::string base64_encode(const uint8_t *bytes, size_t size)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes make (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((size + BYTES_PER_GROUP - 1) / BYTES_PER_GROUP * 4);
    for (size_t i = 0; i < size; i += BYTES_PER_GROUP) {
        const size_t left = size - i;
        uint32_t group = uint32_t(bytes[i]) << 16;
        group |= left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0;
        group |= left > 2 ? uint32_t(bytes[i + 2]) : 0;
        text += DIGITS[group >> 18 & 63];
        text += DIGITS[group >> 12 & 63];
        text += left > 1 ? DIGITS[group >> 6 & 63] : '=';
        text += left > 2 ? DIGITS[group & 63] : '=';
    }
    return text;
}

bool base64_decode(const std::string &text, std::vector<uint8_t> &bytes)
{
    bytes.clear();
    bytes.reserve(text.size() / 4 * BYTES_PER_GROUP);
    uint32_t bits = 0;
    int held = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            // From here on only '=' and white space may follow; a later digit fails the decode.
            padded = true;
            continue;
        }
        const int v = digit_value(c);
        if (v < 0 || padded)
            return false;
        bits = (bits << BITS_PER_DIGIT | uint32_t(v)) & 0xffffff;
        held += BITS_PER_DIGIT;
        // "TW" gives 19 and 22: bits is 19 * 64 + 22 = 1238 with 12 held, so 1238 >> 4 = 77 goes
        // out and 4 bits stay.
        if (held >= 8) {
            held -= 8;
            bytes.push_back(uint8_t(bits >> held));
        }
    }
    return true;
}
