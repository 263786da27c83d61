/*
 * Stands in for a graphics device by turning calls into text lines and giving the answers a test
 * has set up. Most methods format their arguments, pass the line to Record and return. A little
 * state is really kept, because callers read it back: present parameters, viewport, three
 * matrices, index buffer bytes and a count of live textures. Buffers, textures and queries draw
 * their handles from one counter. Calls are recorded before a forced failure is returned, so
 * failed attempts show up in the list too.
 */
#include "platform/RecordingDevice.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {
// The attribute lets the compiler check the arguments against the format string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  char buffer[256];
  va_list args;
  va_start(args, fmt);
  // vsnprintf cuts a line at 255 characters and still terminates it.
  vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

// Maps a transform kind to its index in m_transforms. Kinds without a slot, such as tsTexture0,
// give -1: setting them is recorded but the matrix is not kept.
int TransformSlot(uint32_t kind) {
  if (kind == tsView) return 0;
  if (kind == tsProjection) return 1;
  if (kind == tsWorld) return 2;
  return -1;
}
}  // namespace

cRecordingDevice::cRecordingDevice(const sRdPresentParams& params) : m_params(params) {
  for (auto& m : m_transforms) {
    std::memset(m, 0, sizeof m);
    // Elements 0, 5, 10 and 15 are the diagonal, so each matrix starts as the identity.
    m[0] = m[5] = m[10] = m[15] = 1.0f;
  }
  m_viewport.width = params.backBufferWidth;
  m_viewport.height = params.backBufferHeight;
}

// Compares only the start of each line, so "SetTexture" also counts SetTextureStageState lines;
// "SetTexture(" counts the one call alone. An empty prefix counts every line.
int cRecordingDevice::Count(const std::string& prefix) const {
  int n = 0;
  for (const auto& c : m_calls)
    if (c.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

bool cRecordingDevice::Has(const std::string& call) const {
  for (const auto& c : m_calls)
    if (c == call) return true;
  return false;
}

int32_t cRecordingDevice::TestCooperativeLevel() { return cooperativeLevel; }

int32_t cRecordingDevice::Reset(const sRdPresentParams& params) {
  Record(Format("Reset(%u,%u,%u,%d,%u)", params.backBufferWidth, params.backBufferHeight,
                params.backBufferFormat, params.windowed ? 1 : 0, params.presentationInterval));
  // A forced failure leaves the parameters, viewport and cooperative level as they were.
  if (resetResult != rdOk) return resetResult;
  // Full screen needs an explicit format; fmtUnknown stands for the desktop's format and is
  // accepted only in a window.
  bool badFormat = !params.windowed && params.backBufferFormat == fmtUnknown;
  if (badFormat) return rdErrInvalidCall;
  m_params = params;
  // A successful reset puts the viewport back to the whole new back buffer with depth 0 to 1,
  // dropping what SetViewport had set.
  m_viewport = sRdViewport{0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
  // Ends a device loss that a test has simulated through cooperativeLevel.
  cooperativeLevel = rdOk;
  return rdOk;
}

int32_t cRecordingDevice::Present() { Record("Present"); return rdOk; }
void cRecordingDevice::BeginScene() { Record("BeginScene"); }
void cRecordingDevice::EndScene() { Record("EndScene"); }

void cRecordingDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
  Record(Format("Clear(%u,%08x,%g,%u)", flags, argb, z, stencil));
}

void cRecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
  Record(Format("SetRenderState(%u,%u)", state, value));
}

void cRecordingDevice::SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) {
  Record(Format("SetSamplerState(%u,%u,%u)", stage, type, value));
}

void cRecordingDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  Record(Format("SetTextureStageState(%u,%u,%u)", stage, type, value));
}

void cRecordingDevice::SetTransform(uint32_t kind, const float m[16]) {
  Record(Format("SetTransform(%u)", kind));
  int slot = TransformSlot(kind);
  // The size is taken from the slot (64 bytes) because the parameter m is really a pointer, whose
  // sizeof would be that of an address.
  if (slot >= 0) std::memcpy(m_transforms[slot], m, sizeof m_transforms[slot]);
}

void cRecordingDevice::GetTransform(uint32_t kind, float m[16]) const {
  int slot = TransformSlot(kind);
  // For a kind without a slot the caller's array is left untouched.
  if (slot >= 0) std::memcpy(m, m_transforms[slot], sizeof m_transforms[slot]);
}

void cRecordingDevice::SetMaterial(const sRdMaterial& material) {
  Record(Format("SetMaterial(%g,%g,%g,%g)", material.diffuse.r, material.diffuse.g, material.diffuse.b,
                material.diffuse.a));
}

void cRecordingDevice::SetViewport(const sRdViewport& v) {
  m_viewport = v;
  Record(Format("SetViewport(%u,%u,%u,%u,%g,%g)", v.x, v.y, v.width, v.height, v.minZ, v.maxZ));
}

