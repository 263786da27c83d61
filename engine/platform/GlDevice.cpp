/*
 * Implements the render device on OpenGL 3.3: it keeps the engine's render, stage and sampler
 * states, and turns them into GL calls, partly at once and partly at the next draw. Create must
 * succeed first; it makes the context and ends in Reset, which prepares the back buffer and the
 * default states. A draw derives a program key from the states and the vertex layout, fetches the
 * program and refreshes uniforms and attributes when they are marked dirty. Frames go into the
 * window itself or into two offscreen buffers that Present copies, and BindTarget and TargetRow
 * hide the difference in row order.
 */
#include "platform/GlDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr uint64_t kTextureMemory = 256ull << 20;  // llvmpipe reports none; a fixed budget
// Uploads and reads bind their texture here, so the bindings SetTexture made for the stages
// survive them.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 8;  // units 0..7 belong to the stages

// Either bytesPerPixel or blockBytes is non-zero, and that decides between the plain and the
// compressed upload calls.
struct sGlFormat {
  GLenum internal = 0, format = 0, type = 0;
  uint32_t bytesPerPixel = 0;  // 0 for block-compressed
  uint32_t blockBytes = 0;     // DXT: bytes per 4x4 block
  // Set for formats without alpha: CreateTexture then makes sampling return 1 for it, whatever the
  // stored texel holds.
  bool alphaOne = false;
};

// Also serves as the test for a supported format: false means that no texture of it can be made.
bool GlFormatFor(uint32_t format, sGlFormat& f) {
  switch (format) {
    case fmtA8R8G8B8: f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0, false}; return true;
    case fmtX8R8G8B8: f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0, true}; return true;
    case fmtR8G8B8: f = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3, 0, true}; return true;
    case fmtR5G6B5: f = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 0, true}; return true;
    case fmtX1R5G5B5: f = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0, true}; return true;
    case fmtA1R5G5B5: f = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0, false}; return true;
    case fmtA4R4G4B4: f = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, 0, false}; return true;
    case fmtV8U8: f = {GL_RG8_SNORM, GL_RG, GL_BYTE, 2, 0, false}; return true;  // signed U, V bytes
    case fmtDXT1: f = {kGlCompressedDxt1, 0, 0, 0, 8, false}; return true;
    case fmtDXT3: f = {kGlCompressedDxt3, 0, 0, 0, 16, false}; return true;
    case fmtDXT5: f = {kGlCompressedDxt5, 0, 0, 0, 16, false}; return true;
    default: return false;
  }
}

// Size of the single level a texture has. Blocks are rounded up: a 5x5 DXT1 texture takes 2 x 2
// blocks of 8 bytes, 32 in all, while a 64x64 A8R8G8B8 one takes 16384.
uint64_t TextureBytes(const sGlFormat& f, uint32_t w, uint32_t h) {
  if (f.blockBytes != 0) return uint64_t((w + 3) / 4) * ((h + 3) / 4) * f.blockBytes;
  return uint64_t(w) * h * f.bytesPerPixel;
}

