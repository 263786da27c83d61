#pragma once
// A device texture of one level with what the engine needs to draw it: the
// rectangle that holds the image, the engine format code and the UV scale
// that maps the image into a padded surface.
//
// Textures other than render targets keep their pixels in CPU memory in the
// device layout (B, G, R, A bytes with a pitch; rows of 4x4 blocks for DXT).
// Lock hands out that memory; the device copy is made or refreshed on the
// main thread at the first use after a change, so loader threads only ever
// fill CPU memory. Loaded 32-bit images drop their CPU pixels once on a
// device that can read textures back, and read them back on the drawing
// thread when locked; pixels given on the drawing thread go straight to the
// device. Render targets live on the device only and sit in the
// device-resource list.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "graphics/cDeviceResource.h"
#include "platform/RenderDevice.h"

class cStream;

// Engine texture format codes and their device formats.
struct cTextureFormat {
  enum eCode {
    kNone = 0, kR8G8B8 = 1, kA8R8G8B8 = 2, kX8R8G8B8 = 3, kR5G6B5 = 4, kA1R5G5B5 = 5, kA4R4G4B4 = 6,
    kV8U8 = 11, kYUY2 = 12, kDXT5 = 13, kDXT3 = 14, kDXT1 = 15
  };
  static int FromD3DFormat(uint32_t format);
  static uint32_t ToD3DFormat(int code);
  // Bits per pixel for pixel copies; 0 for the formats that are not copied
  // pixel by pixel.
  static int BitsPerPixel(int code);
  static bool IsDxt(int code) { return code >= kDXT5 && code <= kDXT1; }
};

class cDirectXTexture : public cDeviceResource {
 public:
  enum ePool : int32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMem = 2, kPoolUnset = INT32_MAX };

  struct sLockedRect {
    uint8_t* bits = nullptr;
    uint32_t pitch = 0;
    int32_t format = 0;
  };
  // Description of level 0.
  struct sSurfaceDesc {
    uint32_t format = 0;  // device format
    uint32_t type = 3;    // a texture surface
    uint32_t usage = 0;   // 1 = render target
    int32_t pool = 0;
    uint32_t multiSampleType = 0, multiSampleQuality = 0;
    uint32_t width = 0, height = 0;
  };

  // Largest side of a texture the device takes.
  static constexpr uint32_t kMaxSide = 8192;
  // The sizes the device gives a texture: may pad width and height, or
  // refuse (false). The default accepts every size up to kMaxSide; tests
  // install padding or refusing policies.
  using SizePolicy = bool (*)(uint32_t& width, uint32_t& height, uint32_t format);
  static void SetSizePolicy(SizePolicy policy);
  // Readers for the image kinds the general loader does not know (PVR, GIM).
  // True when the reader took the data and filled the texture.
  using ImageFallback = bool (*)(const uint8_t* data, size_t size, cDirectXTexture& texture);
  static void SetImageFallback(ImageFallback fallback);

  cDirectXTexture();
  ~cDirectXTexture() override;

  bool CreateEmpty(uint32_t width, uint32_t height, int format, int32_t pool, bool renderTarget);
  static cDirectXTexture* New();
  static cDirectXTexture* NewSolid();
  bool CreateFromImage(cStream& stream, int format, bool managed);
  bool CreateFromImageData(const uint8_t* data, size_t size, int format, bool managed);
  bool CreateFromPixels(uint32_t width, uint32_t height, int format, const void* data, uint32_t size, uint32_t pitch);
  static cDirectXTexture* CreateFromJpg(cStream& stream, bool managed);
  static cDirectXTexture* CreateFromJimg(cStream& stream, bool managed);
  static cDirectXTexture* CreateFromFile(cStream& stream);

  void Assign(const cDirectXTexture& other);
  void SetSize(uint32_t width, uint32_t height);
  // The CPU pixels of level 0; false (logged) when there are none.
  bool Lock(sLockedRect& out);
  // The pixels changed: the device copy is refreshed at the next use.
  void Unlock();
  // Nothing keeps a CPU copy of this 32-bit texture: it is dropped once on
  // the device (where the device can give it back for a later Lock, a save
  // or a reset). Image loading marks its textures so.
  void DropPixelsAfterUpload();
  static bool CopyAlpha(cDirectXTexture& color, cDirectXTexture& alpha);
  // Copies a rectangle of one 32-bit texture into a rectangle of another,
  // scaling by nearest texel; null rectangles mean the used rectangle.
  static bool CopyRect(cDirectXTexture& dst, const platform::sRdRect* dstRect, cDirectXTexture& src,
                       const platform::sRdRect* srcRect);
  // Writes the used rectangle of a 32-bit texture as a Windows bitmap.
  bool SaveBmp(const std::string& path);
  uint32_t GetMemorySize() const;
  void Bind(int stage);
  static void UnbindTexture(int stage);
  // Maps the used rectangle of a padded surface.
  void AdjustTextureMatrix(cMatrix4& m) const;
  void InitUVScale();

  void OnLostDevice() override;
  void OnResetDevice() override;

  // The device texture, made or refreshed first. Main thread only.
  platform::RdHandle Handle();
  bool HasDeviceTexture() const { return m_store != nullptr; }
  const platform::sRdRect& GetRect() const { return m_rect; }
  uint32_t GetWidth() const { return uint32_t(m_rect.right); }
  uint32_t GetHeight() const { return uint32_t(m_rect.bottom); }
  int GetFormat() const { return m_format; }
  const float* GetUVScale() const { return m_uvScale; }
  bool IsRenderTarget() const { return m_renderTarget; }
  bool IsScreenSized() const { return m_screenSized; }
  int32_t GetPool() const { return m_pool; }
  const sSurfaceDesc& GetDesc() const { return m_desc; }

 private:
  struct sStore;

  void Clear();
  // Without `allocate` the CPU pixels are left to the caller (a padded
  // surface is allocated and cleared all the same).
  bool NewStore(uint32_t width, uint32_t height, uint32_t format, bool renderTarget, int32_t pool, bool clear,
                bool allocate = true);
  void ReadDescription();
  void UpdateUVScale();
  bool CopyBgra(std::vector<uint8_t>&& bgra, uint32_t width, uint32_t height, int format, int32_t pool);
  bool UploadWhole(const uint8_t* pixels, uint64_t pitch);

  platform::sRdRect m_rect;
  int m_format = 0;
  float m_uvScale[3] = {1, 1, 1};
  bool m_renderTarget = false;
  bool m_screenSized = false;
  std::shared_ptr<sStore> m_store;
  sSurfaceDesc m_desc;
  int32_t m_pool = kPoolUnset;
};
