/*
 * Shared drawing helpers for the sinks. MakeStageMaterial builds a material, FillQuad writes four
 * corners into a vertex buffer, and DrawQuad draws that buffer with a material. A buffer must have
 * been filled before DrawQuad shows anything.
 */
#include "movie/cVideoSink.h"

#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cMaterial.h"
#include "graphics/cSamplerState.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceRef.h"

namespace {

// The field order and size must match kMovieQuadFvf, since the vertices go to the buffer as this
// struct lays them out.
struct sMovieQuadVertex {
  float x, y, z, u, v;
};
constexpr int32_t kMovieQuadFvf = 258;  // position and one pair of texture coordinates

}  // namespace

SharedPtr<cMaterial> cVideoSink::MakeStageMaterial(const std::string& textureName) {
  cResource* texture = textureName.empty() ? nullptr : cResourceManager::FindTexture(textureName);
  SharedPtr<cMaterial> material = cMaterial::CreateForTexture(texture);
  material->SetFilter(cSamplerState::kLinear);
  cResourceRef<cResource, &GetShaderRegistry> shader;
  shader.SetByName("default");
  material->SetEffect(shader.Get());
  return material;
}

void cVideoSink::FillQuad(cDirectXVertexBuffer& buffer, float x0, float y0, float x1, float y1, float z) {
  // Corners run bottom left, top left, top right, bottom right, the order the shared quad indices
  // have to fit.
  const sMovieQuadVertex v[4] = {{x0, y0, z, 0, 1}, {x0, y1, z, 0, 0}, {x1, y1, z, 1, 0}, {x1, y0, z, 1, 1}};
  // The format is set up on the first fill; later fills replace just the vertices.
  if (buffer.GetFormat() != kMovieQuadFvf) buffer.Init(kMovieQuadFvf);
  buffer.Assign(v, 4);
}

void cVideoSink::DrawQuad(cDirectXVertexBuffer& buffer, cMaterial& material) {
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  // Also skips a quad that was never filled.
  if (!graphics || !graphics->GetDevice() || buffer.GetCount() < 4) return;
  buffer.Bind();
  // The shared quad indices are set directly, so the index-buffer cache
  // must not think its own buffer is still current.
  cDirectXIndexBuffer::ForgetCurrent();
  graphics->GetDevice()->SetIndices(graphics->GetQuadIndexBuffer());
  material.Begin();
  graphics->DrawIndexed(0, 4, 0, 2);
  material.End();
}
