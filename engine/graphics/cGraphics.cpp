/*
 * Puts drawing requests into render-device states and remembers what was sent, so that later
 * requests can be compared with it. Blend and sampler descriptions are first turned into shared
 * pointers by the Get methods, and the Set methods then compare those pointers with the cached
 * ones. Texture stages depend on each other's data: the combiner record steers both the coordinate
 * index and the way the texture matrix is sent, and unbinding a texture rewrites the combiner.
 * Render targets move between a stack and a pool of owned textures, and each change of target also
 * resets viewport, orientation and projection.
 */
#include "graphics/cGraphics.h"

#include "foundation/Log.h"
#include "graphics/cDirectXTexture.h"

using namespace platform;

namespace {

// Without a device the value is dropped, yet the callers still update their cached fields. The
// same holds for TSS and SS.
void RS(uint32_t state, uint32_t value) {
  if (cRenderDevice* d = cGraphics::Device()) d->SetRenderState(state, value);
}
void TSS(int stage, uint32_t type, uint32_t value) {
  if (cRenderDevice* d = cGraphics::Device()) d->SetTextureStageState(uint32_t(stage), type, value);
}
void SS(int stage, uint32_t type, uint32_t value) {
  if (cRenderDevice* d = cGraphics::Device()) d->SetSamplerState(uint32_t(stage), type, value);
}

uint32_t PackChannel(float f, int shift) { return (uint32_t(int(f * 255.0f)) & 0xff) << shift; }

// Alpha lands in the top byte: r 1, g 0.5, b 0, a 1 pack to 0xffff7f00.
uint32_t PackArgb(float r, float g, float b, float a) {
  return PackChannel(a, 24) | PackChannel(r, 16) | PackChannel(g, 8) | PackChannel(b, 0);
}

bool UsesTFactor(const cTextureStageState& r) {
  const int32_t t = cTextureStageState::kTFactor;
  return r.colorArg1 == t || r.colorArg2 == t || r.alphaArg1 == t || r.alphaArg2 == t;
}

}  // namespace

cGraphics::cGraphics() { s_current = this; }

// The pointer is cleared only if it still names this object, so an instance constructed later
// stays current.
cGraphics::~cGraphics() {
  DestroyRenderTargets();
  if (s_current == this) s_current = nullptr;
}

void cGraphics::SetZEnable(bool on) {
  if (on == m_zEnable) return;
  m_zEnable = on;
  RS(rsZEnable, on ? 1 : 0);
}

void cGraphics::SetZWrite(bool on) {
  if (on == m_zWrite) return;
  m_zWrite = on;
  RS(rsZWriteEnable, on ? 1 : 0);
}

// Sent on every call, without a compare. The flag also decides how SetTextureStageState passes on
// the current colour and stage 0's second arguments.
void cGraphics::SetLighting(bool on) {
  m_lighting = on;
  RS(rsLighting, on ? 1 : 0);
}

void cGraphics::SetScissorTest(bool on) {
  m_scissorTest = on;
  RS(rsScissorTestEnable, on ? 1 : 0);
}

void cGraphics::SetAmbientColor(float r, float g, float b, float a) {
  m_ambient = PackArgb(r, g, b, a);
  RS(rsAmbient, m_ambient);
}

void cGraphics::SetIndexedVertexBlend(bool on) {
  m_indexedVertexBlend = on;
  RS(rsIndexedVertexBlendEnable, on ? 1 : 0);
  RS(rsVertexBlend, on ? 3 : 0);  // three weights, or disabled
}

void cGraphics::SetCurrentColor(float r, float g, float b, float a) {
  m_currentColor[0] = r;
  m_currentColor[1] = g;
  m_currentColor[2] = b;
  m_currentColor[3] = a;
}

uint32_t cGraphics::PackedCurrentColor() const {
  return PackArgb(m_currentColor[0], m_currentColor[1], m_currentColor[2], m_currentColor[3]);
}

