#pragma once
// Decodes DXT1, DXT3 and DXT5 blocks (rows of 4 x 4 blocks, top first) into
// B, G, R, A pixels on the CPU, for code that reads a texture's pixels back.

#include <cstdint>
#include <vector>

// `format` is the engine format code (13 DXT5, 14 DXT3, 15 DXT1); `pitch`
// is the byte distance of two block rows. Empty for another format.
std::vector<uint8_t> DecodeDxt(int format, const uint8_t* blocks, uint32_t width, uint32_t height, uint32_t pitch);
