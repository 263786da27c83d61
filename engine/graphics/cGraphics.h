#pragma once
// The render-state cache every draw goes through: states reach the device
// only when they change, blend and sampler states are interned so that a
// change test is a pointer compare, eight stage combiners, texture binding,
// indexed draws with their counters, and a render-target stack over a pool
// of screen-sized render textures. Main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "foundation/cMatrix4.h"
#include "graphics/cBlendState.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cSamplerState.h"
#include "graphics/cTextureStageState.h"
#include "platform/RenderDevice.h"
#include "platform/ScreenMap.h"

class cDirectXTexture;

class cGraphics : public cGraphicsTransforms {
 public:
  static constexpr int kStages = 8;

  cGraphics();
  ~cGraphics() override;
  cGraphics(const cGraphics&) = delete;
  cGraphics& operator=(const cGraphics&) = delete;

  // The process-wide device every device-layer object talks to.
  static platform::cRenderDevice* Device() { return s_device; }
  // The state cache in use (the graphics device), null when none.
  static cGraphics* Current() { return s_current; }

  static int GetPrimitiveCount() { return s_primitiveCount; }
  static int GetDrawCallCount() { return s_drawCallCount; }
  static void ResetCounters() { s_primitiveCount = s_drawCallCount = 0; }

  void SetZEnable(bool on);
  bool GetZEnable() const { return m_zEnable; }
  void SetZWrite(bool on);
  void SetLighting(bool on);
  bool GetLighting() const { return m_lighting; }
  void SetScissorTest(bool on);
  bool GetScissorTest() const { return m_scissorTest; }
  void SetAmbientColor(float r, float g, float b, float a);
  uint32_t GetAmbientColor() const { return m_ambient; }
  void SetIndexedVertexBlend(bool on);
  bool GetZWrite() const { return m_zWrite; }
  void SetDepthWriteOffByDefault(bool off) { m_depthWriteOffByDefault = off; }
  bool IsDepthWriteOffByDefault() const { return m_depthWriteOffByDefault; }
  void SetCurrentColor(float r, float g, float b, float a);
  // r, g, b, a of the colour the object being drawn set.
  const float* GetCurrentColor() const { return m_currentColor; }
  void SetPrimitiveType(uint32_t type) { m_primitiveType = type; }
  uint32_t GetPrimitiveType() const { return m_primitiveType; }

  const cBlendState* GetBlendState(cBlendState description);
  void SetBlendState(const cBlendState* state);
  const cBlendState* GetCurrentBlendState() const { return m_currentBlend; }
  const cSamplerState* GetSamplerState(const cSamplerState& key);
  void SetSamplerState(int stage, const cSamplerState* state);
  void SetTextureStageState(int stage, const cTextureStageState& state);
  const cTextureStageState& GetTextureStageState(int stage) const { return m_stages[stage]; }
  void SetTexture(int stage, cDirectXTexture* texture);
  // The texture last bound; for comparing only, as it may be gone since.
  cDirectXTexture* GetTexture(int stage) const { return m_textures[stage]; }
  void SetTextureMatrix(int stage, const cMatrix4& m);
  // The matrix as set (before the two-coordinate row rule).
  const cMatrix4& GetTextureMatrix(int stage) const { return m_textureMatrices[stage]; }
  bool IsTextureTransformEnabled(int stage) const { return m_textureTransformOn[stage]; }
  // The anisotropic choice of filter mode 3 (2 linear, 3 anisotropic).
  void SetAnisotropicFilters(uint32_t minFilter, uint32_t magFilter);

  void LeaveShaderMode();
  void ResetTextureCoords();
  bool IsShaderMode() const { return m_shaderMode; }

  void DrawIndexed(int32_t baseVertex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount);

  void PushRenderTarget(cDirectXTexture* texture);
  cDirectXTexture* PopRenderTarget();
  void SetRenderTarget(cDirectXTexture* texture);
  cDirectXTexture* GetRenderTarget() const { return m_renderTarget; }
  size_t GetRenderTargetPoolSize() const { return m_pool.size(); }
  size_t GetRenderTargetStackDepth() const { return m_stack.size(); }