const cBlendState* cGraphics::GetBlendState(cBlendState d) {
  // The factors mean nothing while blending is off. Giving them one fixed value lets all disabled
  // descriptions share a single interned pointer.
  if (!d.enable) {
    d.blendOp = d.source = d.destination = cBlendState::kUnused;
    d.alphaOp = d.alphaSource = d.alphaDestination = cBlendState::kUnused;
  }
  // The set orders its unique_ptr keys by the objects they point to, so even a lookup needs an
  // owned copy. If an equal state exists the copy is freed on return; otherwise it moves into the
  // set, whose nodes keep the returned address stable.
  auto key = std::make_unique<cBlendState>(d);
  auto it = m_blendStates.find(key);
  if (it == m_blendStates.end()) it = m_blendStates.insert(std::move(key)).first;
  return it->get();
}

void cGraphics::SetBlendState(const cBlendState* n) {
  const cBlendState* k = m_currentBlend;
  // The pointer compare relies on states coming from GetBlendState, and since only the pointer is
  // kept, the state must outlive its use here.
  if (n == nullptr || n == k) return;
  if (k == nullptr || n->enable != k->enable) RS(rsAlphaBlendEnable, n->enable ? 1 : 0);
  if (n->enable) {
    if (!k || n->blendOp != k->blendOp) RS(rsBlendOp, uint32_t(n->blendOp));
    if (!k || n->source != k->source) RS(rsSrcBlend, uint32_t(n->source));
    if (!k || n->destination != k->destination) RS(rsDestBlend, uint32_t(n->destination));
    if (n->SameColorAndAlpha()) {
      RS(rsSeparateAlphaBlendEnable, 0);
    } else {
      RS(rsSeparateAlphaBlendEnable, 1);
      if (!k || n->alphaOp != k->alphaOp) RS(rsBlendOpAlpha, uint32_t(n->alphaOp));
      if (!k || n->alphaSource != k->alphaSource) RS(rsSrcBlendAlpha, uint32_t(n->alphaSource));
      if (!k || n->alphaDestination != k->alphaDestination) RS(rsDestBlendAlpha, uint32_t(n->alphaDestination));
    }
  }
  m_currentBlend = n;
}

const cSamplerState* cGraphics::GetSamplerState(const cSamplerState& key) {
  auto owned = std::make_unique<cSamplerState>(key);
  auto it = m_samplerStates.find(owned);
  if (it == m_samplerStates.end()) it = m_samplerStates.insert(std::move(owned)).first;
  return it->get();
}

// Only stored here. A stage picks the filters up when a kAnisotropic state is next sent to it; a
// stage that already holds that same pointer is skipped until its cached sampler is cleared.
void cGraphics::SetAnisotropicFilters(uint32_t minFilter, uint32_t magFilter) {
  m_anisoMinFilter = minFilter;
  m_anisoMagFilter = magFilter;
}

void cGraphics::SetSamplerState(int stage, const cSamplerState* s) {
  if (stage < 0 || stage >= kStages || s == nullptr || s == m_currentSamplers[stage]) return;
  SS(stage, ssAddressU, uint32_t(s->addressU));
  SS(stage, ssAddressV, uint32_t(s->addressV));
  uint32_t minF, magF, mipF;
  switch (s->filter) {
    case cSamplerState::kPoint: minF = magF = mipF = filterPoint; break;
    case cSamplerState::kLinear: minF = magF = filterLinear; mipF = filterPoint; break;
    case cSamplerState::kTrilinear: minF = magF = mipF = filterLinear; break;
    case cSamplerState::kAnisotropic: minF = m_anisoMinFilter; magF = m_anisoMagFilter; mipF = filterPoint; break;
    // Marks an unknown filter mode: the address modes above are still sent, while the device keeps
    // its present filters.
    default: minF = magF = mipF = 0xffffffff; break;
  }
  if (minF != 0xffffffff) {
    SS(stage, ssMinFilter, minF);
    SS(stage, ssMagFilter, magF);
    SS(stage, ssMipFilter, mipF);
  }
  m_currentSamplers[stage] = s;
}

void cGraphics::ForgetSamplers() {
  for (auto& s : m_currentSamplers) s = nullptr;
}

