// Base64 as Tiled writes layer data: the standard alphabet, padded with
// '=', and line breaks or spaces anywhere in between.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::string base64_encode(const uint8_t *bytes, size_t size);
// False if text holds anything but the alphabet, padding and white space.
bool base64_decode(const std::string &text, std::vector<uint8_t> &bytes);
