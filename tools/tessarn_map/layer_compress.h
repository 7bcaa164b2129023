// The compressions Tiled applies to base64 layer data: zlib, gzip and
// zstd. Unpacking is held to exactly the bytes the layer's cells need, so
// a small file cannot grow into gigabytes on the way in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class layer_compression { none, zlib, gzip, zstd };

// "", "zlib", "gzip" or "zstd" as Tiled names them; false for anything else.
bool compression_named(const std::string &name, layer_compression &compression);
const char *compression_name(layer_compression compression);

// Unpacks packed into exactly want bytes; false with the fault in error
// when the data is damaged, ends early, or holds more or fewer bytes.
bool unpack_exactly(layer_compression compression, const std::vector<uint8_t> &packed, size_t want,
                    std::vector<uint8_t> &bytes, std::string &error);
// Packs bytes at the library's default level.
bool pack(layer_compression compression, const std::vector<uint8_t> &bytes, std::vector<uint8_t> &packed,
          std::string &error);