void cGraphics::SetTextureStageState(int s, const cTextureStageState& r) {
  if (s < 0 || s >= kStages) return;
  cTextureStageState& k = m_stages[s];
  // Done before any compare, because the current colour may have changed while the combiner record
  // stayed the same. With lighting on the colour travels in the material, otherwise as the packed
  // texture factor.
  if (UsesTFactor(r)) {
    if (m_lighting) {
      sRdMaterial m;
      m.diffuse = m.ambient = sRdColor{m_currentColor[0], m_currentColor[1], m_currentColor[2], m_currentColor[3]};
      if (Device()) Device()->SetMaterial(m);
      RS(rsDiffuseMaterialSource, msMaterial);
    } else {
      RS(rsTextureFactor, PackedCurrentColor());
    }
  }
  if (r.colorOp != k.colorOp) TSS(s, tssColorOp, uint32_t(r.colorOp));
  if (r.colorArg1 != k.colorArg1) TSS(s, tssColorArg1, uint32_t(r.colorArg1));
  if (r.alphaOp != k.alphaOp) TSS(s, tssAlphaOp, uint32_t(r.alphaOp));
  if (r.alphaArg1 != k.alphaArg1) TSS(s, tssAlphaArg1, uint32_t(r.alphaArg1));
  // Must be taken before k is overwritten below; afterwards the two records agree and the
  // transform would not be sent again.
  bool indexChanged = r.texCoordIndex != k.texCoordIndex;
  if (indexChanged || r.texCoordFlags != k.texCoordFlags) {
    // Flags of -1 stand for the stage's own number: stage 2 with index 0 sends 0 | 2 = 2, while
    // explicit flags of 1 would send 1.
    uint32_t flags = r.texCoordFlags == -1 ? uint32_t(s) : uint32_t(r.texCoordFlags);
    TSS(s, tssTexCoordIndex, uint32_t(r.texCoordIndex) | flags);
  }
  // Lit stage 0 takes diffuse as its second argument whatever the caller asked for. The cache
  // records kDiffuse rather than the request, so a later unlit call asking for kTFactor is seen as
  // a change and sent.
  if (m_lighting && s == 0) {
    TSS(s, tssColorArg2, cTextureStageState::kDiffuse);
    TSS(s, tssAlphaArg2, cTextureStageState::kDiffuse);
    k = r;
    k.colorArg2 = k.alphaArg2 = cTextureStageState::kDiffuse;
  } else {
    if (r.colorArg2 != k.colorArg2) TSS(s, tssColorArg2, uint32_t(r.colorArg2));
    if (r.alphaArg2 != k.alphaArg2) TSS(s, tssAlphaArg2, uint32_t(r.alphaArg2));
    k = r;
  }
  if (indexChanged) ApplyTextureTransform(s);
}

void cGraphics::SetTextureMatrix(int stage, const cMatrix4& m) {
  if (stage < 0 || stage >= kStages) return;
  m_textureMatrices[stage] = m;
  ApplyTextureTransform(stage);
}

// Two-coordinate transforms read their translation from the third row.
void cGraphics::ApplyTextureTransform(int s) {
  // Works on a copy, so GetTextureMatrix still returns the matrix as set. With coordinate index 0,
  // a translation of (0.25, 0.5) in m[3] is copied to m[2], giving u' = u * m[0][0] + v * m[1][0]
  // + 0.25.
  cMatrix4 m = m_textureMatrices[s];
  if (m_stages[s].texCoordIndex == 0) {
    m.m[2][0] = m.m[3][0];
    m.m[2][1] = m.m[3][1];
  }
  if (Device()) Device()->SetTransform(tsTexture0 + uint32_t(s), m.Data());
  TSS(s, tssTextureTransformFlags, kTtffCount2);
  m_textureTransformOn[s] = true;
}

void cGraphics::SetTexture(int s, cDirectXTexture* t) {
  if (s < 0 || s >= kStages) return;
  // A non-null texture is bound on every call, even if the same pointer is already cached.
  if (t != nullptr) {
    if (Device()) Device()->SetTexture(uint32_t(s), t->Handle());
    m_textures[s] = t;
    return;
  }
  if (m_textures[s] != nullptr) {
    if (Device()) Device()->SetTexture(uint32_t(s), 0);
    TSS(s, tssTextureTransformFlags, kTtffDisable);
    m_textureTransformOn[s] = false;
  }
  // Runs even if nothing was bound. Only the two operations differ from the cached record, so the
  // arguments and coordinates survive for the next combiner. Stage 0 keeps its combiner when
  // unbound.
  if (s != 0) {
    // An unbound stage ends the cascade.
    cTextureStageState off = m_stages[s];
    off.colorOp = off.alphaOp = cTextureStageState::kDisable;
    SetTextureStageState(s, off);
  }
  m_textures[s] = nullptr;
}