void cRecordingDevice::SetScissorRect(const sRdRect& r) {
  Record(Format("SetScissorRect(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom));
}

void cRecordingDevice::SetNoShaders() { Record("SetNoShaders"); }

RdHandle cRecordingDevice::CreateVertexBuffer(uint32_t bytes, bool dynamic) {
  Record(Format("CreateVertexBuffer(%u,%d)", bytes, dynamic ? 1 : 0));
  return m_nextHandle++;
}

bool cRecordingDevice::UpdateVertexBuffer(RdHandle buffer, uint32_t offset, const void*, uint32_t bytes) {
  Record(Format("UpdateVertexBuffer(%u,%u,%u)", buffer, offset, bytes));
  // Only handle 0 is refused; the contents are dropped, and neither the handle nor the range is
  // checked against the buffer made.
  return buffer != 0;
}

void cRecordingDevice::ReleaseVertexBuffer(RdHandle buffer) { Record(Format("ReleaseVertexBuffer(%u)", buffer)); }

RdHandle cRecordingDevice::CreateIndexBuffer(uint32_t bytes, bool dynamic) {
  Record(Format("CreateIndexBuffer(%u,%d)", bytes, dynamic ? 1 : 0));
  RdHandle h = m_nextHandle++;
  // Unlike vertex buffers, index buffers keep their bytes, zero-filled at first, so that IndexData
  // can show what was written.
  m_indexData.emplace_back(h, std::vector<uint8_t>(bytes));
  return h;
}

bool cRecordingDevice::UpdateIndexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) {
  Record(Format("UpdateIndexBuffer(%u,%u,%u)", buffer, offset, bytes));
  for (auto& [h, store] : m_indexData) {
    if (h != buffer) continue;
    // Comparing with the room left avoids the 32-bit overflow that offset + bytes could have. In a
    // 12-byte buffer at offset 8, 4 bytes fit and 5 are refused; an offset of 12 passes only with
    // 0 bytes.
    if (offset > store.size() || bytes > store.size() - offset) return false;
    std::memcpy(store.data() + offset, data, bytes);
    return true;
  }
  return false;
}

void cRecordingDevice::ReleaseIndexBuffer(RdHandle buffer) {
  Record(Format("ReleaseIndexBuffer(%u)", buffer));
  for (auto it = m_indexData.begin(); it != m_indexData.end(); ++it)
    if (it->first == buffer) { m_indexData.erase(it); break; }
}

// The pointer refers into m_indexData, so creating or releasing an index buffer can invalidate it.
// An unknown or released handle gives null.
const std::vector<uint8_t>* cRecordingDevice::IndexData(RdHandle buffer) const {
  for (const auto& [h, store] : m_indexData)
    if (h == buffer) return &store;
  return nullptr;
}

void cRecordingDevice::SetFVF(uint32_t fvf) { Record(Format("SetFVF(%x)", fvf)); }
void cRecordingDevice::SetStreamSource(RdHandle b, uint32_t stride) { Record(Format("SetStreamSource(%u,%u)", b, stride)); }
void cRecordingDevice::SetIndices(RdHandle b) { Record(Format("SetIndices(%u)", b)); }

int32_t cRecordingDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                               uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) {
  Record(Format("DrawIndexedPrimitive(%u,%d,%u,%u,%u,%u)", type, baseVertex, minIndex, numVertices, startIndex,
                primitiveCount));
  return drawResult;
}

RdHandle cRecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t format, bool renderTarget) {
  Record(Format("CreateTexture(%u,%u,%u,%d)", width, height, format, renderTarget ? 1 : 0));
  // A forced failure uses up no handle and leaves the live count alone.
  if (failTextureCreation) return 0;
  ++m_liveTextures;
  return m_nextHandle++;
}

bool cRecordingDevice::UpdateTexture(RdHandle texture, const void*, uint32_t pitch) {
  Record(Format("UpdateTexture(%u,%u)", texture, pitch));
  return texture != 0;
}

void cRecordingDevice::ReleaseTexture(RdHandle texture) {
  Record(Format("ReleaseTexture(%u)", texture));
  // Releasing 0 is recorded but does not change the count.
  if (texture != 0) --m_liveTextures;
}

void cRecordingDevice::SetTexture(uint32_t stage, RdHandle texture) { Record(Format("SetTexture(%u,%u)", stage, texture)); }
void cRecordingDevice::SetRenderTarget(RdHandle texture) { Record(Format("SetRenderTarget(%u)", texture)); }

bool cRecordingDevice::ReadPixels(RdHandle, uint32_t, uint32_t, uint32_t width, uint32_t height,
                                  std::vector<uint8_t>& bgra) {
  // Gives back zero bytes of the requested size, whatever was drawn, and records nothing. Widening
  // to size_t first keeps the product from overflowing 32 bits.
  bgra.assign(size_t(width) * height * 4, 0);
  return true;
}

RdHandle cRecordingDevice::CreateEventQuery() {
  Record("CreateEventQuery");
  return failQueryCreation ? 0 : m_nextHandle++;
}

void cRecordingDevice::IssueEndQuery(RdHandle query) {
  Record(Format("IssueEndQuery(%u)", query));
  // One counter serves all queries, so issuing any query restarts the busy answers for the others
  // as well.
  m_busyLeft = queryBusyPolls;
}

int32_t cRecordingDevice::GetQueryData(RdHandle query, bool flush) {
  Record(Format("GetQueryData(%u,%d)", query, flush ? 1 : 0));
  return NextQueryAnswer();
}

int32_t cRecordingDevice::WaitQuery(RdHandle query, uint32_t) {
  Record(Format("WaitQuery(%u)", query));
  // Does not sleep: the time-out is ignored, and a wait uses up one busy answer just as a poll
  // does.
  return NextQueryAnswer();
}

// With queryBusyPolls at 2, the first two polls or waits after an issue give rdFalse and the third
// gives rdOk.
int32_t cRecordingDevice::NextQueryAnswer() {
  if (m_busyLeft > 0) {
    --m_busyLeft;
    return rdFalse;
  }
  return rdOk;
}

void cRecordingDevice::ReleaseQuery(RdHandle query) { Record(Format("ReleaseQuery(%u)", query)); }

bool cRecordingDevice::CheckTextureFormat(uint32_t format) const {
  return format != fmtYUY2 && format != fmtV8U8;
}

}  // namespace platform