GLenum GlBlend(uint32_t b) {
  switch (b) {
    case blZero: return GL_ZERO;
    case blOne: return GL_ONE;
    case blSrcColor: return GL_SRC_COLOR;
    case blInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case blSrcAlpha: return GL_SRC_ALPHA;
    case blInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blDestAlpha: return GL_DST_ALPHA;
    case blInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case blDestColor: return GL_DST_COLOR;
    case blInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case blSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum GlBlendOp(uint32_t op) {
  switch (op) {
    case boSubtract: return GL_FUNC_SUBTRACT;
    case boRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case boMin: return GL_MIN;
    case boMax: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum GlCompare(uint32_t c) {
  static const GLenum kFuncs[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  // The index c - 1 relies on the compare constants starting at 1 and running in the table's
  // order. A value outside them falls back to less-or-equal.
  return (c >= cmpNever && c <= cmpAlways) ? kFuncs[c - 1] : GL_LEQUAL;
}

GLint GlAddress(uint32_t a) {
  switch (a) {
    case addrMirror: return GL_MIRRORED_REPEAT;
    case addrClamp: return GL_CLAMP_TO_EDGE;
    case addrBorder: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

// Turns a number of primitives into a number of indices: two triangles need 6 as a list and 4 as a
// strip or fan. Zero primitives or an unknown type give false, which the draw call reports as
// invalid.
bool PrimitiveToGl(uint32_t type, uint32_t primitives, GLenum& mode, GLsizei& count) {
  switch (type) {
    case ptPointList: mode = GL_POINTS; count = GLsizei(primitives); break;
    case ptLineList: mode = GL_LINES; count = GLsizei(primitives * 2); break;
    case ptLineStrip: mode = GL_LINE_STRIP; count = GLsizei(primitives + 1); break;
    case ptTriangleList: mode = GL_TRIANGLES; count = GLsizei(primitives * 3); break;
    case ptTriangleStrip: mode = GL_TRIANGLE_STRIP; count = GLsizei(primitives + 2); break;
    case ptTriangleFan: mode = GL_TRIANGLE_FAN; count = GLsizei(primitives + 2); break;
    default: return false;
  }
  return primitives > 0;
}

void Identity(float m[16]) {
  std::memset(m, 0, sizeof(float) * 16);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// out = a x b for row-vector matrices stored row by row.
void Multiply(const float a[16], const float b[16], float out[16]) {
  // The result is written while both inputs are still being read, so out must be a different array
  // from a and b.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
      out[r * 4 + c] = sum;
    }
}

// Reorders to red, green, blue, alpha in 0..1: 0xFF804000 becomes about 0.502, 0.251, 0 and 1.
void ArgbToFloats(uint32_t argb, float out[4]) {
  out[0] = float((argb >> 16) & 0xff) / 255.0f;
  out[1] = float((argb >> 8) & 0xff) / 255.0f;
  out[2] = float(argb & 0xff) / 255.0f;
  out[3] = float(argb >> 24) / 255.0f;
}

}  // namespace

// The error is written on success too, as rdOk. A device whose creation failed is destroyed here,
// so the caller gets a ready one or null.
std::unique_ptr<cRenderDevice> CreateGlRenderDevice(const sRdPresentParams& params, int32_t* error) {
  auto device = std::make_unique<cGlDevice>();
  int32_t result = device->Create(params);
  if (error != nullptr) *error = result;
  if (result != rdOk) return nullptr;
  return device;
}

cGlDevice::~cGlDevice() {
  // Without a context there are no GL objects to delete. The rest needs the context, which as a
  // member outlives this body; the programs are dropped explicitly for the same reason.
  if (m_gl == nullptr) return;
  for (auto& [h, q] : m_queries)
    if (q) m_gl->glDeleteSync(q);
  for (auto& [h, b] : m_buffers) m_gl->glDeleteBuffers(1, &b.buffer);
  for (auto& [h, t] : m_textures) {
    if (t.fbo) m_gl->glDeleteFramebuffers(1, &t.fbo);
    m_gl->glDeleteTextures(1, &t.texture);
  }
  DestroyBackBuffers();
  for (auto& [size, rb] : m_depthBuffers) m_gl->glDeleteRenderbuffers(1, &rb);
  m_gl->glDeleteSamplers(8, m_samplers);
  m_gl->glDeleteVertexArrays(1, &m_vao);
  m_programs.reset();
}

int32_t cGlDevice::Create(const sRdPresentParams& params) {
  int w = params.backBufferWidth ? int(params.backBufferWidth) : 1024;
  int h = params.backBufferHeight ? int(params.backBufferHeight) : 768;
  if (!m_context.Create(params.deviceWindow, w, h)) return rdErrNotAvailable;
  // Set only once the context exists, so a null m_gl is the sign of an unusable device that the
  // other methods test for.
  m_gl = &m_context.Gl();
  m_thread = std::this_thread::get_id();
  GLint major = 0, minor = 0;
  m_gl->glGetIntegerv(GL_MAJOR_VERSION, &major);
  m_gl->glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Version 3.3 gives 33 and 4.5 gives 45; the same sum decides below whether clip control is part
  // of the core.
  if (major * 10 + minor < 33) return rdErrNotAvailable;
  m_programs = std::make_unique<cGlProgramCache>(*m_gl);
  m_gl->glGenVertexArrays(1, &m_vao);
  // A core context draws only with a vertex array bound. This one stays bound for the device's
  // life, so it also carries the element buffer binding.
  m_gl->glBindVertexArray(m_vao);
  m_gl->glGenSamplers(8, m_samplers);
  // A bound sampler object overrides the filter and wrap settings stored in the texture, so
  // sampler states belong to the stage, not to the texture.
  for (GLuint s = 0; s < 8; ++s) m_gl->glBindSampler(s, m_samplers[s]);
  m_hasS3tc = m_context.HasExtension("GL_EXT_texture_compression_s3tc");
  // The function pointer alone does not prove support, so the version or the extension has to
  // confirm it.
  m_hasClipControl = m_gl->glClipControl != nullptr &&
                     (major * 10 + minor >= 45 || m_context.HasExtension("GL_ARB_clip_control"));
  // Decided once, and after the clip control test it depends on. Setting the environment variable,
  // even to nothing, forces the offscreen buffers.
  m_windowHoldsFrames = WindowCanHoldFrames() && std::getenv("MV_OFFSCREEN_BACK_BUFFER") == nullptr;
  bool aniso = m_context.HasExtension("GL_EXT_texture_filter_anisotropic");
  m_caps.anisotropicMin = m_caps.anisotropicMag = aniso;
  if (aniso) {
    GLfloat maxAniso = 1;
    m_gl->glGetFloatv(kGlMaxTextureMaxAnisotropy, &maxAniso);
    m_caps.maxAnisotropy = uint32_t(maxAniso);
  }
  GLint maxTexture = 0;
  m_gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  // Never above the texture layer's own limit.
  m_caps.maxTextureSize = uint32_t(std::clamp<GLint>(maxTexture, 1, 8192));
  m_caps.vertexShaderVersion = 0xFFFE0300;
  m_caps.pixelShaderVersion = 0xFFFF0300;
  // Rows follow each other without padding. A row of three R8G8B8 pixels has 9 bytes, where GL's
  // default alignment of 4 would step 12.
  m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return Reset(params);
}

int32_t cGlDevice::Reset(const sRdPresentParams& params) {
  if (m_gl == nullptr) return rdErrInvalidCall;
  // The back buffer format is checked for full screen only; the buffers themselves are kept as
  // A8R8G8B8 either way.
  if (!params.windowed) {
    uint32_t f = params.backBufferFormat;
    if (f != fmtR5G6B5 && f != fmtR8G8B8 && f != fmtA8R8G8B8 && f != fmtX8R8G8B8) return rdErrInvalidCall;
  }
  uint32_t w = params.backBufferWidth, h = params.backBufferHeight;
  // A missing dimension takes the drawable size for both, at least 1 x 1.
  if (w == 0 || h == 0) {
    int dw = 0, dh = 0;
    m_context.GetDrawableSize(dw, dh);
    w = uint32_t(std::max(dw, 1));
    h = uint32_t(std::max(dh, 1));
  }
  // The window is placed before the back buffer is prepared, because its resulting size decides
  // whether frames can go straight into it.
  m_context.PlaceOwnWindow(int(w), int(h), !params.windowed);
  if (!PrepareBackBuffer(w, h)) return rdErrOutOfVideoMemory;
  m_presentArea = MeasurePresentArea();
  // The stored parameters carry the size worked out above, not the zeros that may have been passed
  // in.
  m_params = params;
  m_params.backBufferWidth = w;
  m_params.backBufferHeight = h;
  m_context.SetSwapInterval(params.presentationInterval != 0 ? 1 : 0);
  ResetStates();
  return rdOk;
}

// Frames go straight into the window when it can hold them as an offscreen
// buffer would: the same size, 8 bits of alpha, D24S8, and a clip origin at
// the top left, so the rasterizer sees the very coordinates it sees for a
// target texture and draws the same pixels. Otherwise they are drawn
// offscreen and copied to the window at the present.
bool cGlDevice::WindowCanHoldFrames() {
  if (!m_hasClipControl) return false;
  m_gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  auto bits = [&](GLenum attachment, GLenum what) {
    GLint n = 0;
    m_gl->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &n);
    return n;
  };
  // Asks the framebuffer for what it really has, since the window attributes are only a request.
  return bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) >= 8 &&
         bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
         bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 8;
}

bool cGlDevice::WindowMatches(uint32_t width, uint32_t height) const {
  int dw = 0, dh = 0;
  m_context.GetSurfaceSize(dw, dh);
  return uint32_t(dw) == width && uint32_t(dh) == height;
}

bool cGlDevice::PrepareBackBuffer(uint32_t width, uint32_t height) {
  // The parameters are copies, which matters here: Present passes in m_window's own fields, and
  // this line clears them. Afterwards m_window holds the frame's size even when frames are drawn
  // offscreen, and measuring the present area depends on that.
  m_window = sTexture{};
  m_window.width = width;
  m_window.height = height;
  m_window.format = fmtA8R8G8B8;
  m_window.renderTarget = true;
  m_direct = m_windowHoldsFrames && WindowMatches(width, height);
  if (m_direct) {
    // Frames drawn into the window need no offscreen buffers. When they are needed and the size is
    // unchanged, the existing pair is kept with its contents.
    DestroyBackBuffers();
  } else if (width != m_backBuffers[0].width || height != m_backBuffers[0].height) {
    DestroyBackBuffers();
    if (!CreateBackBuffers(width, height)) return false;
  }
  m_latestBuffer = DrawBufferIndex();
  return true;
}

// Both start transparent black: the first present shows the second one.
bool cGlDevice::CreateBackBuffers(uint32_t width, uint32_t height) {
  m_drawBuffer = m_latestBuffer = 0;
  for (sTexture& bb : m_backBuffers) {
    bb = sTexture{};
    bb.width = width;
    bb.height = height;
    bb.format = fmtA8R8G8B8;
    bb.renderTarget = true;
    m_gl->glGenTextures(1, &bb.texture);
    m_gl->glActiveTexture(kScratchUnit);
    m_gl->glBindTexture(GL_TEXTURE_2D, bb.texture);
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                       nullptr);
    // With one level present, this limit keeps the texture complete under filters that would ask
    // for smaller levels.
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (!AttachFbo(bb)) return false;
    m_gl->glBindFramebuffer(GL_FRAMEBUFFER, bb.fbo);
    // An enabled scissor test would confine the clear to its rectangle. It is turned on again
    // below when the render state asks for it.
    m_gl->glDisable(GL_SCISSOR_TEST);
    m_gl->glClearColor(0, 0, 0, 0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
  }
  BindTarget();
  if (m_renderStates[rsScissorTestEnable]) m_gl->glEnable(GL_SCISSOR_TEST);
  return true;
}

void cGlDevice::DestroyBackBuffers() {
  for (sTexture& bb : m_backBuffers) {
    if (bb.fbo) m_gl->glDeleteFramebuffers(1, &bb.fbo);
    if (bb.texture) m_gl->glDeleteTextures(1, &bb.texture);
    // The size falls back to the default too, so the size comparison in PrepareBackBuffer sees a
    // change and makes new buffers.
    bb = sTexture{};
  }
}

// Targets of equal size share one depth-stencil buffer, so what one target leaves in it is there
// for the next. The lookup inserts 0 for a new size, which triggers the creation; the buffers live
// until the device is destroyed.
GLuint cGlDevice::DepthBufferFor(uint32_t width, uint32_t height) {
  GLuint& rb = m_depthBuffers[{width, height}];
  if (rb == 0) {
    m_gl->glGenRenderbuffers(1, &rb);
    m_gl->glBindRenderbuffer(GL_RENDERBUFFER, rb);
    m_gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
  }
  return rb;
}

bool cGlDevice::AttachFbo(sTexture& t) {
  m_gl->glGenFramebuffers(1, &t.fbo);
  m_gl->glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  m_gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  m_gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  DepthBufferFor(t.width, t.height));
  bool ok = m_gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Goes back to the target in use, so attaching does not disturb the caller's binding. On failure
  // the framebuffer name stays in the texture record, and the caller deletes it.
  BindTarget();
  return ok;
}

// The address of the result matters as well: BindTarget and TargetRow recognise the window by
// comparing it with m_window. A handle that is no longer in the map falls back to the back buffer.
const cGlDevice::sTexture& cGlDevice::CurrentTarget() const {
  if (m_target != 0) {
    auto it = m_textures.find(m_target);
    if (it != m_textures.end()) return it->second;
  }
  return m_direct ? m_window : m_backBuffers[m_drawBuffer];
}

void cGlDevice::BindTarget() {
  const sTexture& t = CurrentTarget();
  m_gl->glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  // The clip origin changes only between the window and a texture. A caller that crosses that line
  // must also apply viewport and scissor again, since their GL rows depend on the target.
  const bool upper = &t == &m_window;
  if (m_hasClipControl && upper != m_clipUpperLeft) {
    m_gl->glClipControl(upper ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    m_clipUpperLeft = upper;
  }
}

// Rows of the window count upwards; every other target is stored top row first.
GLint cGlDevice::TargetRow(int32_t top, int32_t height) const {
  const sTexture& t = CurrentTarget();
  // In a window 768 rows high, a rectangle at top 100 with height 200 starts at GL row 468. The
  // 64-bit step keeps the unsigned height from turning the subtraction unsigned.
  return &t == &m_window ? GLint(int64_t(t.height) - top - height) : GLint(top);
}

// The device's documented defaults, as after a reset.
void cGlDevice::ResetStates() {
  // States missing from the table below end up as 0. Those in it go through SetRenderState, so GL
  // receives them together with the array.
  std::memset(m_renderStates, 0, sizeof m_renderStates);
  m_target = 0;
  BindTarget();
  const std::pair<uint32_t, uint32_t> kStates[] = {
      {rsZEnable, 1}, {rsZWriteEnable, 1}, {rsZFunc, cmpLessEqual}, {rsCullMode, cullCCW},
      {rsAlphaBlendEnable, 0}, {rsSrcBlend, blOne}, {rsDestBlend, blZero}, {rsBlendOp, boAdd},
      {rsSeparateAlphaBlendEnable, 0}, {rsSrcBlendAlpha, blOne}, {rsDestBlendAlpha, blZero},
      {rsBlendOpAlpha, boAdd}, {rsAlphaTestEnable, 0}, {rsAlphaFunc, cmpAlways}, {rsAlphaRef, 0},
      {rsLighting, 1}, {rsAmbient, 0}, {rsTextureFactor, 0xffffffff}, {rsDiffuseMaterialSource, msColor1},
      {rsScissorTestEnable, 0}};
  for (const auto& [state, value] : kStates) SetRenderState(state, value);
  for (uint32_t s = 0; s < 8; ++s) {
    std::memset(m_stageStates[s], 0, sizeof m_stageStates[s]);
    // Stage 0 multiplies texture and current colour, and the later ones are off, so the default
    // program has at most one stage.
    m_stageStates[s][tssColorOp] = s == 0 ? topModulate : topDisable;
    m_stageStates[s][tssAlphaOp] = s == 0 ? topSelectArg1 : topDisable;
    m_stageStates[s][tssColorArg1] = m_stageStates[s][tssAlphaArg1] = taTexture;
    m_stageStates[s][tssColorArg2] = m_stageStates[s][tssAlphaArg2] = taCurrent;
    m_stageStates[s][tssTexCoordIndex] = s;
    std::memset(m_samplerStates[s], 0, sizeof m_samplerStates[s]);
    m_samplerStates[s][ssAddressU] = m_samplerStates[s][ssAddressV] = addrWrap;
    m_samplerStates[s][ssMagFilter] = m_samplerStates[s][ssMinFilter] = filterPoint;
    m_samplerStates[s][ssMaxAnisotropy] = 1;
    // Called directly because SetSamplerState skips values that are already stored, and GL would
    // miss the defaults written into the array here.
    ApplySampler(s);
    SetTexture(s, 0);
    Identity(m_texTransforms[s]);
  }
  Identity(m_world);
  Identity(m_view);
  Identity(m_projection);
  m_material = sRdMaterial{};
  m_lights = sGlLights{};
  // The viewport covers the whole frame, and the target was set back to 0 above, so the rows are
  // computed for the back buffer.
  StoreViewport(sRdViewport{0, 0, BackBufferWidth(), BackBufferHeight(), 0.0f, 1.0f});
  m_scissor = sRdRect{0, 0, int32_t(BackBufferWidth()), int32_t(BackBufferHeight())};
  ApplyViewport();
  ApplyScissor();
  m_attribsDirty = true;
}

// A frame drawn into the window is only swapped. Drawn offscreen, the window
// is given the frame presented before this one, and the next frame is drawn
// into that buffer: copying the frame just drawn would make the processor
// wait until it is finished, where the previous one is done or nearly so.
// Either way the frame just drawn stays readable (ReadPixels) until the next
// draws into the back buffer.
int32_t cGlDevice::Present() {
  if (m_gl == nullptr) return rdErrInvalidCall;
  // With the back buffer discarded, a present succeeds without swapping; Clear and the draws skip
  // the back buffer under the same flag.
  if (m_discardBackBuffer) return rdOk;
  if (m_direct) {
    m_context.Swap();
    m_presentArea = MeasurePresentArea();
    // A window that no longer matches the back buffer gets the frames by
    // the copy from the next one on.
    if (!SurfaceFitsFrame()) {
      // The window no longer matches, so this leaves the direct mode and makes the offscreen pair.
      if (!PrepareBackBuffer(m_window.width, m_window.height)) return rdErrDeviceLost;
      // The frame just shown was drawn into the window, so ReadPixels keeps looking there until
      // the next clear or draw. This must follow PrepareBackBuffer, which sets the index itself.
      m_latestBuffer = kWindowBuffer;
      BindTarget();
      ApplyViewport();
      ApplyScissor();
    }
    return rdOk;
  }
  m_presentArea = MeasurePresentArea();
  if (m_windowHoldsFrames && SurfaceFitsFrame()) {
    // The window has the frame's size again (a window manager's resize
    // comes after the reset): this frame is the last one copied, at once,
    // and the next ones are drawn straight into the window.
    CopyToWindow(m_backBuffers[m_drawBuffer]);
    m_context.Swap();
    if (!PrepareBackBuffer(m_window.width, m_window.height)) return rdErrDeviceLost;
    BindTarget();
    ApplyViewport();
    ApplyScissor();
    return rdOk;
  }
  // The other buffer holds the previous frame. If buffer 0 was just drawn, buffer 1 goes to the
  // window, then becomes the one to draw into, while 0 stays the latest for ReadPixels.
  const sTexture& bb = m_backBuffers[1 - m_drawBuffer];
  m_latestBuffer = m_drawBuffer;
  m_drawBuffer = 1 - m_drawBuffer;
  CopyToWindow(bb);
  m_context.Swap();
  BindTarget();
  // CopyToWindow turned the test off. The target keeps its size and row order here, so the
  // rectangle itself is still right.
  if (m_renderStates[rsScissorTestEnable]) m_gl->glEnable(GL_SCISSOR_TEST);
  return rdOk;
}

// The window's own surface, measured at each present: the system may have
// given it another size than asked (no window manager, a refused full
// screen, a resized window), and the frame must show whole in what it got.
sRdPresentArea cGlDevice::MeasurePresentArea() const {
  int sw = 0, sh = 0;
  m_context.GetSurfaceSize(sw, sh);
  // m_window holds the frame's size in both modes, so the fit is computed alike for direct and
  // copied frames.
  return FitFrame(m_window.width, m_window.height, sw, sh);
}

bool cGlDevice::SurfaceFitsFrame() const {
  return uint32_t(m_presentArea.surfaceWidth) == m_window.width &&
         uint32_t(m_presentArea.surfaceHeight) == m_window.height;
}

// Into the surface last measured.
void cGlDevice::CopyToWindow(const sTexture& frame) {
  const sRdRect& d = m_presentArea.dest;
  // The scissor test would cut both the clear and the copy. Callers restore it, along with the
  // target.
  m_gl->glDisable(GL_SCISSOR_TEST);
  m_gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The clear is needed only where the frame leaves part of the surface uncovered; otherwise the
  // copy overwrites it all.
  const bool bars = d.left > 0 || d.top > 0 || d.right < m_presentArea.surfaceWidth ||
                    d.bottom < m_presentArea.surfaceHeight;
  if (bars) {
    m_gl->glClearColor(0, 0, 0, 1);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
  }
  m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
  const bool scaled = uint32_t(d.right - d.left) != frame.width || uint32_t(d.bottom - d.top) != frame.height;
  // Rows are stored top first; the window's origin is at the bottom.
  const GLint sh = m_presentArea.surfaceHeight;
  // The destination rows are given in reverse, which turns the picture over: on a surface 768
  // high, a frame from 0 to 768 is written from row 768 down to 0. Unscaled copies use nearest, so
  // the pixels arrive unchanged.
  m_gl->glBlitFramebuffer(0, 0, GLint(frame.width), GLint(frame.height), d.left, sh - d.top, d.right,
                          sh - d.bottom, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
}

void cGlDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
  if (m_gl == nullptr || (m_discardBackBuffer && m_target == 0)) return;
  // A clear begins a new frame in the back buffer, so from here on ReadPixels must read this
  // buffer.
  if (m_target == 0) m_latestBuffer = DrawBufferIndex();
  GLbitfield mask = 0;
  float c[4];
  ArgbToFloats(argb, c);
  if (flags & kClearTarget) { m_gl->glClearColor(c[0], c[1], c[2], c[3]); mask |= GL_COLOR_BUFFER_BIT; }
  if (flags & kClearZBuffer) { m_gl->glClearDepth(z); mask |= GL_DEPTH_BUFFER_BIT; }
  if (flags & kClearStencil) { m_gl->glClearStencil(GLint(stencil)); mask |= GL_STENCIL_BUFFER_BIT; }
  // A clear covers the viewport only.
  m_gl->glEnable(GL_SCISSOR_TEST);
  // The scissor rectangle is borrowed to confine the clear to the viewport, even when the engine's
  // own scissor test is on. ApplyScissor puts the engine's setting back at the end.
  m_gl->glScissor(GLint(m_viewport.x), TargetRow(int32_t(m_viewport.y), int32_t(m_viewport.height)),
                  GLsizei(m_viewport.width), GLsizei(m_viewport.height));
  // glClear obeys the depth mask: with depth writes off, the depth buffer would keep its old
  // contents. The mask returns to the render state right after.
  m_gl->glDepthMask(GL_TRUE);
  m_gl->glStencilMask(0xff);
  m_gl->glClear(mask);
  m_gl->glDepthMask(m_renderStates[rsZWriteEnable] ? GL_TRUE : GL_FALSE);
  ApplyScissor();
}

void cGlDevice::SetRenderState(uint32_t state, uint32_t value) {
  if (state >= 256 || m_gl == nullptr) return;
  m_renderStates[state] = value;
  // Texture factor, alpha reference and ambient colour reach the shader as uniforms, so a state
  // change has them sent again with the next draw.
  m_uniformsDirty = true;
  switch (state) {
    case rsZEnable:
      value ? m_gl->glEnable(GL_DEPTH_TEST) : m_gl->glDisable(GL_DEPTH_TEST);
      break;
    case rsZWriteEnable: m_gl->glDepthMask(value ? GL_TRUE : GL_FALSE); break;
    case rsZFunc: m_gl->glDepthFunc(GlCompare(value)); break;
    case rsCullMode: ApplyCull(); break;
    case rsAlphaBlendEnable:
    case rsSrcBlend:
    case rsDestBlend:
    case rsBlendOp:
    case rsSeparateAlphaBlendEnable:
    case rsSrcBlendAlpha:
    case rsDestBlendAlpha:
    case rsBlendOpAlpha: ApplyBlend(); break;
    case rsScissorTestEnable: ApplyScissor(); break;
    default: break;  // read when drawing
  }
}

void cGlDevice::ApplyBlend() {
  // Works from the stored states, not from the one that changed, so factors set while blending was
  // off take effect when it is turned on.
  const uint32_t* rs = m_renderStates;
  if (!rs[rsAlphaBlendEnable]) {
    m_gl->glDisable(GL_BLEND);
    return;
  }
  m_gl->glEnable(GL_BLEND);
  bool separate = rs[rsSeparateAlphaBlendEnable] != 0;
  // Without separate alpha blending the alpha channel uses the colour factors and operation,
  // whatever the alpha states hold.
  uint32_t srcA = separate ? rs[rsSrcBlendAlpha] : rs[rsSrcBlend];
  uint32_t dstA = separate ? rs[rsDestBlendAlpha] : rs[rsDestBlend];
  uint32_t opA = separate ? rs[rsBlendOpAlpha] : rs[rsBlendOp];
  m_gl->glBlendFuncSeparate(GlBlend(rs[rsSrcBlend]), GlBlend(rs[rsDestBlend]), GlBlend(srcA), GlBlend(dstA));
  m_gl->glBlendEquationSeparate(GlBlendOp(rs[rsBlendOp]), GlBlendOp(opA));
}

// Targets keep the engine's top-down rows, so its screen winding is the
// winding GL sees.
void cGlDevice::ApplyCull() {
  uint32_t mode = m_renderStates[rsCullMode];
  if (mode == cullNone) {
    m_gl->glDisable(GL_CULL_FACE);
    return;
  }
  m_gl->glEnable(GL_CULL_FACE);
  // The culled side stays GL_BACK, and the mode only decides which winding counts as the front. A
  // value other than cullNone and cullCW is treated as cullCCW.
  m_gl->glCullFace(GL_BACK);
  m_gl->glFrontFace(mode == cullCW ? GL_CW : GL_CCW);
}

void cGlDevice::ApplyViewport() {
  // The viewport's position and size are uniforms too, so a change must reach the shader as well
  // as GL.
  m_uniformsDirty = true;
  m_gl->glViewport(GLint(m_viewport.x), TargetRow(int32_t(m_viewport.y), int32_t(m_viewport.height)),
                   GLsizei(m_viewport.width), GLsizei(m_viewport.height));
  m_gl->glDepthRange(m_viewport.minZ, m_viewport.maxZ);
}

void cGlDevice::ApplyScissor() {
  if (!m_renderStates[rsScissorTestEnable]) {
    m_gl->glDisable(GL_SCISSOR_TEST);
    return;
  }
  m_gl->glEnable(GL_SCISSOR_TEST);
  const sRdRect& r = m_scissor;
  // An inverted rectangle becomes an empty one, since GL rejects negative sizes. The height is
  // limited before TargetRow uses it, so the row fits the size passed on.
  const GLsizei height = std::max(0, r.bottom - r.top);
  m_gl->glScissor(r.left, TargetRow(r.top, height), std::max(0, r.right - r.left), height);
}

// The setter and both kinds of reset write through here, so a reader holding the same mutex cannot
// see a half-written viewport.
void cGlDevice::StoreViewport(const sRdViewport& viewport) {
  std::lock_guard<std::mutex> lock(m_viewportMutex);
  m_viewport = viewport;
}

void cGlDevice::SetViewport(const sRdViewport& viewport) {
  StoreViewport(viewport);
  if (m_gl) ApplyViewport();
}

void cGlDevice::SetScissorRect(const sRdRect& rect) {
  m_scissor = rect;
  if (m_gl) ApplyScissor();
}

void cGlDevice::SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) {
  if (stage >= 8 || type >= 16 || m_gl == nullptr) return;
  // An unchanged value costs no GL call. This holds only as long as the array and the sampler
  // object agree, which ResetStates ensures.
  if (m_samplerStates[stage][type] == value) return;
  m_samplerStates[stage][type] = value;
  ApplySampler(stage);
}

void cGlDevice::ApplySampler(uint32_t stage) {
  const uint32_t* ss = m_samplerStates[stage];
  GLuint s = m_samplers[stage];
  m_gl->glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GlAddress(ss[ssAddressU]));
  m_gl->glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GlAddress(ss[ssAddressV]));
  // Anisotropic filtering also maps to linear, and its level is set separately below. No mipmap
  // filter is chosen, as textures have a single level.
  auto filter = [](uint32_t f) { return f == filterPoint || f == filterNone ? GL_NEAREST : GL_LINEAR; };
  m_gl->glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter(ss[ssMinFilter]));
  m_gl->glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter(ss[ssMagFilter]));
  if (m_caps.anisotropicMin) {
    bool aniso = ss[ssMinFilter] == filterAnisotropic || ss[ssMagFilter] == filterAnisotropic;
    // The requested level is held between 1 and what the driver reported; 1 turns the effect off
    // when neither filter is anisotropic.
    float level = aniso ? float(std::clamp<uint32_t>(ss[ssMaxAnisotropy], 1, m_caps.maxAnisotropy)) : 1.0f;
    m_gl->glSamplerParameterf(s, kGlTextureMaxAnisotropy, level);
  }
}

void cGlDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  if (stage >= 8 || type >= 32) return;
  m_stageStates[stage][type] = value;
  // The other stage states go into the program key when drawing. If they lead to another program,
  // its uniforms are sent anyway, so only the transform flag has to mark them.
  if (type == tssTextureTransformFlags) m_uniformsDirty = true;
}

void cGlDevice::SetTransform(uint32_t kind, const float m[16]) {
  float* dst = nullptr;
  if (kind == tsWorld) dst = m_world;
  else if (kind == tsView) dst = m_view;
  else if (kind == tsProjection) dst = m_projection;
  else if (kind >= tsTexture0 && kind < tsTexture0 + 8) dst = m_texTransforms[kind - tsTexture0];
  if (dst) std::memcpy(dst, m, sizeof(float) * 16);
  m_uniformsDirty = true;
}

void cGlDevice::GetTransform(uint32_t kind, float m[16]) const {
  const float* src = nullptr;
  if (kind == tsWorld) src = m_world;
  else if (kind == tsView) src = m_view;
  else if (kind == tsProjection) src = m_projection;
  else if (kind >= tsTexture0 && kind < tsTexture0 + 8) src = m_texTransforms[kind - tsTexture0];
  // An unknown kind yields the identity, so the caller's array is filled in either case;
  // SetTransform leaves the matrices alone for such a kind.
  if (src) std::memcpy(m, src, sizeof(float) * 16);
  else Identity(m);
}

