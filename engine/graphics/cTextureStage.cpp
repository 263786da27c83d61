/*
 * Manages the texture, sampler and matrix of one material layer. Each stage owns one reference to
 * its resource, taken on copying or setting and given back on replacement or destruction. Changing
 * the address mode or filter only edits the key and drops the cached sampler, which GetSampler
 * looks up again when next asked.
 */
#include "graphics/cTextureStage.h"

#include "graphics/cGraphics.h"
#include "graphics/cResourceITexture.h"
#include "resources/cResourceManager.h"

cTextureStage::cTextureStage() : m_matrix(cMatrix4::Identity()) { SetAddressMode(1, 1); }

cTextureStage::cTextureStage(const cTextureStage& other)
    : m_texture(other.m_texture),
      m_deviceTexture(other.m_deviceTexture),
      m_samplerKey(other.m_samplerKey),
      m_sampler(other.m_sampler),
      m_matrix(other.m_matrix) {
  if (m_texture) m_texture->AddRef();
}

cTextureStage& cTextureStage::operator=(const cTextureStage& other) {
  if (this == &other) return *this;
  // The new reference is taken before the old one is released, because both stages may hold the
  // same resource.
  if (other.m_texture) other.m_texture->AddRef();
  if (m_texture) cResourceManager::ReleaseResource(m_texture);
  m_texture = other.m_texture;
  m_deviceTexture = other.m_deviceTexture;
  m_samplerKey = other.m_samplerKey;
  m_sampler = other.m_sampler;
  m_matrix = other.m_matrix;
  return *this;
}

cTextureStage::~cTextureStage() {
  if (m_texture) cResourceManager::ReleaseResource(m_texture);
}

void cTextureStage::SetAddressMode(int32_t u, int32_t v) {
  // The key keeps the current filter (the device default for a new stage).
  m_samplerKey = cSamplerState(u, v, m_samplerKey.filter);
  m_sampler = nullptr;
}

void cTextureStage::SetFilter(int32_t filter) {
  m_samplerKey.filter = filter;
  m_sampler = nullptr;
}

const cSamplerState* cTextureStage::GetSampler() const {
  // Without a device nothing is cached, so a later call tries again.
  if (!m_sampler)
    if (cGraphics* g = cGraphics::Current()) m_sampler = g->GetSamplerState(m_samplerKey);
  return m_sampler;
}

void cTextureStage::SetTexture(cResource* texture) {
  if (texture) texture->AddRef();
  if (m_texture) cResourceManager::ReleaseResource(m_texture);
  m_texture = texture;
  m_deviceTexture = DeviceTextureOf(texture);
}

std::string cTextureStage::GetName() const { return m_texture ? m_texture->GetName() : std::string(); }

cDirectXTexture* cTextureStage::DeviceTextureOf(cResource* texture) {
  // The cast yields null for a null resource as well as for another type.
  auto* t = dynamic_cast<cResourceITexture*>(texture);
  return t ? t->GetTexture() : nullptr;
}
