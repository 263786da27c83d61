#pragma once
// One named parameter of an effect with typed setters. A parameter the
// effect lacks has a null handle and every setter does nothing, silently; a
// failing effect call is logged (level 0, this header as the place) and
// drawing goes on. A plain value, copied freely.

#include <cstdint>

#include "foundation/Log.h"
#include "foundation/cMatrix3.h"
#include "foundation/cMatrix4.h"
#include "graphics/EffectInterface.h"

class cEffect;

// The logged texts name the calls as they read in the setters below.
#define MV_SHADER_VERIFY(call, text)                                       \
  do {                                                                     \
    if (!(call)) ::LogLine(llInfo, __FILE__, __LINE__, "DK_VERIFY FAILED: %s", text); \
  } while (0)

class cDirectXShaderVariable {
 public:
  struct sFloat2 { float x = 0, y = 0; };
  struct sFloat3 { float x = 0, y = 0, z = 0; };
  struct sFloat4 { float x = 0, y = 0, z = 0, w = 0; };
  struct sColor { float v[4] = {0, 0, 0, 0}; };

  cDirectXShaderVariable() = default;
  cDirectXShaderVariable(cEffectInterface* effect, cEffectInterface::Handle handle)
      : m_pEffect(effect), m_hHandle(handle) {}

  // The top-level parameter of that name; empty without an effect.
  static cDirectXShaderVariable Find(cEffect* effect, const char* name);
  static cDirectXShaderVariable Find(cEffectInterface* effect, const char* name);

  bool IsValid() const { return m_hHandle != nullptr; }

  void SetFloat(float f) {
    if (m_hHandle) MV_SHADER_VERIFY(m_pEffect->SetFloat(m_hHandle, f), "SUCCEEDED(m_pEffect->SetFloat( m_hHandle, f ))");
  }
  void SetFloat2(const sFloat2& v) {
    if (m_hHandle)
      MV_SHADER_VERIFY(m_pEffect->SetFloatArray(m_hHandle, &v.x, 2),
                       "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &v.x, 2 ))");
  }
  void SetFloat3(const sFloat3& v) {
    if (m_hHandle)
      MV_SHADER_VERIFY(m_pEffect->SetFloatArray(m_hHandle, &v.x, 3),
                       "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &v.x, 3 ))");
  }
  void SetColor(const sColor& c) {
    if (m_hHandle)
      MV_SHADER_VERIFY(m_pEffect->SetFloatArray(m_hHandle, &c.v[0], 4),
                       "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &c.v[0], 4 ))");
  }
  void SetFloat2Array(const sFloat2* ptr, uint32_t size) {
    if (m_hHandle)
      MV_SHADER_VERIFY(m_pEffect->SetFloatArray(m_hHandle, &ptr->x, size * 2),
                       "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, (float*)ptr, size*2 ))");
  }
  void SetVector(const float v[4]) {
    if (m_hHandle)
      MV_SHADER_VERIFY(m_pEffect->SetVector(m_hHandle, v), "SUCCEEDED(m_pEffect->SetVector( m_hHandle, v ))");
  }
  void SetVectorArray(const float (*ptr)[4], uint32_t size) {
    if (m_hHandle)
      MV_SHADER_VERIFY(m_pEffect->SetVectorArray(m_hHandle, ptr, size),
                       "SUCCEEDED(m_pEffect->SetVectorArray( m_hHandle, (const D3DXVECTOR4*)ptr, size ))");
  }
  void SetMatrix(const cMatrix4& m) {
    if (m_hHandle)
      MV_SHADER_VERIFY(m_pEffect->SetMatrix(m_hHandle, m), "SUCCEEDED(m_pEffect->SetMatrix( m_hHandle, m ))");
  }
  // The 2D affine 3 x 3 as the 4 x 4 rows (m11, m12, 0, 0), (m21, m22, 0, 0),
  // (m31, m32, 1, 0), (0, 0, 0, 1).
  void SetMatrix3(const cMatrix3& m) {
    if (!m_hHandle) return;
    cMatrix4 m4x4 = ToMatrix4(m);
    MV_SHADER_VERIFY(m_pEffect->SetMatrix(m_hHandle, m4x4), "SUCCEEDED(m_pEffect->SetMatrix( m_hHandle, m4x4 ))");
  }
  static cMatrix4 ToMatrix4(const cMatrix3& m);

 private:
  cEffectInterface* m_pEffect = nullptr;
  cEffectInterface::Handle m_hHandle = nullptr;
};