// Returns 0 without a context or for an empty buffer. The contents are undefined until the first
// update.
RdHandle cGlDevice::NewBuffer(uint32_t bytes, bool dynamic, bool index) {
  if (m_gl == nullptr || bytes == 0) return 0;
  sBuffer b;
  b.bytes = bytes;
  b.index = index;
  m_gl->glGenBuffers(1, &b.buffer);
  GLenum target = index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
  m_gl->glBindBuffer(target, b.buffer);
  m_gl->glBufferData(target, bytes, nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  if (index) {
    auto it = m_buffers.find(m_indices);
    // Creating the buffer displaced the element binding that draws rely on, so the current index
    // buffer is bound again.
    m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, it != m_buffers.end() ? it->second.buffer : 0);
  }
  m_attribsDirty = true;
  // Buffers, textures and queries draw on one counter, so a handle of one kind is not found in the
  // map of another.
  RdHandle h = m_nextHandle++;
  m_buffers[h] = b;
  return h;
}

bool cGlDevice::UpdateBuffer(RdHandle buffer, bool index, uint32_t offset, const void* data, uint32_t bytes) {
  auto it = m_buffers.find(buffer);
  if (it == m_buffers.end() || it->second.index != index) return false;
  // Subtracting avoids the overflow of offset + bytes: in a 100-byte buffer, offset 90 leaves room
  // for 10 bytes, and an offset near 4 billion fails the first test instead of wrapping.
  if (offset > it->second.bytes || bytes > it->second.bytes - offset) return false;
  GLenum target = index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
  if (index) {
    // The element binding belongs to the vertex array; touch it only briefly.
    m_gl->glBindBuffer(target, it->second.buffer);
    m_gl->glBufferSubData(target, offset, bytes, data);
    auto cur = m_buffers.find(m_indices);
    m_gl->glBindBuffer(target, cur != m_buffers.end() ? cur->second.buffer : 0);
  } else {
    m_gl->glBindBuffer(target, it->second.buffer);
    m_gl->glBufferSubData(target, offset, bytes, data);
    m_attribsDirty = true;
  }
  return true;
}

