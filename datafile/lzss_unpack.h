// The library's LZSS packing ("slh!" files and packed datafile objects),
// unpacked as its reader does it but with every length checked, and with
// an output limit. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Unpacks the whole stream: as the library does for a packed file, it
// stops at the end of the input, a token cut short included. False, with
// the reason, if it would give more than limit bytes or reads a byte the
// reader has not yet written.
bool lzss_unpack_stream(const uint8_t *in, size_t in_size, size_t limit, std::vector<uint8_t> &out,
                        std::string &problem);

// Unpacks one packed object: exactly want bytes from exactly in_size bytes
// of input, ending on a token's end, as the packer writes it. A stream
// that ends early, or has bytes left over (which would put the library's
// reader out of step with the file), is refused.
bool lzss_unpack_exact(const uint8_t *in, size_t in_size, size_t want, std::vector<uint8_t> &out,
                       std::string &problem);
