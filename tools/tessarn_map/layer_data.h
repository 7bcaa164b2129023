// A layer's cells as Tiled writes them in text: CSV GIDs, or base64 of
// little-endian 32-bit GIDs, packed with zlib, gzip or zstd or not.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tessarn_map/layer_compress.h"

// The ways Tiled writes a layer's data, as export's --encoding names them.
enum class layer_encoding { csv, base64, zlib, gzip, zstd };
bool encoding_named(const std::string &name, layer_encoding &encoding);
layer_compression compression_of(layer_encoding encoding);

// Exactly cells GIDs from the data's text, the encoding and compression as
// the file names them. False with the fault in error, which begins with
// the field at fault ("encoding", "compression" or "data").
bool gids_from_text(const std::string &text, const std::string &encoding, const std::string &compression,
                    size_t cells, std::vector<uint32_t> &gids, std::string &error);

// The GIDs as the data's text: CSV rows of width GIDs, or base64.
bool gids_to_text(const std::vector<uint32_t> &gids, int width, layer_encoding encoding, std::string &text,
                  std::string &error);