RdHandle cGlDevice::CreateVertexBuffer(uint32_t bytes, bool dynamic) { return NewBuffer(bytes, dynamic, false); }
RdHandle cGlDevice::CreateIndexBuffer(uint32_t bytes, bool dynamic) { return NewBuffer(bytes, dynamic, true); }

bool cGlDevice::UpdateVertexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) {
  return UpdateBuffer(buffer, false, offset, data, bytes);
}

bool cGlDevice::UpdateIndexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) {
  return UpdateBuffer(buffer, true, offset, data, bytes);
}

void cGlDevice::ReleaseBuffer(RdHandle buffer) {
  auto it = m_buffers.find(buffer);
  if (it == m_buffers.end()) return;
  m_gl->glDeleteBuffers(1, &it->second.buffer);
  m_buffers.erase(it);
  // A released buffer must not stay selected: with the handle at 0, the next draw finds no buffer
  // and returns an error.
  if (m_stream == buffer) m_stream = 0;
  if (m_indices == buffer) m_indices = 0;
  m_attribsDirty = true;
}

void cGlDevice::SetStreamSource(RdHandle buffer, uint32_t stride) {
  m_stream = buffer;
  m_stride = stride;
  m_attribsDirty = true;
}

void cGlDevice::SetIndices(RdHandle buffer) {
  m_indices = buffer;
  auto it = m_buffers.find(buffer);
  if (m_gl) m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, it != m_buffers.end() ? it->second.buffer : 0);
}

