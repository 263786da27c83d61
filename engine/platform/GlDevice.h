#pragma once
// The render device over OpenGL 3.3 core. It keeps the device's state values
// as the engine sends them and turns them into GL state, and draws the
// fixed-function combiners with generated programs (GlProgramCache.h).
//
// Conventions kept inside: clip depth 0..1, pixel centres on integer
// coordinates, top-left origin for viewport and scissor, counter-clockwise
// culling by default, ARGB colours. Every target texture is an FBO whose rows
// are stored top row first. The back buffer is the window itself when the
// window can hold the frames exactly as such an FBO would (drawn with the
// clip origin at the top left), else an FBO copied to the window at the
// present. Render targets share one D24S8 buffer per size.

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/GlContext.h"
#include "platform/GlLighting.h"
#include "platform/GlProgramCache.h"
#include "platform/RenderDevice.h"

namespace platform {

class cGlDevice : public cRenderDevice {
 public:
  cGlDevice() = default;
  ~cGlDevice() override;

  // Makes the context and applies the presentation parameters.
  int32_t Create(const sRdPresentParams& params);
  int CompiledProgramCount() const override { return m_programs ? m_programs->CompileCount() : 0; }

  int32_t TestCooperativeLevel() override { return rdOk; }
  int32_t Reset(const sRdPresentParams& params) override;
  int32_t Present() override;
  void SetBackBufferDiscard(bool on) override { m_discardBackBuffer = on; }
  void BeginScene() override {}
  void EndScene() override {}
  void Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;

  void SetRenderState(uint32_t state, uint32_t value) override;
  void SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) override;
  void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
  void SetTransform(uint32_t kind, const float m[16]) override;
  void GetTransform(uint32_t kind, float m[16]) const override;
  void SetMaterial(const sRdMaterial& material) override {
    m_material = material;
    m_uniformsDirty = true;
  }
  void SetViewport(const sRdViewport& viewport) override;
  // Objects built on a loading thread read it while the main thread draws.
  sRdViewport GetViewport() const override {
    std::lock_guard<std::mutex> lock(m_viewportMutex);
    return m_viewport;
  }
  void SetScissorRect(const sRdRect& rect) override;
  void SetNoShaders() override {}
  void SetLight(uint32_t index, const sRdLight& light) override {
    if (index < kRdMaxLights) m_lights.lights[index] = light;
  }
  void LightEnable(uint32_t index, bool on) override {
    if (index < kRdMaxLights) m_lights.enabled[index] = on;
  }

