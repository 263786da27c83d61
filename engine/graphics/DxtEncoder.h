#pragma once
// A small DXT3 block encoder: explicit 4-bit alpha and a four-colour block
// between the per-block colour extremes. Good enough for the low-quality
// texture path; the CPU copy and the device hold the same blocks.

#include <cstdint>
#include <vector>

// Encodes width x height B, G, R, A pixels (rows `pitch` bytes apart) into
// DXT3 blocks, rows of blocks top first. Edges are padded by repeating the
// last row and column.
std::vector<uint8_t> EncodeDxt3(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch);
