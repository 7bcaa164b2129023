#include "datafile/lzss_unpack.h"

#include <array>

constexpr size_t RING_SIZE = 4096;         // bytes of the ring the matches copy from
constexpr size_t MAX_MATCH = 18;           // longest match
constexpr size_t RING_START = RING_SIZE - MAX_MATCH; // where the first byte goes
constexpr size_t MIN_MATCH = 3;            // shortest match
constexpr int TOKENS_PER_FLAGS = 8;        // one flag bit per token
constexpr uint8_t FROM_HIGH_BITS = 0xf0;   // second match byte: the top 4 bits of the ring position
constexpr uint8_t LENGTH_BITS = 0x0f;      // second match byte: the length less MIN_MATCH

// The unpacker's state: its input, the bytes out, its ring.
struct lzss_state {
    const uint8_t *in;
    size_t in_size;
    std::vector<uint8_t> *out;
    size_t limit;                          // most bytes out
    std::string *problem;
    size_t at = 0;                         // next input byte
    std::array<uint8_t, RING_SIZE> ring{}; // zero, as the library clears all but its last 18 bytes
    size_t r = RING_START;                 // where the next byte out goes in the ring
};

// The library never clears the ring's last 18 bytes; until they are
// written, a match that reads them would give it bytes we cannot know.
static bool written(const lzss_state &s, size_t index)
{
    return index < RING_START || index - RING_START < s.out->size();
}

static bool put(lzss_state &s, uint8_t c)
{
    if (s.out->size() >= s.limit) {
        *s.problem = "unpacks to more than " + std::to_string(s.limit) + " bytes";
        return false;
    }
    s.ring[s.r] = c;
    s.r = (s.r + 1) % RING_SIZE;
    s.out->push_back(c);
    return true;
}

static bool copy_match(lzss_state &s, uint8_t b1, uint8_t b2)
{
    const size_t from = b1 | size_t(b2 & FROM_HIGH_BITS) << 4;
    const size_t length = (b2 & LENGTH_BITS) + MIN_MATCH;
    for (size_t k = 0; k < length; ++k) {
        const size_t index = (from + k) % RING_SIZE;
        if (!written(s, index)) {
            *s.problem = "packed data refers to bytes before its start (at input byte " + std::to_string(s.at) + ")";
            return false;
        }
        if (!put(s, s.ring[index]))
            return false;
    }
    return true;
}

enum class step { token, end_of_input, failed };

// One literal byte or one match, as the flag bit says.
static step next_token(lzss_state &s, bool literal)
{
    if (literal) {
        if (s.at >= s.in_size)
            return step::end_of_input;
        return put(s, s.in[s.at++]) ? step::token : step::failed;
    }
    if (s.in_size - s.at < 2)
        return step::end_of_input;
    const uint8_t b1 = s.in[s.at], b2 = s.in[s.at + 1];
    s.at += 2;
    return copy_match(s, b1, b2) ? step::token : step::failed;
}

// Unpacks until the input ends or, if stop_at is given, the output has
// that many bytes; the library reads a flags byte only when a token follows.
static step unpack(lzss_state &s, size_t stop_at)
{
    for (;;) {
        if (s.out->size() >= stop_at || s.at >= s.in_size)
            return step::end_of_input;
        const uint8_t flags = s.in[s.at++];
        for (int bit = 0; bit < TOKENS_PER_FLAGS; ++bit) {
            if (s.out->size() >= stop_at)
                return step::end_of_input;
            const step got = next_token(s, flags >> bit & 1);
            if (got != step::token)
                return got;
        }
    }
}

bool lzss_unpack_stream(const uint8_t *in, size_t in_size, size_t limit, std::vector<uint8_t> &out,
                        std::string &problem)
{
    out.clear();
    lzss_state s{in, in_size, &out, limit, &problem};
    return unpack(s, SIZE_MAX) != step::failed;
}

bool lzss_unpack_exact(const uint8_t *in, size_t in_size, size_t want, std::vector<uint8_t> &out,
                       std::string &problem)
{
    out.clear();
    out.reserve(want);
    lzss_state s{in, in_size, &out, want, &problem};
    if (unpack(s, want) == step::failed) {
        problem = "packed data: " + problem;
        return false;
    }
    if (out.size() < want) {
        problem = "packed data ends after " + std::to_string(out.size()) + " of its " + std::to_string(want) +
                  " bytes";
        return false;
    }
    if (s.at != in_size) {
        problem = "packed size says " + std::to_string(in_size) + " bytes, but the packed data ends after " +
                  std::to_string(s.at);
        return false;
    }
    return true;
}