  RdHandle CreateVertexBuffer(uint32_t bytes, bool dynamic) override;
  bool UpdateVertexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) override;
  void ReleaseVertexBuffer(RdHandle buffer) override { ReleaseBuffer(buffer); }
  RdHandle CreateIndexBuffer(uint32_t bytes, bool dynamic) override;
  bool UpdateIndexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) override;
  void ReleaseIndexBuffer(RdHandle buffer) override { ReleaseBuffer(buffer); }
  void SetFVF(uint32_t fvf) override { m_fvf = fvf; m_attribsDirty = true; }
  void SetStreamSource(RdHandle buffer, uint32_t stride) override;
  void SetIndices(RdHandle buffer) override;
  int32_t DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                               uint32_t startIndex, uint32_t primitiveCount) override;

  RdHandle CreateTexture(uint32_t width, uint32_t height, uint32_t format, bool renderTarget) override;
  bool UpdateTexture(RdHandle texture, const void* bits, uint32_t pitch) override;
  void ReleaseTexture(RdHandle texture) override;
  bool CanReadTextures() const override { return m_gl != nullptr; }
  bool ReadTexture(RdHandle texture, void* bits, uint32_t pitch) override;
  void SetTexture(uint32_t stage, RdHandle texture) override;
  void SetRenderTarget(RdHandle texture) override;
  bool ReadPixels(RdHandle target, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                  std::vector<uint8_t>& bgra) override;
  // What the window was last given, as B, G, R, A bytes, top row first
  // (for checks of the present).
  bool ReadWindowPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, std::vector<uint8_t>& bgra);

  RdHandle CreateEventQuery() override;
  void IssueEndQuery(RdHandle query) override;
  int32_t GetQueryData(RdHandle query, bool flush) override;
  int32_t WaitQuery(RdHandle query, uint32_t timeoutMs) override;
  void ReleaseQuery(RdHandle query) override;

  sRdCaps GetCaps() const override { return m_caps; }
  uint32_t GetAvailableTextureMem() const override;
  bool CheckTextureFormat(uint32_t format) const override;
  uint32_t BackBufferWidth() const override { return m_window.width; }
  uint32_t BackBufferHeight() const override { return m_window.height; }
  // Whether frames are drawn straight into the window (no copy at the present).
  bool DrawsIntoWindow() const { return m_direct; }
  sRdPresentArea GetPresentArea() const override { return m_presentArea; }

 private:
  struct sTexture {
    GLuint texture = 0;
    GLuint fbo = 0;
    uint32_t width = 0, height = 0, format = 0;
    uint64_t bytes = 0;
    bool renderTarget = false;
  };
  struct sBuffer {
    GLuint buffer = 0;
    uint32_t bytes = 0;
    bool index = false;
  };

  bool WindowCanHoldFrames();
  bool WindowMatches(uint32_t width, uint32_t height) const;
  bool PrepareBackBuffer(uint32_t width, uint32_t height);
  bool CreateBackBuffers(uint32_t width, uint32_t height);
  void DestroyBackBuffers();
  bool AttachFbo(sTexture& t);
  GLuint DepthBufferFor(uint32_t width, uint32_t height);
  const sTexture& CurrentTarget() const;
  void BindTarget();
  GLint TargetRow(int32_t top, int32_t height) const;
  int DrawBufferIndex() const { return m_direct ? kWindowBuffer : m_drawBuffer; }
  sRdPresentArea MeasurePresentArea() const;
  bool SurfaceFitsFrame() const;
  void CopyToWindow(const sTexture& frame);
  void ReadWindowRows(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t windowHeight,
                      std::vector<uint8_t>& bgra);
  void ResetStates();
  void ApplyBlend();
  void ApplyCull();
  void ApplyViewport();
  void StoreViewport(const sRdViewport& viewport);
  void ApplyScissor();
  void ApplySampler(uint32_t stage);
  RdHandle NewBuffer(uint32_t bytes, bool dynamic, bool index);
  bool UpdateBuffer(RdHandle buffer, bool index, uint32_t offset, const void* data, uint32_t bytes);
  void ReleaseBuffer(RdHandle buffer);
  sGlProgramKey BuildKey(const sFvfLayout& layout) const;
  void BindAttributes(const sFvfLayout& layout, const sGlProgramKey& key);
  void SetUniforms(const sGlProgram& program, const sGlProgramKey& key);

  cGlContext m_context;
  std::thread::id m_thread;  // the one that made the context and draws
  const sGl* m_gl = nullptr;
  std::unique_ptr<cGlProgramCache> m_programs;
  sRdPresentParams m_params;
  sRdCaps m_caps;
  bool m_hasS3tc = false;
  GLuint m_vao = 0;
  GLuint m_samplers[8] = {};

  // The back buffer: the window itself (m_direct), or two offscreen buffers,
  // frames drawn into one while the window is given the other, drawn the
  // frame before (see Present). m_window holds the back buffer's size in
  // both cases. m_latestBuffer holds the frame drawn last, the one
  // ReadPixels gives: kWindowBuffer or an index into m_backBuffers.
  static constexpr int kWindowBuffer = -1;
  sTexture m_window;
  bool m_direct = false;
  bool m_windowHoldsFrames = false;
  bool m_hasClipControl = false;
  bool m_clipUpperLeft = false;
  sTexture m_backBuffers[2];
  // Where the copy puts the frame in the window's surface.
  sRdPresentArea m_presentArea;
  int m_drawBuffer = 0;
  int m_latestBuffer = 0;
  std::map<std::pair<uint32_t, uint32_t>, GLuint> m_depthBuffers;
  std::unordered_map<RdHandle, sTexture> m_textures;
  std::unordered_map<RdHandle, sBuffer> m_buffers;
  std::unordered_map<RdHandle, GLsync> m_queries;
  RdHandle m_nextHandle = 1;
  uint64_t m_textureBytes = 0;

  uint32_t m_renderStates[256] = {};
  uint32_t m_stageStates[8][32] = {};
  uint32_t m_samplerStates[8][16] = {};
  float m_world[16], m_view[16], m_projection[16], m_texTransforms[8][16];
  sRdMaterial m_material;
  sGlLights m_lights;
  // Written only on the main thread, through StoreViewport; read there freely.
  sRdViewport m_viewport;
  mutable std::mutex m_viewportMutex;
  sRdRect m_scissor;
  RdHandle m_stageTextures[8] = {};
  RdHandle m_target = 0;
  bool m_discardBackBuffer = false;
  uint32_t m_fvf = 0;
  RdHandle m_stream = 0;
  uint32_t m_stride = 0;
  RdHandle m_indices = 0;
  bool m_attribsDirty = true;
  sGlProgramKey m_boundKey;
  // Uniforms are sent again only after a state they carry changed or
  // another program was used.
  bool m_uniformsDirty = true;
  const sGlProgram* m_lastProgram = nullptr;
};

}  // namespace platform