// Gathers what decides the shader's code, and nothing that can be passed as a uniform, so that
// draws differing only in values share a program.
sGlProgramKey cGlDevice::BuildKey(const sFvfLayout& layout) const {
  sGlProgramKey key;
  for (int s = 0; s < 8; ++s) {
    const uint32_t* ts = m_stageStates[s];
    bool hasTexture = m_stageTextures[s] != 0;
    // A stage without a texture ends the cascade, as a disabled one does.
    if (ts[tssColorOp] == topDisable || (s > 0 && !hasTexture)) break;
    sGlStageKey& k = key.stages[s];
    k.colorOp = uint8_t(ts[tssColorOp]);
    k.colorArg1 = uint8_t(ts[tssColorArg1]);
    k.colorArg2 = uint8_t(ts[tssColorArg2]);
    k.alphaOp = uint8_t(ts[tssAlphaOp]);
    k.alphaArg1 = uint8_t(ts[tssAlphaArg1]);
    k.alphaArg2 = uint8_t(ts[tssAlphaArg2]);
    // An argument the operation does not read must not split the cache.
    if (k.colorOp == topSelectArg1) k.colorArg2 = 0;
    if (k.colorOp == topSelectArg2) k.colorArg1 = 0;
    if (k.alphaOp == topSelectArg1 || k.alphaOp == topDisable) k.alphaArg2 = 0;
    if (k.alphaOp == topSelectArg2 || k.alphaOp == topDisable) k.alphaArg1 = 0;
    // The set number is in the low 16 bits: 0x00020001 selects set 1. Larger numbers are held to
    // 7.
    k.texSet = uint8_t(std::min<uint32_t>(ts[tssTexCoordIndex] & 0xffff, 7));
    k.hasTexture = hasTexture ? 1 : 0;
    key.stageCount = uint8_t(s + 1);
  }
  key.transformed = layout.transformed ? 1 : 0;
  key.hasDiffuse = layout.diffuse >= 0 ? 1 : 0;
  key.hasSpecular = layout.specular >= 0 ? 1 : 0;
  // Vertices that arrive already transformed are not lit, whatever the lighting state says.
  key.lighting = (m_renderStates[rsLighting] != 0 && !layout.transformed) ? 1 : 0;
  uint32_t src = m_renderStates[rsDiffuseMaterialSource];
  // A colour taken from the vertex needs that colour in the layout; without it the material's
  // diffuse colour is used.
  key.diffuseFromMaterial = key.lighting && (src == msMaterial || (src == msColor1 && !key.hasDiffuse) ||
                                             (src == msColor2 && !key.hasSpecular));
  // A test that passes everything is left out of the key, so it shares the program with a disabled
  // one.
  if (m_renderStates[rsAlphaTestEnable] && m_renderStates[rsAlphaFunc] != cmpAlways)
    key.alphaFunc = uint8_t(m_renderStates[rsAlphaFunc]);
  return key;
}

void cGlDevice::BindAttributes(const sFvfLayout& layout, const sGlProgramKey& key) {
  auto vb = m_buffers.find(m_stream);
  // The lookup is not tested here: the draw call has already rejected an unknown stream.
  m_gl->glBindBuffer(GL_ARRAY_BUFFER, vb->second.buffer);
  GLsizei stride = GLsizei(m_stride ? m_stride : uint32_t(layout.stride));
  auto pointer = [&](GLuint loc, int offset, GLint size, GLenum type, GLboolean norm) {
    if (offset < 0) {
      m_gl->glDisableVertexAttribArray(loc);
      return;
    }
    m_gl->glEnableVertexAttribArray(loc);
    // With a buffer bound, the pointer argument is a byte offset into that buffer. A negative
    // offset from the layout means the vertex lacks the element, and its array is turned off
    // above.
    m_gl->glVertexAttribPointer(loc, size, type, norm, stride, reinterpret_cast<const void*>(uintptr_t(offset)));
  };
  pointer(attribPosition, layout.position, layout.transformed ? 4 : 3, GL_FLOAT, GL_FALSE);
  pointer(attribNormal, layout.normal, 3, GL_FLOAT, GL_FALSE);
  // GL_BGRA matches the byte order of an ARGB colour in memory, and normalising maps its bytes to
  // 0..1.
  pointer(attribDiffuse, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
  pointer(attribSpecular, layout.specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
  for (int s = 0; s < 8; ++s) {
    // Attribute slots follow the stages, not the vertex's sets: if stage 1 uses set 0, slot
    // attribTex0 + 1 reads set 0. That is why a changed key needs the attributes bound again.
    int set = s < key.stageCount ? key.stages[s].texSet : -1;
    bool present = set >= 0 && set < layout.texCount;
    pointer(GLuint(attribTex0 + s), present ? layout.texOffset[set] : -1, present ? layout.texFloats[set] : 2,
            GL_FLOAT, GL_FALSE);
  }
  m_boundKey = key;
  m_attribsDirty = false;
}

void cGlDevice::SetUniforms(const sGlProgram& p, const sGlProgramKey& key) {
  float wv[16], wvp[16], c[4];
  // Row vectors are transformed from left to right, so the order is world, view, projection.
  Multiply(m_world, m_view, wv);
  Multiply(wv, m_projection, wvp);
  // GL reads the row-stored matrix as columns, which amounts to its transpose and suits a product
  // with a column vector.
  m_gl->glUniformMatrix4fv(p.wvp, 1, GL_FALSE, wvp);
  float vw = float(std::max<uint32_t>(m_viewport.width, 1)), vh = float(std::max<uint32_t>(m_viewport.height, 1));
  m_gl->glUniform4f(p.viewport, float(m_viewport.x), float(m_viewport.y), vw, vh);
  // The viewport is 2 units wide in clip space, so 1 / width is half a pixel: 1/1024 for a width
  // of 1024. The lower limit of 1 above prevents a division by zero.
  m_gl->glUniform2f(p.pixelShift, 1.0f / vw, 1.0f / vh);
  ArgbToFloats(m_renderStates[rsTextureFactor], c);
  m_gl->glUniform4fv(p.tfactor, 1, c);
  // Only the low byte counts: 128 becomes about 0.502, on the same scale as a sampled alpha.
  m_gl->glUniform1f(p.alphaRef, float(m_renderStates[rsAlphaRef] & 0xff) / 255.0f);
  if (key.lighting) {
    ArgbToFloats(m_renderStates[rsAmbient], c);
    m_gl->glUniform4fv(p.ambient, 1, c);
    // Passing the address of r relies on the four colour components lying next to each other as
    // floats.
    m_gl->glUniform4fv(p.matAmbient, 1, &m_material.ambient.r);
    m_gl->glUniform4fv(p.matDiffuse, 1, &m_material.diffuse.r);
    m_gl->glUniform4fv(p.matEmissive, 1, &m_material.emissive.r);
    SetLightingUniforms(*m_gl, p.program, m_lights, m_world);
  }
  float identity[16];
  Identity(identity);
  for (int s = 0; s < key.stageCount; ++s) {
    // A stage without a transform gets the identity, so the shader can apply the matrix in either
    // case.
    bool on = m_stageStates[s][tssTextureTransformFlags] != kTtffDisable;
    m_gl->glUniformMatrix4fv(p.texMatrix[s], 1, GL_FALSE, on ? m_texTransforms[s] : identity);
  }
}

int32_t cGlDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t, uint32_t,
                                        uint32_t startIndex, uint32_t primitiveCount) {
  if (m_gl == nullptr) return rdErrInvalidCall;
  sFvfLayout layout = DecodeFvf(m_fvf);
  auto vb = m_buffers.find(m_stream);
  auto ib = m_buffers.find(m_indices);
  GLenum mode;
  GLsizei count;
  // mode and count are set by PrimitiveToGl in this condition, so they may be used only after it
  // has passed.
  if (layout.position < 0 || vb == m_buffers.end() || ib == m_buffers.end() ||
      !PrimitiveToGl(type, primitiveCount, mode, count))
    return rdErrInvalidCall;
  // Indices are 16 bits: two listed triangles from index 6 need (6 + 6) * 2 = 24 bytes. The sum is
  // 64 bits wide, so a huge start cannot wrap and pass.
  if ((uint64_t(startIndex) + uint64_t(count)) * 2 > ib->second.bytes) return rdErrInvalidCall;
  sGlProgramKey key = BuildKey(layout);
  const sGlProgram* program = m_programs->Get(key);
  if (program == nullptr) return rdErrInvalidCall;
  // Uniform values belong to a program, so switching to another one sends them all even if no
  // state changed.
  if (program != m_lastProgram || m_uniformsDirty) {
    m_gl->glUseProgram(program->program);
    SetUniforms(*program, key);
    m_lastProgram = program;
    m_uniformsDirty = false;
  }
  if (m_attribsDirty || !(key == m_boundKey)) BindAttributes(layout, key);
  if (m_target == 0) {
    // The draw counts as done. It comes after the state updates, so the dirty flags are settled as
    // in a real draw.
    if (m_discardBackBuffer) return rdOk;
    m_latestBuffer = DrawBufferIndex();
  }
  m_gl->glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(uintptr_t(startIndex) * 2), baseVertex);
  return rdOk;
}

