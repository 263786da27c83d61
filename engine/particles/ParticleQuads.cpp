#include "particles/ParticleQuads.h"

#include <algorithm>

#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXIndexBuffer.h"

void UseParticleQuadIndices(cDirectXGraphics& graphics) {
  cDirectXIndexBuffer::ForgetCurrent();
  graphics.GetDevice()->SetIndices(graphics.GetQuadIndexBuffer());
}

void DrawParticleQuadBatches(cDirectXGraphics& graphics, uint32_t quads) {
  for (uint32_t done = 0; done < quads; done += kMaxParticleQuadsPerDraw) {
    const uint32_t n = std::min(kMaxParticleQuadsPerDraw, quads - done);
    graphics.DrawIndexed(static_cast<int32_t>(4 * done), 4 * n, 0, 2 * n);
  }
}
