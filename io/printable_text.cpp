/*
 * Turns arbitrary bytes into printable text in one forward pass. escaped copies plain ASCII and
 * the sequences printable_sequence accepts, and sends the other bytes through hex_of; shown cuts
 * its input before escaping it.
 */
#include "io/printable_text.h"

#include <cstdint>
#include <cstdio>

static std::string hex_of(uint8_t byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

// Length of the well-formed UTF-8 sequence at s[i] that encodes no C1
// control, 0 if there is none.
static size_t printable_sequence(const std::string &s, size_t i)
{
    const uint8_t lead = uint8_t(s[i]);
    const size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || i + length > s.size())
        return 0;
    // Keeps the lead's payload bits, 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4: e2 82 ac becomes
    // 0x20ac.
    uint32_t code = lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = uint8_t(s[i + k]);
        if ((next & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3f);
    }
    // Indexed by length: e0 80 af decodes to 0x2f, below 0x800, so it is refused as overlong.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool c1_control = code >= 0x80 && code <= 0x9f;
    return code < least[length] || code > 0x10ffff || surrogate || c1_control ? 0 : length;
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t byte = uint8_t(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += char(byte);
            ++i;
            continue;
        }
        const size_t length = byte >= 0x80 ? printable_sequence(text, i) : 0;
        if (length == 0) {
            // Only one byte is consumed, so a valid character right after a broken lead still
            // prints.
            out += hex_of(byte);
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

std::string shown(const std::string &input, size_t max_bytes)
{
    if (input.size() <= max_bytes)
        return escaped(input);
    // The cut counts input bytes and may split a character, whose leftover bytes then appear as
    // \xNN.
    return escaped(input.substr(0, max_bytes)) + "...";
}