RdHandle cGlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t format, bool renderTarget) {
  sGlFormat f;
  if (m_gl == nullptr || width == 0 || height == 0 || width > 8192 || height > 8192 || !GlFormatFor(format, f))
    return 0;
  // Compressed formats need the driver's extension. Like the other refusals here, this returns the
  // null handle before a GL object exists.
  if (f.blockBytes && !m_hasS3tc) return 0;
  if (renderTarget && format != fmtA8R8G8B8 && format != fmtX8R8G8B8) return 0;
  sTexture t;
  t.width = width;
  t.height = height;
  t.format = format;
  t.renderTarget = renderTarget;
  t.bytes = TextureBytes(f, width, height);
  m_gl->glGenTextures(1, &t.texture);
  m_gl->glActiveTexture(kScratchUnit);
  m_gl->glBindTexture(GL_TEXTURE_2D, t.texture);
  m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // The stored alpha of such a format has no meaning, so sampling is told to return 1 instead.
  if (f.alphaOne) m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  if (f.blockBytes)
    m_gl->glCompressedTexImage2D(GL_TEXTURE_2D, 0, f.internal, GLsizei(width), GLsizei(height), 0, GLsizei(t.bytes),
                                 nullptr);
  else
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), GLsizei(width), GLsizei(height), 0, f.format, f.type,
                       nullptr);
  if (renderTarget && !AttachFbo(t)) {
    // AttachFbo leaves its framebuffer in place on failure, so both objects are removed here. The
    // memory count and the handle come later, so neither needs undoing.
    if (t.fbo) m_gl->glDeleteFramebuffers(1, &t.fbo);
    m_gl->glDeleteTextures(1, &t.texture);
    return 0;
  }
  m_textureBytes += t.bytes;
  RdHandle h = m_nextHandle++;
  m_textures[h] = t;
  return h;
}

bool cGlDevice::UpdateTexture(RdHandle texture, const void* bits, uint32_t pitch) {
  auto it = m_textures.find(texture);
  sGlFormat f;
  if (it == m_textures.end() || bits == nullptr || !GlFormatFor(it->second.format, f)) return false;
  const sTexture& t = it->second;
  m_gl->glActiveTexture(kScratchUnit);
  m_gl->glBindTexture(GL_TEXTURE_2D, t.texture);
  // The compressed upload takes tightly packed blocks, so the pitch is removed by copying. A 10x10
  // DXT5 texture has 3 rows of 3 blocks, 48 bytes a row and 144 in all.
  if (f.blockBytes) {
    uint32_t rowBytes = (t.width + 3) / 4 * f.blockBytes, rows = (t.height + 3) / 4;
    if (pitch < rowBytes) return false;
    std::vector<uint8_t> packed(size_t(rowBytes) * rows);
    for (uint32_t r = 0; r < rows; ++r)
      std::memcpy(packed.data() + size_t(r) * rowBytes, static_cast<const uint8_t*>(bits) + size_t(r) * pitch, rowBytes);
    m_gl->glCompressedTexImage2D(GL_TEXTURE_2D, 0, f.internal, GLsizei(t.width), GLsizei(t.height), 0,
                                 GLsizei(packed.size()), packed.data());
    return true;
  }
  // GL takes the row length in pixels, so the pitch must be a whole number of them: five R8G8B8
  // pixels pass with a pitch of 15 or 18, not with 16.
  if (pitch < t.width * f.bytesPerPixel || pitch % f.bytesPerPixel != 0) return false;
  m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / f.bytesPerPixel));
  m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(t.width), GLsizei(t.height), f.format, f.type, bits);
  // The row length is global GL state; left in place, it would shift the rows of later uploads.
  m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return true;
}

bool cGlDevice::ReadTexture(RdHandle texture, void* bits, uint32_t pitch) {
  auto it = m_textures.find(texture);
  // The context is current on the thread that created the device, so a call from another thread is
  // refused instead of reaching GL.
  if (m_gl == nullptr || std::this_thread::get_id() != m_thread || it == m_textures.end() || bits == nullptr)
    return false;
  const sTexture& t = it->second;
  if (t.format != fmtA8R8G8B8 && t.format != fmtX8R8G8B8) return false;
  if (pitch < t.width * 4 || pitch % 4 != 0) return false;
  m_gl->glActiveTexture(kScratchUnit);
  m_gl->glBindTexture(GL_TEXTURE_2D, t.texture);
  m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / 4));
  // Returns the stored bytes: the swizzle that makes X8R8G8B8 opaque applies to sampling, not to
  // this read.
  m_gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bits);
  m_gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  return true;
}

