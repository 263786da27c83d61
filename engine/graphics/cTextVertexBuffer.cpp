/*
 * Keeps a laid-out text's font reference and counts its quads; both font setters end in AdoptFont,
 * which releases the previous font.
 */
#include "graphics/cTextVertexBuffer.h"

#include "graphics/cResourceFont.h"
#include "resources/cResourceManager.h"

cTextVertexBuffer::cTextVertexBuffer(bool dynamic) {
  m_vertices.Init(kTextVertexFvf);
  m_vertices.SetDynamic(dynamic);
}

cTextVertexBuffer::~cTextVertexBuffer() { AdoptFont(nullptr); }

void cTextVertexBuffer::SetFont(cResourceFont* font) {
  // Counted before the old reference goes, so setting the same font again cannot free it.
  if (font) font->AddRef();
  AdoptFont(font);
}

void cTextVertexBuffer::AdoptFont(cResourceFont* font) {
  cResourceFont* previous = m_font;
  m_font = font;
  if (previous) cResourceManager::ReleaseResource(previous);
}

int32_t cTextVertexBuffer::GetQuadCount() const {
  int32_t quads = 0;
  for (const sTextBatch& b : m_batches) quads += b.triangles / 2;
  return quads;
}