void cGraphics::LeaveShaderMode() {
  if (!m_shaderMode) return;
  if (Device()) Device()->SetNoShaders();
  m_shaderMode = false;
}

// Also switches shader mode on. The first call after LeaveShaderMode returns stages with explicit
// flags to their own coordinate number; while the mode is on, further calls change nothing.
void cGraphics::ResetTextureCoords() {
  if (!m_shaderMode) {
    for (int s = 0; s < kStages; ++s) {
      if (m_stages[s].texCoordFlags == -1) continue;
      m_stages[s].texCoordFlags = -1;
      TSS(s, tssTexCoordIndex, uint32_t(s));
    }
  }
  m_shaderMode = true;
}

// The counters rise before the draw and so include failed ones. With no device the result is
// rdErrInvalidCall, which is logged like any other failure.
void cGraphics::DrawIndexed(int32_t baseVertex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) {
  RS(rsDiffuseMaterialSource, msColor1);
  s_primitiveCount += int(primitiveCount);
  s_drawCallCount += 1;
  int32_t result = Device() ? Device()->DrawIndexedPrimitive(m_primitiveType, baseVertex, 0, vertexCount, startIndex,
                                                             primitiveCount)
                            : rdErrInvalidCall;
  if (result != rdOk) DK_ERROR("cGraphics::DrawIndexed:\tFailed to draw indexed primitive");
}

// Null borrows a texture from the pool, creating one only when the pool is empty. The owned mark
// makes PopRenderTarget give it back.
void cGraphics::PushRenderTarget(cDirectXTexture* t) {
  bool owned = false;
  if (t == nullptr) {
    if (m_pool.empty()) m_pool.push_back(cDirectXTexture::New());
    t = m_pool.back();
    m_pool.pop_back();
    owned = true;
  }
  m_stack.push_back({t, owned});
  SetRenderTarget(t);
}

cDirectXTexture* cGraphics::PopRenderTarget() {
  if (m_stack.empty()) return nullptr;
  sStackEntry top = m_stack.back();
  // The entry must leave the stack before SetRenderTarget(nullptr), which binds whatever is then
  // on top. An owned texture is already back in the pool when it is returned, and the next
  // PushRenderTarget(nullptr) hands out that very one, so its contents must be used before then.
  m_stack.pop_back();
  if (top.owned) m_pool.push_back(top.texture);
  SetRenderTarget(nullptr);
  return top.texture;
}

void cGraphics::SetRenderTarget(cDirectXTexture* t) {
  if (t != nullptr) {
    m_renderTarget = t;
    if (Device()) Device()->SetRenderTarget(t->Handle());
    SetViewport(sRdViewport{0, 0, t->GetWidth(), t->GetHeight(), 0.0f, 1.0f});
    GetOrientationState().SetRenderTarget(true);
    ResendProjection();
    return;
  }
  // Null means the texture on top of the stack, or handle 0 when the stack is empty.
  m_renderTarget = m_stack.empty() ? nullptr : m_stack.back().texture;
  if (Device()) Device()->SetRenderTarget(m_renderTarget ? m_renderTarget->Handle() : 0);
  GetOrientationState().SetRenderTarget(m_renderTarget != nullptr);
  ApplyGameViewport();
  ResendProjection();
}

// Textures supplied by callers are merely dropped from the stack. The device's target and
// m_renderTarget stay as they are.
void cGraphics::ReleaseRenderTargetStack() {
  for (const auto& e : m_stack)
    if (e.owned) m_pool.push_back(e.texture);
  m_stack.clear();
}

// Reaches only textures lying in the pool; those still on the stack must be returned by
// ReleaseRenderTargetStack first. Pointers to the old textures are invalid afterwards.
void cGraphics::RefillRenderTargetPool() {
  for (auto& t : m_pool) {
    delete t;
    t = cDirectXTexture::New();
  }
}