void cGlDevice::ReleaseTexture(RdHandle texture) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end()) return;
  for (uint32_t s = 0; s < 8; ++s)
    if (m_stageTextures[s] == texture) SetTexture(s, 0);
  // Stages and target are released while the map entry still exists. Dropping the current target
  // also resets viewport and scissor to the back buffer's size.
  if (m_target == texture) SetRenderTarget(0);
  if (it->second.fbo) m_gl->glDeleteFramebuffers(1, &it->second.fbo);
  m_gl->glDeleteTextures(1, &it->second.texture);
  // Limiting the amount keeps the unsigned total from wrapping below zero.
  m_textureBytes -= std::min(m_textureBytes, it->second.bytes);
  m_textures.erase(it);
}

void cGlDevice::SetTexture(uint32_t stage, RdHandle texture) {
  if (stage >= 8 || m_gl == nullptr) return;
  auto it = m_textures.find(texture);
  // An unknown handle is stored as 0, so BuildKey treats the stage as having no texture.
  m_stageTextures[stage] = it != m_textures.end() ? texture : 0;
  m_gl->glActiveTexture(GL_TEXTURE0 + stage);
  m_gl->glBindTexture(GL_TEXTURE_2D, it != m_textures.end() ? it->second.texture : 0);
}

// As on the original device, a new target resets viewport and scissor to it.
void cGlDevice::SetRenderTarget(RdHandle texture) {
  if (m_gl == nullptr) return;
  auto it = m_textures.find(texture);
  // A texture that was not created as a render target, like an unknown handle, selects the back
  // buffer.
  m_target = (it != m_textures.end() && it->second.renderTarget) ? texture : 0;
  BindTarget();
  const sTexture& t = CurrentTarget();
  StoreViewport(sRdViewport{0, 0, t.width, t.height, 0.0f, 1.0f});
  m_scissor = sRdRect{0, 0, int32_t(t.width), int32_t(t.height)};
  ApplyViewport();
  ApplyScissor();
}

bool cGlDevice::ReadPixels(RdHandle target, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                           std::vector<uint8_t>& bgra) {
  if (m_gl == nullptr) return false;
  const sTexture* t = nullptr;
  if (target == 0) {
    // The latest buffer is the one last drawn, which after an offscreen present is not the one the
    // next frame uses.
    t = m_latestBuffer == kWindowBuffer ? &m_window : &m_backBuffers[m_latestBuffer];
  } else {
    auto it = m_textures.find(target);
    if (it == m_textures.end() || !it->second.renderTarget) return false;
    t = &it->second;
  }
  // Subtracting instead of adding keeps large coordinates from wrapping. After x passes, width - x
  // cannot fall below zero.
  if (x > t->width || y > t->height || width > t->width - x || height > t->height - y) return false;
  // With two back buffers the software rasterizer can still be drawing into
  // the one read here while the read maps it (seen under load as a frame
  // two presents old); reads are rare (shots, tests), so they wait for
  // every draw queued before them.
  m_gl->glFinish();
  if (t == &m_window) {
    ReadWindowRows(x, y, width, height, m_window.height, bgra);
    return true;
  }
  bgra.resize(size_t(width) * height * 4);
  m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
  m_gl->glReadPixels(GLint(x), GLint(y), GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
  // Only the read binding was changed; BindTarget sets both the read and the draw side again.
  BindTarget();
  return true;
}

bool cGlDevice::ReadWindowPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                 std::vector<uint8_t>& bgra) {
  if (m_gl == nullptr) return false;
  int dw = 0, dh = 0;
  m_context.GetSurfaceSize(dw, dh);
  // The limits are those of the real surface, which can differ from the frame's size when the
  // window was resized.
  if (x > uint32_t(dw) || y > uint32_t(dh) || width > uint32_t(dw) - x || height > uint32_t(dh) - y) return false;
  ReadWindowRows(x, y, width, height, uint32_t(dh), bgra);
  return true;
}

// The window's rows go upwards: they are read bottom first and turned over.
void cGlDevice::ReadWindowRows(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t windowHeight,
                               std::vector<uint8_t>& bgra) {
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> upward(row * height);
  m_gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL wants the lowest row of the rectangle: in a window 768 high, y 10 with height 100 starts at
  // row 658. The loop below then puts the last row read first.
  m_gl->glReadPixels(GLint(x), GLint(windowHeight - y - height), GLsizei(width), GLsizei(height), GL_BGRA,
                     GL_UNSIGNED_BYTE, upward.data());
  BindTarget();
  bgra.resize(upward.size());
  for (uint32_t r = 0; r < height; ++r)
    std::copy_n(upward.data() + size_t(height - 1 - r) * row, row, bgra.data() + size_t(r) * row);
}

RdHandle cGlDevice::CreateEventQuery() {
  if (m_gl == nullptr) return 0;
  RdHandle h = m_nextHandle++;
  // A query without a fence counts as finished, so asking before IssueEndQuery gives rdOk.
  m_queries[h] = nullptr;
  return h;
}

void cGlDevice::IssueEndQuery(RdHandle query) {
  auto it = m_queries.find(query);
  if (it == m_queries.end()) return;
  // Issuing again replaces the old fence; it has to be deleted first, as its handle is about to be
  // overwritten.
  if (it->second) m_gl->glDeleteSync(it->second);
  it->second = m_gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

int32_t cGlDevice::GetQueryData(RdHandle query, bool flush) {
  auto it = m_queries.find(query);
  if (it == m_queries.end()) return rdErrInvalidCall;
  if (it->second == nullptr) return rdOk;
  // A timeout of 0 only polls. Without the flush the fence may still be waiting in the command
  // queue, and repeated polling need not see it finish.
  GLenum r = m_gl->glClientWaitSync(it->second, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
  // Any result but a timeout, a failed wait included, counts as done, so a caller polling in a
  // loop does not hang.
  return r == GL_TIMEOUT_EXPIRED ? rdFalse : rdOk;
}

int32_t cGlDevice::WaitQuery(RdHandle query, uint32_t timeoutMs) {
  auto it = m_queries.find(query);
  if (it == m_queries.end()) return rdErrInvalidCall;
  if (it->second == nullptr) return rdOk;
  // GL counts in nanoseconds: 5 ms become 5000000. The product is taken in 64 bits, as 32 would
  // overflow from about 4.3 seconds.
  GLenum r = m_gl->glClientWaitSync(it->second, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(timeoutMs) * 1000000u);
  return r == GL_TIMEOUT_EXPIRED ? rdFalse : rdOk;
}

void cGlDevice::ReleaseQuery(RdHandle query) {
  auto it = m_queries.find(query);
  if (it == m_queries.end()) return;
  if (it->second) m_gl->glDeleteSync(it->second);
  m_queries.erase(it);
}

uint32_t cGlDevice::GetAvailableTextureMem() const {
  // With 64 MB in textures this reports 192 MB. Use beyond the budget gives 0 rather than a
  // wrapped, huge number.
  return uint32_t(kTextureMemory - std::min(kTextureMemory, m_textureBytes));
}

bool cGlDevice::CheckTextureFormat(uint32_t format) const {
  sGlFormat f;
  if (!GlFormatFor(format, f)) return false;
  // Applies the same extension test as CreateTexture, so both agree on the compressed formats.
  return f.blockBytes == 0 || m_hasS3tc;
}

}  // namespace platform