  // Frame defaults, sent at every frame start.
  void ResetStateCache();
  // The next combiner of every stage is sent whole.
  void InvalidateStageCache();
  // Owned stack textures go back to the pool; the stack empties.
  void ReleaseRenderTargetStack();

  // The game viewport inside the back buffer and the letterbox origin.
  void SetGameViewport(const platform::sRdViewport& viewport, int32_t letterboxX, int32_t letterboxY);
  const platform::sRdViewport& GetGameViewport() const { return m_gameViewport; }
  // The current object's game viewport; empty while there is none.
  static platform::sRdViewport CurrentGameViewport() {
    return s_current ? s_current->m_gameViewport : platform::sRdViewport{};
  }
  int32_t GetLetterboxX() const { return m_letterboxX; }
  int32_t GetLetterboxY() const { return m_letterboxY; }
  void ApplyGameViewport();
  // The game rectangle: the space, in game points, the scenes are made in.
  void SetGameRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  const int32_t* GetGameRect() const { return m_gameRect; }
  // Where the game picture lies in the frame and the frame in the window,
  // as this object and the device have them now (the window's own sizes
  // are the window's to add). Without a game rectangle the game viewport's
  // size stands for it.
  platform::sScreenMap GetScreenMap() const;
  // The current object's map; without one, only the device's present.
  static platform::sScreenMap CurrentScreenMap();

 protected:
  static void SetDevice(platform::cRenderDevice* device) { s_device = device; }
  // Every pool texture is replaced by a new screen-sized one.
  void RefillRenderTargetPool();
  // Deletes the stack's and the pool's textures (before the device goes).
  void DestroyRenderTargets();
  // The device reset its states to their defaults: mirror that in the cache.
  void OnDeviceStatesReset();
  void ForgetSamplers();

  bool m_lighting = false;
  uint32_t m_ambient = 0xFFFFFFFF;
  bool m_zEnable = false;
  bool m_shaderMode = false;

 private:
  struct sStackEntry {
    cDirectXTexture* texture;
    bool owned;
  };
  struct sPtrLess {
    template <class T>
    bool operator()(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) const { return *a < *b; }
  };

  void ApplyTextureTransform(int stage);
  uint32_t PackedCurrentColor() const;

  static inline platform::cRenderDevice* s_device = nullptr;
  static inline cGraphics* s_current = nullptr;
  static inline int s_primitiveCount = 0;
  static inline int s_drawCallCount = 0;

  std::set<std::unique_ptr<cBlendState>, sPtrLess> m_blendStates;
  std::set<std::unique_ptr<cSamplerState>, sPtrLess> m_samplerStates;
  const cBlendState* m_currentBlend = nullptr;
  const cSamplerState* m_currentSamplers[16] = {};
  cTextureStageState m_stages[kStages];
  cMatrix4 m_textureMatrices[kStages];
  cDirectXTexture* m_textures[kStages] = {};
  bool m_textureTransformOn[kStages] = {};
  bool m_scissorTest = false;
  bool m_zWrite = true;
  bool m_depthWriteOffByDefault = false;
  bool m_indexedVertexBlend = false;
  float m_currentColor[4] = {1, 1, 1, 1};
  uint32_t m_primitiveType = platform::ptTriangleList;
  uint32_t m_anisoMinFilter = platform::filterLinear;
  uint32_t m_anisoMagFilter = platform::filterLinear;

  cDirectXTexture* m_renderTarget = nullptr;
  std::vector<sStackEntry> m_stack;
  std::vector<cDirectXTexture*> m_pool;  // owned

  platform::sRdViewport m_gameViewport;
  int32_t m_letterboxX = 0;
  int32_t m_letterboxY = 0;
  int32_t m_gameRect[4] = {0, 0, 0, 0};  // left, top, right, bottom
};
