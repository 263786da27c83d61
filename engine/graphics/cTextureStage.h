#pragma once
// One texture layer of a material: the texture resource it came from (its
// name is the stage's name), the device texture bound for it, its sampler
// (address modes and filter) and its texture matrix.

#include <cstdint>
#include <string>

#include "foundation/cMatrix4.h"
#include "graphics/cSamplerState.h"

class cDirectXTexture;
class cResource;

class cTextureStage {
 public:
  // No texture, identity matrix, WRAP/WRAP at the device's default filter.
  cTextureStage();
  cTextureStage(const cTextureStage& other);
  cTextureStage& operator=(const cTextureStage& other);
  ~cTextureStage();

  void SetAddressMode(int32_t u, int32_t v);
  void SetFilter(int32_t filter);

  // Takes its own reference to the resource (null allowed) and releases the
  // old one; the device texture follows the resource.
  void SetTexture(cResource* texture);
  cResource* GetTexture() const { return m_texture; }
  std::string GetName() const;
  cDirectXTexture* GetDeviceTexture() const { return m_deviceTexture; }
  void SetDeviceTexture(cDirectXTexture* texture) { m_deviceTexture = texture; }

  const cSamplerState& GetSamplerKey() const { return m_samplerKey; }
  // The device's interned sampler for the key; null without a device.
  const cSamplerState* GetSampler() const;

  cMatrix4& GetMatrix() { return m_matrix; }
  const cMatrix4& GetMatrix() const { return m_matrix; }

  // The texture of a texture resource; null for null or another type.
  static cDirectXTexture* DeviceTextureOf(cResource* texture);

 private:
  cResource* m_texture = nullptr;  // counted
  cDirectXTexture* m_deviceTexture = nullptr;
  // Interned on first use by the main thread: stages are also built by
  // loader threads, which must not touch the device's state sets.
  cSamplerState m_samplerKey;
  mutable const cSamplerState* m_sampler = nullptr;
  cMatrix4 m_matrix;
};
