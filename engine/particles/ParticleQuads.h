#pragma once
// What the particle renderers share: the vertex format of their quads and
// the batched draw over the device's shared quad index buffer.

#include <cstdint>

class cDirectXGraphics;

// Position, colour, texture coordinates.
inline constexpr int32_t kParticleQuadFvf = 322;
// What the shared 16-bit quad indices address in one draw.
inline constexpr uint32_t kMaxParticleQuadsPerDraw = 16384;

// Makes the device's shared quad indices current, past the index-buffer
// cache (which must not think its own buffer is still current).
void UseParticleQuadIndices(cDirectXGraphics& graphics);

// Draws `quads` quads of the bound vertex buffer with the shared quad
// indices current: batches of at most kMaxParticleQuadsPerDraw, each from
// its base vertex, since the indices wrap beyond that.
void DrawParticleQuadBatches(cDirectXGraphics& graphics, uint32_t quads);
