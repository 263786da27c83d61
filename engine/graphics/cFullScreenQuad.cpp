#include "graphics/cFullScreenQuad.h"

#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXIndexBuffer.h"

namespace {

struct sQuadVertex {
  float x, y, z, u, v;
};
constexpr int32_t kQuadFvf = 258;  // position and one pair of texture coordinates

// The texture's top row (v = 0) lies on the top edge y = h, as the 2D
// cameras see it with their y axis up.
void Fill(cDirectXVertexBuffer& buffer, float w, float h) {
  const sQuadVertex v[4] = {{0, 0, 0, 0, 1}, {0, h, 0, 0, 0}, {w, h, 0, 1, 0}, {w, 0, 0, 1, 1}};
  buffer.Init(kQuadFvf);
  buffer.Assign(v, 4);
}

}  // namespace

cFullScreenQuad* GetFullScreenQuad() { return cFullScreenQuad::Instance(); }

cFullScreenQuad::cFullScreenQuad() {
  float w = 0, h = 0;
  if (cDirectXGraphics* g = cDirectXGraphics::Existing()) {
    w = float(g->GetGameRect()[2]);
    h = float(g->GetGameRect()[3]);
  }
  Fill(m_gameQuad, w, h);
  Fill(m_unitQuad, 1, 1);
}

cFullScreenQuad::~cFullScreenQuad() = default;

void cFullScreenQuad::Draw(bool gameQuad) {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  if (g == nullptr || g->GetDevice() == nullptr) return;
  (gameQuad ? m_gameQuad : m_unitQuad).Bind();
  // The shared quad indices are set directly, so the index-buffer cache
  // must not think its own buffer is still current.
  cDirectXIndexBuffer::ForgetCurrent();
  g->GetDevice()->SetIndices(g->GetQuadIndexBuffer());
  bool depth = g->GetZEnable();
  g->SetZEnable(false);
  g->DrawIndexed(0, 4, 0, 2);
  g->SetZEnable(depth);
}

void ClearDepthBuffer() {
  if (cDirectXGraphics* g = cDirectXGraphics::Existing())
    g->Clear(platform::kClearZBuffer | platform::kClearStencil, 0, 1.0f, 0);
}
