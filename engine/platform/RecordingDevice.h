/*
 * Declares a device for tests that logs calls as text and takes its results from public fields. A
 * test constructs it, sets the fields it needs, runs engine code through the cRenderDevice
 * interface, and then inspects the log with Calls, Count or Has. The fields can be changed at any
 * time and take effect at the next call that reads them. Plain getters leave no line in the log.
 */
#pragma once
// A render device without any context: every call is written to a list of
// text lines ("SetRenderState(27,1)") that unit tests read back. Results can
// be forced to fail so that the engine's failure paths can be driven.

#include <string>
#include <vector>

#include "platform/RenderDevice.h"

namespace platform {

class cRecordingDevice : public cRenderDevice {
 public:
  explicit cRecordingDevice(const sRdPresentParams& params);

  // What happened, oldest first.
  const std::vector<std::string>& Calls() const { return m_calls; }
  // Empties the log only; handles, matrices, index data and forced results stay, so a test can set
  // up first and then check a single step.
  void ClearCalls() { m_calls.clear(); }
  // Number of calls that start with the prefix.
  int Count(const std::string& prefix) const;
  // Needs the whole line to match, arguments included.
  bool Has(const std::string& call) const;

  // Failure injection.
  int32_t cooperativeLevel = rdOk;
  // Any value but rdOk makes Reset return it without applying the new parameters.
  int32_t resetResult = rdOk;
  // Returned by every DrawIndexedPrimitive; the draw is recorded either way.
  int32_t drawResult = rdOk;
  // While set, CreateEventQuery returns 0, the handle that means none.
  bool failQueryCreation = false;
  bool failTextureCreation = false;
  // Read when a query is issued, so a change does not affect busy answers already running.
  int queryBusyPolls = 0;  // answers rdFalse this many times per issued query
  // 256 MiB, reported as it stands: creating textures does not reduce it.
  uint32_t availableTextureMem = 256u << 20;
  // Starts with the defaults of sRdCaps; a test overwrites members to imitate other hardware.
  sRdCaps caps;

  int32_t TestCooperativeLevel() override;
  int32_t Reset(const sRdPresentParams& params) override;
  int32_t Present() override;
  void BeginScene() override;
  void EndScene() override;
  void Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;

  void SetRenderState(uint32_t state, uint32_t value) override;
  void SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) override;
  void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
  void SetTransform(uint32_t kind, const float m[16]) override;
  void GetTransform(uint32_t kind, float m[16]) const override;
  void SetMaterial(const sRdMaterial& material) override;
  void SetViewport(const sRdViewport& viewport) override;
  sRdViewport GetViewport() const override { return m_viewport; }
  void SetScissorRect(const sRdRect& rect) override;
  void SetNoShaders() override;

  RdHandle CreateVertexBuffer(uint32_t bytes, bool dynamic) override;
  bool UpdateVertexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) override;
  void ReleaseVertexBuffer(RdHandle buffer) override;
  RdHandle CreateIndexBuffer(uint32_t bytes, bool dynamic) override;
  bool UpdateIndexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) override;
  void ReleaseIndexBuffer(RdHandle buffer) override;
  void SetFVF(uint32_t fvf) override;
  void SetStreamSource(RdHandle buffer, uint32_t stride) override;
  void SetIndices(RdHandle buffer) override;
  int32_t DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                               uint32_t startIndex, uint32_t primitiveCount) override;

  RdHandle CreateTexture(uint32_t width, uint32_t height, uint32_t format, bool renderTarget) override;
  bool UpdateTexture(RdHandle texture, const void* bits, uint32_t pitch) override;
  void ReleaseTexture(RdHandle texture) override;
  void SetTexture(uint32_t stage, RdHandle texture) override;
  void SetRenderTarget(RdHandle texture) override;
  bool ReadPixels(RdHandle target, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                  std::vector<uint8_t>& bgra) override;

  RdHandle CreateEventQuery() override;
  void IssueEndQuery(RdHandle query) override;
  int32_t GetQueryData(RdHandle query, bool flush) override;
  int32_t WaitQuery(RdHandle query, uint32_t timeoutMs) override;
  void ReleaseQuery(RdHandle query) override;

  sRdCaps GetCaps() const override { return caps; }
  uint32_t GetAvailableTextureMem() const override { return availableTextureMem; }
  bool CheckTextureFormat(uint32_t format) const override;
  uint32_t BackBufferWidth() const override { return m_params.backBufferWidth; }
  uint32_t BackBufferHeight() const override { return m_params.backBufferHeight; }

  const sRdPresentParams& Params() const { return m_params; }
  // Index buffer contents as last written, for checks of shared buffers.
  const std::vector<uint8_t>* IndexData(RdHandle buffer) const;
  // Textures created minus nonzero releases; a test can compare it with 0 to find leaks.
  int LiveTextures() const { return m_liveTextures; }

 private:
  void Record(const std::string& line) { m_calls.push_back(line); }
  int32_t NextQueryAnswer();  // rdFalse while busy answers are left
  // The parameters from construction or the last successful Reset; the back-buffer size is read
  // from here.
  sRdPresentParams m_params;
  std::vector<std::string> m_calls;
  sRdViewport m_viewport;
  // View, projection and world matrices, in the slot order set by TransformSlot.
  float m_transforms[3][16];
  // Starts at 1 because 0 means no object; handles are not reused after a release.
  RdHandle m_nextHandle = 1;
  int m_busyLeft = 0;
  int m_liveTextures = 0;
  // Handle and contents of each index buffer not yet released, searched linearly.
  std::vector<std::pair<RdHandle, std::vector<uint8_t>>> m_indexData;
};

}  // namespace platform