void cGraphics::DestroyRenderTargets() {
  // Moving owned stack textures into the pool first lets the single delete loop below cover them
  // all. Bindings to them are cleared before the deletion so that no stage keeps a dead pointer.
  ReleaseRenderTargetStack();
  for (int s = 0; s < kStages; ++s)
    for (cDirectXTexture* t : m_pool)
      if (m_textures[s] == t) m_textures[s] = nullptr;
  for (cDirectXTexture* t : m_pool) delete t;
  m_pool.clear();
  m_renderTarget = nullptr;
}

// The invalid marks make the next compare fail for operations and arguments. Coordinate index and
// flags keep their cached values.
void cGraphics::InvalidateStageCache() {
  for (auto& k : m_stages) {
    k.colorOp = k.alphaOp = cTextureStageState::kInvalid;
    k.colorArg1 = k.colorArg2 = k.alphaArg1 = k.alphaArg2 = cTextureStageState::kInvalid;
  }
}

void cGraphics::OnDeviceStatesReset() {
  // Depth writes are on again after a reset; the frame defaults only send a
  // change, so the cache must not keep an older "off".
  m_zWrite = true;
}

void cGraphics::SetGameViewport(const sRdViewport& viewport, int32_t letterboxX, int32_t letterboxY) {
  m_gameViewport = viewport;
  m_letterboxX = letterboxX;
  m_letterboxY = letterboxY;
}

// The letterbox offset is added by SetViewport where it fits.
void cGraphics::ApplyGameViewport() { SetViewport(m_gameViewport); }

void cGraphics::SetGameRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_gameRect[0] = left;
  m_gameRect[1] = top;
  m_gameRect[2] = right;
  m_gameRect[3] = bottom;
}

platform::sScreenMap cGraphics::GetScreenMap() const {
  platform::sScreenMap map;
  if (s_device) map.present = s_device->GetPresentArea();
  // A 1280 x 720 viewport at (0, 0) with a letterbox origin of (0, 60) gives the rectangle 0, 60,
  // 1280, 780.
  const int32_t x = int32_t(m_gameViewport.x) + m_letterboxX, y = int32_t(m_gameViewport.y) + m_letterboxY;
  const int32_t w = int32_t(m_gameViewport.width), h = int32_t(m_gameViewport.height);
  map.gameViewport = {x, y, x + w, y + h};
  const int32_t* r = m_gameRect;
  // An empty or inverted rectangle, including the initial zeros, is replaced by the viewport's
  // size placed at the origin.
  map.gameRect = r[2] > r[0] && r[3] > r[1] ? sRdRect{r[0], r[1], r[2], r[3]} : sRdRect{0, 0, w, h};
  return map;
}

platform::sScreenMap cGraphics::CurrentScreenMap() {
  if (s_current) return s_current->GetScreenMap();
  platform::sScreenMap map;
  if (s_device) map.present = s_device->GetPresentArea();
  return map;
}

void cGraphics::ResetStateCache() {
  ApplyGameViewport();
  SetZEnable(true);
  SetZWrite(!m_depthWriteOffByDefault);
  // Passing through the disabled state makes the next call send the enable flag and compare
  // against cleared factors, even if the normal state was current before.
  SetBlendState(GetBlendState(cBlendState{}));  // disabled
  cBlendState normal;
  normal.enable = true;
  SetBlendState(GetBlendState(normal));
  for (int s = 0; s < kStages; ++s) {
    SetTexture(s, nullptr);
    m_currentSamplers[s] = nullptr;
  }
  cTextureStageState stage;
  stage.colorOp = stage.alphaOp = cTextureStageState::kModulate;
  stage.colorArg1 = stage.alphaArg1 = cTextureStageState::kTexture;
  stage.colorArg2 = stage.alphaArg2 = cTextureStageState::kTFactor;
  // Stage 0 multiplies the texture by the current colour, which this call also uploads. The later
  // stages are disabled after it.
  SetTextureStageState(0, stage);
  stage.colorOp = stage.alphaOp = cTextureStageState::kDisable;
  for (int s = 1; s < kStages; ++s) SetTextureStageState(s, stage);
  GetOrientationState().SetRenderTarget(false);
}
