#pragma once
// The render device the graphics layer draws through, in plain C++ types.
// Its calls, state numbers, formats and result codes keep the values of the
// Direct3D 9 device the engine was written against, so stored states, format
// codes and cached values carry over unchanged. Two back ends: OpenGL 3.3
// core (GlDevice.h) and a recorder without any context for unit tests
// (RecordingDevice.h). Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Results.
constexpr int32_t rdOk = 0;
constexpr int32_t rdFalse = 1;  // query: data not ready yet
constexpr int32_t rdErrDeviceLost = static_cast<int32_t>(0x88760868);
constexpr int32_t rdErrDeviceNotReset = static_cast<int32_t>(0x88760869);
constexpr int32_t rdErrNotAvailable = static_cast<int32_t>(0x8876086a);
constexpr int32_t rdErrInvalidCall = static_cast<int32_t>(0x8876086c);
constexpr int32_t rdErrOutOfVideoMemory = static_cast<int32_t>(0x8876017c);

enum eRdRenderState : uint32_t {
  rsZEnable = 7,
  rsZWriteEnable = 14,
  rsAlphaTestEnable = 15,
  rsSrcBlend = 19,
  rsDestBlend = 20,
  rsCullMode = 22,
  rsZFunc = 23,
  rsAlphaRef = 24,
  rsAlphaFunc = 25,
  rsAlphaBlendEnable = 27,
  rsTextureFactor = 60,
  rsLighting = 137,
  rsAmbient = 139,
  rsDiffuseMaterialSource = 145,
  rsVertexBlend = 151,
  rsIndexedVertexBlendEnable = 167,
  rsBlendOp = 171,
  rsScissorTestEnable = 174,
  rsSeparateAlphaBlendEnable = 206,
  rsSrcBlendAlpha = 207,
  rsDestBlendAlpha = 208,
  rsBlendOpAlpha = 209,
};

enum eRdSamplerState : uint32_t {
  ssAddressU = 1,
  ssAddressV = 2,
  ssMagFilter = 5,
  ssMinFilter = 6,
  ssMipFilter = 7,
  ssMaxAnisotropy = 10,
};

enum eRdStageState : uint32_t {
  tssColorOp = 1,
  tssColorArg1 = 2,
  tssColorArg2 = 3,
  tssAlphaOp = 4,
  tssAlphaArg1 = 5,
  tssAlphaArg2 = 6,
  tssTexCoordIndex = 11,
  tssTextureTransformFlags = 24,
};

enum eRdTextureOp : uint32_t {
  topDisable = 1,
  topSelectArg1 = 2,
  topSelectArg2 = 3,
  topModulate = 4,
  topModulate2x = 5,
  topModulate4x = 6,
  topAdd = 7,
  topAddSigned = 8,
  topSubtract = 10,
};

enum eRdTextureArg : uint32_t {
  taDiffuse = 0,
  taCurrent = 1,
  taTexture = 2,
  taTFactor = 3,
  taSpecular = 4,
  taSelectMask = 0x0f,
  taComplement = 0x10,
  taAlphaReplicate = 0x20,
};

enum eRdBlend : uint32_t {
  blZero = 1, blOne, blSrcColor, blInvSrcColor, blSrcAlpha, blInvSrcAlpha,
  blDestAlpha, blInvDestAlpha, blDestColor, blInvDestColor, blSrcAlphaSat,
};
enum eRdBlendOp : uint32_t { boAdd = 1, boSubtract, boRevSubtract, boMin, boMax };
enum eRdCmp : uint32_t { cmpNever = 1, cmpLess, cmpEqual, cmpLessEqual, cmpGreater, cmpNotEqual, cmpGreaterEqual, cmpAlways };
enum eRdCull : uint32_t { cullNone = 1, cullCW = 2, cullCCW = 3 };
enum eRdAddress : uint32_t { addrWrap = 1, addrMirror, addrClamp, addrBorder };
enum eRdFilter : uint32_t { filterNone = 0, filterPoint, filterLinear, filterAnisotropic };
enum eRdMaterialSource : uint32_t { msMaterial = 0, msColor1 = 1, msColor2 = 2 };

enum eRdTransform : uint32_t { tsView = 2, tsProjection = 3, tsTexture0 = 16, tsWorld = 256 };
constexpr uint32_t kTtffDisable = 0;
constexpr uint32_t kTtffCount2 = 2;

enum eRdPrimitive : uint32_t { ptPointList = 1, ptLineList, ptLineStrip, ptTriangleList, ptTriangleStrip, ptTriangleFan };

constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearZBuffer = 2;
constexpr uint32_t kClearStencil = 4;

constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
enum eRdFormat : uint32_t {
  fmtUnknown = 0,
  fmtR8G8B8 = 20,
  fmtA8R8G8B8 = 21,
  fmtX8R8G8B8 = 22,
  fmtR5G6B5 = 23,
  fmtX1R5G5B5 = 24,
  fmtA1R5G5B5 = 25,
  fmtA4R4G4B4 = 26,
  fmtV8U8 = 60,
  fmtD24S8 = 75,
  fmtYUY2 = FourCC('Y', 'U', 'Y', '2'),
  fmtDXT1 = FourCC('D', 'X', 'T', '1'),
  fmtDXT3 = FourCC('D', 'X', 'T', '3'),
  fmtDXT5 = FourCC('D', 'X', 'T', '5'),
};

// Flexible vertex format bits.
constexpr uint32_t fvfXYZ = 0x002;
constexpr uint32_t fvfXYZRHW = 0x004;
constexpr uint32_t fvfPositionMask = 0x400e;
constexpr uint32_t fvfNormal = 0x010;
constexpr uint32_t fvfPSize = 0x020;
constexpr uint32_t fvfDiffuse = 0x040;
constexpr uint32_t fvfSpecular = 0x080;
constexpr uint32_t fvfTexCountShift = 8;
constexpr uint32_t fvfTex1 = 0x100;
constexpr uint32_t fvfTex2 = 0x200;

// Byte offsets of the parts of one vertex of an FVF code; -1 = absent.
struct sFvfLayout {
  int position = -1;
  int positionFloats = 0;  // 3 for XYZ, 4 for XYZRHW, 3 + blend weights otherwise
  bool transformed = false;
  int normal = -1;
  int diffuse = -1;
  int specular = -1;
  int texCount = 0;
  int texOffset[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int texFloats[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int stride = 0;
};
sFvfLayout DecodeFvf(uint32_t fvf);

struct sRdViewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

struct sRdRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const sRdRect&) const = default;
};

struct sRdColor {
  float r = 0, g = 0, b = 0, a = 0;
};

// Where a present puts the frame (the back buffer) in the surface the window
// really has: scaled to fit whole and centred, with black bars on the other
// axis; the whole surface when the sizes match.
struct sRdPresentArea {
  uint32_t frameWidth = 0, frameHeight = 0;
  int32_t surfaceWidth = 0, surfaceHeight = 0;
  sRdRect dest;  // surface pixels, top row 0
  bool operator==(const sRdPresentArea&) const = default;
};
sRdPresentArea FitFrame(uint32_t frameWidth, uint32_t frameHeight, int32_t surfaceWidth, int32_t surfaceHeight);

struct sRdMaterial {
  sRdColor diffuse, ambient, specular, emissive;
  float power = 0;
};

enum eRdLightType : uint32_t { ltPoint = 1, ltSpot = 2, ltDirectional = 3 };

// One fixed-function light as the device takes it.
struct sRdLight {
  uint32_t type = ltPoint;
  sRdColor diffuse{1, 1, 1, 1}, specular{1, 1, 1, 1}, ambient{1, 1, 1, 1};
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 0, 0};
  float range = 1000.0f, falloff = 0.0f;
  float attenuation0 = 1.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
  float theta = 0.0f, phi = 0.0f;
};
constexpr uint32_t kRdMaxLights = 4;

struct sRdPresentParams {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  uint32_t backBufferFormat = fmtUnknown;  // 0 = the desktop's, windowed only
  uint32_t backBufferCount = 0;
  bool windowed = true;
  bool autoDepthStencil = true;
  uint32_t depthStencilFormat = fmtD24S8;
  uint32_t presentationInterval = 0;  // 1 = on vertical sync, 0 = immediate
  void* deviceWindow = nullptr;       // native window; null = the device's own
};

struct sRdCaps {
  bool anisotropicMin = false;
  bool anisotropicMag = false;
  uint32_t maxAnisotropy = 1;
  uint32_t maxVertexBlendMatrices = 0;
  uint32_t maxVertexBlendMatrixIndex = 0;
  uint32_t vertexShaderVersion = 0;
  uint32_t pixelShaderVersion = 0;
  // The largest texture width or height the device takes.
  uint32_t maxTextureSize = 8192;
};

// Handles are nonzero; 0 means none (for render targets: the back buffer).
using RdHandle = uint32_t;

class cRenderDevice {
 public:
  virtual ~cRenderDevice() = default;

  virtual int32_t TestCooperativeLevel() = 0;
  virtual int32_t Reset(const sRdPresentParams& params) = 0;
  virtual int32_t Present() = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;

  virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual void SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) = 0;
  virtual void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
  virtual void SetTransform(uint32_t kind, const float m[16]) = 0;
  virtual void GetTransform(uint32_t kind, float m[16]) const = 0;
  virtual void SetMaterial(const sRdMaterial& material) = 0;
  virtual void SetViewport(const sRdViewport& viewport) = 0;
  virtual sRdViewport GetViewport() const = 0;
  virtual void SetScissorRect(const sRdRect& rect) = 0;
  // No vertex and pixel shader: back to the fixed-function emulation.
  virtual void SetNoShaders() = 0;
  // Lights 0..3; back ends without lighting ignore them.
  virtual void SetLight(uint32_t index, const sRdLight& light) { (void)index; (void)light; }
  virtual void LightEnable(uint32_t index, bool on) { (void)index; (void)on; }

  virtual RdHandle CreateVertexBuffer(uint32_t bytes, bool dynamic) = 0;
  virtual bool UpdateVertexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) = 0;
  virtual void ReleaseVertexBuffer(RdHandle buffer) = 0;
  // 16-bit indices.
  virtual RdHandle CreateIndexBuffer(uint32_t bytes, bool dynamic) = 0;
  virtual bool UpdateIndexBuffer(RdHandle buffer, uint32_t offset, const void* data, uint32_t bytes) = 0;
  virtual void ReleaseIndexBuffer(RdHandle buffer) = 0;
  virtual void SetFVF(uint32_t fvf) = 0;
  virtual void SetStreamSource(RdHandle buffer, uint32_t stride) = 0;
  virtual void SetIndices(RdHandle buffer) = 0;
  virtual int32_t DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                       uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) = 0;

  // One mip level. Render targets are A8R8G8B8 or X8R8G8B8.
  virtual RdHandle CreateTexture(uint32_t width, uint32_t height, uint32_t format, bool renderTarget) = 0;
  // Replaces level 0; pitch is the byte step between rows (of blocks for DXT).
  virtual bool UpdateTexture(RdHandle texture, const void* bits, uint32_t pitch) = 0;
  virtual void ReleaseTexture(RdHandle texture) = 0;
  virtual void SetTexture(uint32_t stage, RdHandle texture) = 0;
  virtual void SetRenderTarget(RdHandle texture) = 0;
  // Reads a rectangle of a target (0 = back buffer) as B, G, R, A bytes, top row first.
  virtual bool ReadPixels(RdHandle target, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                          std::vector<uint8_t>& bgra) = 0;
  // Whether ReadTexture can give back the pixels of a 32-bit texture.
  virtual bool CanReadTextures() const { return false; }
  // The level-0 pixels of a 32-bit (A8R8G8B8, X8R8G8B8) texture, exactly as
  // uploaded, rows `pitch` apart. Only on the thread that draws; false
  // elsewhere and for other formats.
  virtual bool ReadTexture(RdHandle texture, void* bits, uint32_t pitch) {
    (void)texture; (void)bits; (void)pitch;
    return false;
  }

  virtual RdHandle CreateEventQuery() = 0;
  virtual void IssueEndQuery(RdHandle query) = 0;
  // rdOk when the GPU has passed the query, rdFalse while not.
  virtual int32_t GetQueryData(RdHandle query, bool flush) = 0;
  // As GetQueryData with the flush flag, but blocks until the GPU has passed
  // the query or the time-out has run out (rdFalse then).
  virtual int32_t WaitQuery(RdHandle query, uint32_t timeoutMs) = 0;
  virtual void ReleaseQuery(RdHandle query) = 0;

  virtual sRdCaps GetCaps() const = 0;
  virtual uint32_t GetAvailableTextureMem() const = 0;
  virtual bool CheckTextureFormat(uint32_t format) const = 0;
  // Back-buffer size in force.
  virtual uint32_t BackBufferWidth() const = 0;
  virtual uint32_t BackBufferHeight() const = 0;
  // Programs generated for the fixed-function states so far (0 without any).
  virtual int CompiledProgramCount() const { return 0; }
  // While on, clears and draws into the back buffer and Present are skipped:
  // for frames nobody sees. Render targets are drawn as ever.
  virtual void SetBackBufferDiscard(bool on) { (void)on; }
  // Where the last present put the frame in the window (before the first:
  // where the next one will).
  virtual sRdPresentArea GetPresentArea() const {
    return FitFrame(BackBufferWidth(), BackBufferHeight(), int32_t(BackBufferWidth()), int32_t(BackBufferHeight()));
  }
};

// Desktop facts for the video modes; false when video cannot start.
struct sDisplayInfo {
  int32_t screenWidth = 0, screenHeight = 0;
  sRdRect workArea;
};
bool GetDisplayInfo(sDisplayInfo& info);

// Writes B, G, R, A pixels, top row first, as a PNG file (screenshots, tests).
bool WritePngBgra(const char* path, uint32_t width, uint32_t height, const std::vector<uint8_t>& bgra);

// Creates the OpenGL device; null with *error set on failure.
std::unique_ptr<cRenderDevice> CreateGlRenderDevice(const sRdPresentParams& params, int32_t* error);

}  // namespace platform
