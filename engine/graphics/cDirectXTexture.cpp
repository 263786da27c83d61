/*
 * Builds textures from blank surfaces, raw pixels or encoded images, and uploads their CPU pixels
 * when a device handle is asked for. Creation makes a store, which Assign can share between
 * textures, then sets the rectangle, description and format that the other methods rely on. Unlock
 * marks the store dirty and Handle sends it. 32-bit pixels may be freed after the upload and read
 * back for a Lock or a lost device. Render targets have no CPU pixels; CreateEmpty puts them in
 * the device-resource list so that they are made again after a reset.
 */
#include "graphics/cDirectXTexture.h"

#include <algorithm>
#include <cstring>

#include "foundation/Log.h"
#include "foundation/cStream.h"
#include "graphics/DdsReader.h"
#include "graphics/DxtEncoder.h"
#include "graphics/GeneralImage.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cJimgDecoder.h"
#include "graphics/cJpgDecoder.h"
#include "platform/ImageLoader.h"

using namespace platform;

namespace {

constexpr int32_t kInvalidData = int32_t(0x88760b59);  // no reader took the data

// Accepts sides from 1 to kMaxSide as they are. Another policy may enlarge w and h through the
// references, and NewStore then treats the difference as padding.
bool DefaultSizePolicy(uint32_t& w, uint32_t& h, uint32_t) {
  return w > 0 && h > 0 && w <= cDirectXTexture::kMaxSide && h <= cDirectXTexture::kMaxSide;
}

cDirectXTexture::SizePolicy s_sizePolicy = &DefaultSizePolicy;
cDirectXTexture::ImageFallback s_fallback = nullptr;

struct sFormatPair {
  int code;
  uint32_t d3d;
  // Zero where BitsPerPixel has no size to report; GetMemorySize then counts 4 bytes a pixel, and
  // CopyAlpha refuses the format.
  int bits;
};
const sFormatPair kFormats[] = {
    {1, fmtR8G8B8, 24}, {2, fmtA8R8G8B8, 32}, {3, fmtX8R8G8B8, 0}, {4, fmtR5G6B5, 16},
    {5, fmtA1R5G5B5, 16}, {6, fmtA4R4G4B4, 16}, {11, fmtV8U8, 0}, {12, fmtYUY2, 0},
    {13, fmtDXT5, 0}, {14, fmtDXT3, 0}, {15, fmtDXT1, 0},
};

// Bytes per row (of blocks for DXT) and rows of a surface.
void SurfaceLayout(uint32_t format, uint32_t w, uint32_t h, uint32_t& pitch, uint32_t& rows) {
  switch (format) {
    // A block covers 4 x 4 pixels in 8 bytes and partial blocks count whole: 10 x 6 pixels take 3
    // blocks a row, so the pitch is 24 with 2 rows.
    case fmtDXT1: pitch = (w + 3) / 4 * 8; rows = (h + 3) / 4; return;
    case fmtDXT3:
    case fmtDXT5: pitch = (w + 3) / 4 * 16; rows = (h + 3) / 4; return;
    case fmtA8R8G8B8:
    case fmtX8R8G8B8: pitch = w * 4; break;
    case fmtR8G8B8: pitch = w * 3; break;
    // Formats not named above, fmtUnknown included, count as two bytes a pixel.
    default: pitch = w * 2; break;
  }
  rows = h;
}

// Rounds up: 300 gives 512, 256 stays 256 and 0 gives 1. The second loop test stops the shift
// before the top bit would fall out and leave 0, which would loop forever.
uint32_t TexturePowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v && p < 0x80000000u) p <<= 1;
  return p;
}

// The size screen-sized textures take: the game viewport's, or the back
// buffer's while no video mode has set a viewport.
platform::sRdViewport ScreenTextureViewport() {
  platform::sRdViewport v = cGraphics::CurrentGameViewport();
  if ((v.width == 0 || v.height == 0) && cGraphics::Device()) {
    v.width = cGraphics::Device()->BackBufferWidth();
    v.height = cGraphics::Device()->BackBufferHeight();
  }
  return v;
}

}  // namespace

// CPU pixels of a surface: a block of its own, left uninitialised (stores
// that are filled at once need no zeroing pass first), or a decoder's buffer
// taken over whole.
class cPixelBlock {
 public:
  void Allocate(size_t size) {
    Free();
    m_own.reset(new uint8_t[size]);
    m_data = m_own.get();
    m_size = size;
  }
  // Takes the vector by move. m_data points into m_adopted, so that vector must not be resized
  // while the block holds it.
  void Adopt(std::vector<uint8_t>&& pixels) {
    Free();
    m_adopted = std::move(pixels);
    m_data = m_adopted.data();
    m_size = m_adopted.size();
  }
  void Free() {
    m_own.reset();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_adopted);
    m_data = nullptr;
    m_size = 0;
  }
  uint8_t* data() const { return m_data; }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  uint8_t* begin() const { return m_data; }
  uint8_t* end() const { return m_data + m_size; }

 private:
  std::unique_ptr<uint8_t[]> m_own;
  std::vector<uint8_t> m_adopted;
  uint8_t* m_data = nullptr;
  size_t m_size = 0;
};

// The pixels and the device texture; shared between textures by Assign.
struct cDirectXTexture::sStore {
  uint32_t width = 0, height = 0, format = 0;
  bool renderTarget = false;
  cPixelBlock bits;
  // Bytes per row of the CPU pixels; stays 0 for a render target, which has none.
  uint32_t pitch = 0;
  RdHandle handle = 0;
  // The CPU pixels still have to be sent; Handle uploads them and clears this.
  bool dirty = false;
  // The CPU pixels are dropped once on the device, and read back from it
  // when something needs them again (only 32-bit surfaces, which come back
  // exactly as uploaded).
  bool dropAfterUpload = false;

  ~sStore() { Release(); }
  void Release() {
    if (handle != 0 && cGraphics::Device()) cGraphics::Device()->ReleaseTexture(handle);
    handle = 0;
  }
  // Reads dropped pixels back from the device texture; false when there
  // is nothing to read or it cannot be read here.
  bool ReadBack() {
    cRenderDevice* d = cGraphics::Device();
    // Pixels already in memory count as success, even without a device.
    if (!bits.empty()) return true;
    if (handle == 0 || renderTarget || d == nullptr || !d->CanReadTextures()) return false;
    uint32_t rowPitch, rows;
    SurfaceLayout(format, width, height, rowPitch, rows);
    bits.Allocate(size_t(pitch) * rows);
    if (d->ReadTexture(handle, bits.data(), pitch)) return true;
    // The block is uninitialised until the read succeeds, so it is freed here rather than taken
    // for pixels later.
    bits.Free();
    return false;
  }
};

int cTextureFormat::FromD3DFormat(uint32_t format) {
  for (const auto& f : kFormats)
    if (f.d3d == format) return f.code;
  return kNone;
}

uint32_t cTextureFormat::ToD3DFormat(int code) {
  for (const auto& f : kFormats)
    if (f.code == code) return f.d3d;
  return fmtUnknown;
}

int cTextureFormat::BitsPerPixel(int code) {
  for (const auto& f : kFormats)
    if (f.code == code) return f.bits;
  return 0;
}

void cDirectXTexture::SetSizePolicy(SizePolicy policy) { s_sizePolicy = policy ? policy : &DefaultSizePolicy; }
void cDirectXTexture::SetImageFallback(ImageFallback fallback) { s_fallback = fallback; }

cDirectXTexture::cDirectXTexture() { InitUVScale(); }

cDirectXTexture::~cDirectXTexture() {
  // The list would otherwise keep a pointer to a destroyed texture.
  if (m_renderTarget) cDeviceResourceList::Remove(this);
}

void cDirectXTexture::InitUVScale() {
  m_uvScale[0] = m_uvScale[1] = m_uvScale[2] = 1.0f;
  m_screenSized = false;
}

// Gives up this texture's share of the store; the device texture is released when the last texture
// sharing it lets go. The list removal comes first because it depends on m_renderTarget, which is
// reset below.
void cDirectXTexture::Clear() {
  if (m_renderTarget) cDeviceResourceList::Remove(this);
  m_store.reset();
  m_rect = sRdRect{};
  m_format = 0;
  m_renderTarget = false;
  m_desc = sSurfaceDesc{};
  InitUVScale();
}

// A new surface as the device would give it; false when it refuses.
bool cDirectXTexture::NewStore(uint32_t width, uint32_t height, uint32_t format, bool renderTarget, int32_t pool,
                               bool clear, bool allocate) {
  // The policy changes copies, so the size asked for stays known and any difference shows as
  // padding.
  uint32_t w = width, h = height;
  if (!s_sizePolicy(w, h, format)) return false;
  // Padding is never written: a padded surface is always allocated and cleared.
  bool padded = w != width || h != height;
  clear = clear || padded;
  allocate = allocate || padded;
  auto store = std::make_shared<sStore>();
  store->width = w;
  store->height = h;
  store->format = format;
  store->renderTarget = renderTarget;
  if (renderTarget) {
    // A render target needs the device at once, since it has no CPU pixels from which Handle could
    // fill a texture later.
    cRenderDevice* d = cGraphics::Device();
    store->handle = d ? d->CreateTexture(w, h, format, true) : 0;
    if (store->handle == 0) return false;
  } else {
    uint32_t rows;
    SurfaceLayout(format, w, h, store->pitch, rows);
    if (allocate) store->bits.Allocate(size_t(store->pitch) * rows);
    if (allocate && clear) std::fill(store->bits.begin(), store->bits.end(), 0);
    store->dirty = true;
  }
  // The old store is replaced only after every step has succeeded, so a refused request leaves
  // m_store as it was and the caller can try another size.
  m_store = std::move(store);
  m_pool = pool;
  return true;
}

void cDirectXTexture::ReadDescription() {
  m_desc = sSurfaceDesc{};
  if (!m_store) return;
  m_desc.format = m_store->format;
  m_desc.usage = m_store->renderTarget ? 1 : 0;
  m_desc.pool = m_pool;
  m_desc.width = m_store->width;
  m_desc.height = m_store->height;
}

// The share of the surface that the image covers: 300 x 200 on a 512 x 256 surface gives about
// 0.586 and 0.781. It reads m_rect and m_desc, so both must be set before the call.
void cDirectXTexture::UpdateUVScale() {
  m_uvScale[0] = m_desc.width ? float(m_rect.right) / float(m_desc.width) : 1.0f;
  m_uvScale[1] = m_desc.height ? float(m_rect.bottom) / float(m_desc.height) : 1.0f;
  m_uvScale[2] = 1.0f;
}

bool cDirectXTexture::CreateEmpty(uint32_t width, uint32_t height, int format, int32_t pool, bool renderTarget) {
  Clear();
  // Two zero sides ask for a screen-sized texture, whose size OnResetDevice takes afresh from the
  // viewport. A single zero side goes on to the size policy, and the default one refuses it.
  if (width == 0 && height == 0) {
    sRdViewport v = ScreenTextureViewport();
    width = v.width;
    height = v.height;
    m_screenSized = true;
  }
  if (!NewStore(width, height, cTextureFormat::ToD3DFormat(format), renderTarget, pool, true)) {
    DK_ERROR("Create texture failed ( %x ) w: %i, h: %i\n", unsigned(rdErrInvalidCall), int(width), int(height));
    m_screenSized = false;
    return false;
  }
  m_rect = sRdRect{0, 0, int32_t(width), int32_t(height)};
  ReadDescription();
  m_format = format;
  m_renderTarget = renderTarget;
  if (renderTarget) cDeviceResourceList::Add(this);
  return true;
}

// The object is returned even when the surface cannot be made; it then has no store, and Handle
// gives 0.
cDirectXTexture* cDirectXTexture::New() {
  auto* t = new cDirectXTexture();
  t->CreateEmpty(0, 0, cTextureFormat::kA8R8G8B8, kPoolDefault, true);
  return t;
}

cDirectXTexture* cDirectXTexture::NewSolid() {
  auto* t = new cDirectXTexture();
  // Four bytes of 0xff are the single pixel, opaque white.
  if (t->CreateEmpty(1, 1, cTextureFormat::kA8R8G8B8, kPoolManaged, false)) std::memset(t->m_store->bits.data(), 0xff, 4);
  return t;
}

bool cDirectXTexture::CreateFromPixels(uint32_t width, uint32_t height, int format, const void* data, uint32_t size,
                                       uint32_t pitch) {
  Clear();
  uint32_t d3d = cTextureFormat::ToD3DFormat(format);
  // Memory the rows below do not fill is cleared.
  uint32_t surfacePitch, rows;
  SurfaceLayout(d3d, width, height, surfacePitch, rows);
  bool dxt = cTextureFormat::IsDxt(format);
  // Without a pitch the rows are taken as evenly packed: 4096 bytes for 16 rows give 256 a row.
  uint64_t sourcePitch = dxt ? surfacePitch : pitch ? pitch : (height ? size / height : 0);
  // A 4 x 4 surface of 32-bit pixels has a pitch of 16, so the data must hold 16 * 3 + 16 = 64
  // bytes to skip the clear. The last row needs just its own pixels, not a full source pitch.
  bool clear = data == nullptr || (dxt && height % 4 != 0) || sourcePitch < surfacePitch ||
               sourcePitch * (rows - 1) + surfacePitch > size;
  cRenderDevice* device = cGraphics::Device();
  // On the drawing thread, whole 32-bit pixels go to the device without a
  // CPU copy.
  bool direct = !clear && !dxt && (d3d == fmtA8R8G8B8 || d3d == fmtX8R8G8B8) && device != nullptr &&
                device->CanReadTextures();
  // When the exact size is refused, the second try rounds both sides up to powers of two, so 300 x
  // 200 goes to the top-left corner of a cleared 512 x 256 surface.
  if (!NewStore(width, height, d3d, false, kPoolManaged, clear, !direct) &&
      !NewStore(TexturePowerOfTwo(width), TexturePowerOfTwo(height), d3d, false, kPoolManaged, true)) {
    DK_ERROR("Create texture failed ( %x ) w: %i, h: %i\n", unsigned(rdErrInvalidCall), int(width), int(height));
    return false;
  }
  // A padded surface was allocated and cleared: the rows go there.
  if (direct && !m_store->bits.empty()) direct = false;
  // The rectangle keeps the image size while the description holds the surface size; UpdateUVScale
  // works from the two.
  m_rect = sRdRect{0, 0, int32_t(width), int32_t(height)};
  ReadDescription();
  m_format = cTextureFormat::FromD3DFormat(d3d);
  UpdateUVScale();
  const auto* src = static_cast<const uint8_t*>(data);
  sStore& s = *m_store;
  if (src == nullptr || height == 0) return true;
  if (direct && UploadWhole(src, sourcePitch)) return true;
  if (cTextureFormat::IsDxt(format)) {
    // Scales the pitch down to the image's part of a padded surface: 64 pixels on a 128 wide DXT1
    // surface, whose pitch is 256, give 128 bytes a block row.
    uint32_t rowBytes = uint32_t(uint64_t(s.pitch) * width / s.width);
    // Stops before a block row that the data does not hold in full.
    for (uint32_t r = 0; r < height / 4 && uint64_t(r + 1) * rowBytes <= size; ++r)
      std::memcpy(s.bits.data() + size_t(r) * s.pitch, src + size_t(r) * rowBytes, rowBytes);
  } else {
    if (pitch == 0) pitch = size / height;
    // The smaller of the two pitches keeps the copy inside both the source row and the surface
    // row.
    uint32_t rowBytes = std::min(s.pitch, pitch);
    for (uint32_t r = 0; r < height && uint64_t(r) * pitch + rowBytes <= size; ++r)
      std::memcpy(s.bits.data() + size_t(r) * s.pitch, src + size_t(r) * pitch, rowBytes);
  }
  s.dirty = true;
  return true;
}

// Sends whole pixels to a new store's device texture without a CPU copy;
// false, with the CPU pixels allocated instead, when the device does not
// take them.
bool cDirectXTexture::UploadWhole(const uint8_t* pixels, uint64_t pitch) {
  sStore& s = *m_store;
  cRenderDevice* d = cGraphics::Device();
  // The device call takes a 32-bit pitch, so a larger one goes through CPU memory.
  if (d != nullptr && pitch <= UINT32_MAX) {
    s.handle = d->CreateTexture(s.width, s.height, s.format, false);
    if (s.handle != 0 && d->UpdateTexture(s.handle, pixels, uint32_t(pitch))) {
      s.dirty = false;
      // Pixels read back for a lost device are then freed again after their next upload.
      s.dropAfterUpload = true;
      return true;
    }
    // A texture that was made but not filled is released, so Handle makes a new one and fills it
    // from the CPU pixels.
    s.Release();
  }
  uint32_t rows;
  SurfaceLayout(s.format, s.width, s.height, s.pitch, rows);
  s.bits.Allocate(size_t(s.pitch) * rows);
  return false;
}

// Decoded B, G, R, A pixels into a new managed surface of the format asked;
// a buffer with the surface's own layout becomes its pixels.
bool cDirectXTexture::CopyBgra(std::vector<uint8_t>&& bgra, uint32_t width, uint32_t height, int format,
                               int32_t pool) {
  bool dxt3 = format == cTextureFormat::kDXT3;
  // Format codes other than DXT3 and X8R8G8B8 end up as A8R8G8B8.
  uint32_t d3d = dxt3 ? fmtDXT3 : format == cTextureFormat::kX8R8G8B8 ? fmtX8R8G8B8 : fmtA8R8G8B8;
  // Asks for no clearing and no memory, because the pixels are adopted or written in full below. A
  // padded surface still arrives allocated and cleared.
  if (!NewStore(width, height, d3d, false, pool, false, false)) return false;
  sStore& s = *m_store;
  if (dxt3) {
    // Encode the whole surface, the image in its top-left corner.
    std::vector<uint8_t> surface;
    if (s.width == width && s.height == height) {
      surface = std::move(bgra);
    } else {
      // The zeros make the padding transparent black before it is encoded.
      surface.assign(size_t(s.width) * s.height * 4, 0);
      for (uint32_t y = 0; y < height; ++y)
        std::memcpy(surface.data() + size_t(y) * s.width * 4, bgra.data() + size_t(y) * width * 4,
                    size_t(width) * 4);
    }
    s.bits.Adopt(EncodeDxt3(surface.data(), s.width, s.height, s.width * 4));
  } else if (s.bits.empty() && s.pitch == width * 4 && bgra.size() == size_t(s.pitch) * height) {
    s.bits.Adopt(std::move(bgra));
    s.dropAfterUpload = true;
  } else {
    if (s.bits.empty()) s.bits.Allocate(size_t(s.pitch) * s.height);
    for (uint32_t y = 0; y < height; ++y)
      std::memcpy(s.bits.data() + size_t(y) * s.pitch, bgra.data() + size_t(y) * width * 4, size_t(width) * 4);
    s.dropAfterUpload = true;
  }
  s.dirty = true;
  return true;
}

bool cDirectXTexture::CreateFromImage(cStream& stream, int format, bool managed) {
  uint32_t left = stream.GetBytesLeft();
  std::vector<uint8_t> data(left);
  // A short read leaves no data at all, so part of an image is not decoded as if it were whole.
  if (left > 0 && stream.Read(data.data(), left) != left) data.clear();
  return CreateFromImageData(data.data(), data.size(), format, managed);
}

// Tries DDS first, then the general decoder, then the fallback hook. The fallback is reached only
// when the decoder neither decoded nor refused the data; a refusal ends the search.
bool cDirectXTexture::CreateFromImageData(const uint8_t* data, size_t size, int format, bool managed) {
  Clear();
  int32_t pool = managed ? kPoolManaged : kPoolSystemMem;
  sDdsImage dds;
  platform::sBgraImage image;
  bool created = false;
  if (data != nullptr && ReadDds(data, size, dds)) {
    // Loaded in the file's own format; the surface format names the code.
    created = NewStore(dds.width, dds.height, dds.format, false, pool, true);
    if (created) {
      sStore& s = *m_store;
      uint32_t rowBytes = std::min(s.pitch, dds.pitch), rows;
      uint32_t unusedPitch;
      // The row count comes from the image size, since a padded surface has more rows than the
      // file supplies.
      SurfaceLayout(dds.format, dds.width, dds.height, unusedPitch, rows);
      for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(s.bits.data() + size_t(r) * s.pitch, dds.bits + size_t(r) * dds.pitch, rowBytes);
      m_rect = sRdRect{0, 0, int32_t(dds.width), int32_t(dds.height)};
      // Formats other than the two 32-bit ones ignore this and keep their CPU pixels.
      DropPixelsAfterUpload();
    }
  } else if (eImageDecode general = DecodeGeneralImage(data, size, image); general == eImageDecode::kDecoded) {
    // Format 0 stands for the process-wide image format.
    if (format == 0) format = cDirectXGraphics::GetImageFormat();
    created = CopyBgra(std::move(image.pixels), image.width, image.height, format, pool);
    if (created) m_rect = sRdRect{0, 0, int32_t(image.width), int32_t(image.height)};
  } else if (general == eImageDecode::kRefused) {
    return false;
  } else if (s_fallback != nullptr && data != nullptr && s_fallback(data, size, *this)) {
    // The steps at the end are skipped on this path, so the fallback has to set the rectangle,
    // description and scale itself. Its success counts only if it left a store.
    return m_store != nullptr;
  } else {
    DK_ERROR("Loading image failed: %x\n", unsigned(kInvalidData));
    return false;
  }
  if (!created) {
    DK_ERROR("Create texture failed\n");
    Clear();
    return false;
  }
  ReadDescription();
  m_format = cTextureFormat::FromD3DFormat(m_desc.format);
  UpdateUVScale();
  return true;
}

// Null when the header cannot be read; a failed decode gives a transparent
// black texture.
cDirectXTexture* cDirectXTexture::CreateFromJpg(cStream& stream, bool managed) {
  bool decoded = false;
  return cJpgDecoder::CreateTexture(stream, managed, decoded);
}

cDirectXTexture* cDirectXTexture::CreateFromJimg(cStream& stream, bool managed) {
  bool decoded = false;
  return cJimgDecoder::CreateTexture(stream, managed, decoded);
}

// Reads a little-endian colour length of 4 bytes, the colour image, 4 bytes that are skipped, and
// an alpha image that runs to the end of the stream.
cDirectXTexture* cDirectXTexture::CreateFromFile(cStream& stream) {
  uint32_t start = stream.GetPosition();
  uint32_t total = stream.GetBytesLeft();
  uint8_t length[4];
  // The two 4-byte fields need 8 bytes, and total - 8 in the next check would wrap around for
  // anything shorter.
  if (total < 8 || stream.Read(length, 4) != 4) return nullptr;
  uint32_t colorLength = uint32_t(length[0]) | uint32_t(length[1]) << 8 | uint32_t(length[2]) << 16 |
                         uint32_t(length[3]) << 24;
  if (colorLength > total - 8) return nullptr;
  std::vector<uint8_t> data(total - 4);
  if (stream.Read(data.data(), uint32_t(data.size())) != data.size()) return nullptr;
  // Moves the stream back to just after the length field; data already holds everything from there
  // on.
  stream.Seek(int32_t(start + 4), 0);
  const uint8_t* colorData = data.data();
  // With a colour length of 100, the alpha image starts at byte 104 of data.
  const uint8_t* alphaData = data.data() + colorLength + 4;
  size_t alphaSize = data.size() - colorLength - 4;
  platform::sBgraImage alpha;
  bool hasAlpha = DecodeGeneralImage(alphaData, alphaSize, alpha) == eImageDecode::kDecoded;

  auto texture = std::make_unique<cDirectXTexture>();
  if (cDirectXGraphics::GetImageFormat() == cTextureFormat::kDXT3) {
    // Merged pixels straight to DXT3 blocks, sides rounded up to powers of two.
    platform::sBgraImage color;
    // This path needs both images. The 32-bit path below goes on without an alpha image and keeps
    // the colour image's own alpha.
    if (!hasAlpha || DecodeGeneralImage(colorData, colorLength, color) != eImageDecode::kDecoded) return nullptr;
    uint32_t rows = std::min(color.height, alpha.height), cols = std::min(color.width, alpha.width);
    for (uint32_t y = 0; y < rows; ++y)
      for (uint32_t x = 0; x < cols; ++x) {
        const uint8_t* a = alpha.pixels.data() + (size_t(y) * alpha.width + x) * 4;
        // Alpha is the mean of the three colour bytes: 30, 60 and 90 give 60.
        color.pixels[(size_t(y) * color.width + x) * 4 + 3] = uint8_t((a[0] + a[1] + a[2]) / 3);
      }
    uint32_t pw = TexturePowerOfTwo(color.width), ph = TexturePowerOfTwo(color.height);
    std::vector<uint8_t> padded(size_t(pw) * ph * 4, 0);
    for (uint32_t y = 0; y < color.height; ++y)
      std::memcpy(padded.data() + size_t(y) * pw * 4, color.pixels.data() + size_t(y) * color.width * 4,
                  size_t(color.width) * 4);
    if (!texture->CopyBgra(std::move(padded), pw, ph, cTextureFormat::kDXT3, kPoolManaged)) return nullptr;
    // CopyBgra was given the padded sides, so the real image size is set here for the UV scale to
    // leave the padding out.
    texture->m_rect = sRdRect{0, 0, int32_t(color.width), int32_t(color.height)};
    texture->ReadDescription();
    texture->m_format = cTextureFormat::FromD3DFormat(texture->m_desc.format);
    texture->UpdateUVScale();
    return texture.release();
  }
  if (!texture->CreateFromImageData(colorData, colorLength, cTextureFormat::kA8R8G8B8, true)) return nullptr;
  if (hasAlpha) {
    cDirectXTexture alphaTexture;
    if (!alphaTexture.CreateFromPixels(alpha.width, alpha.height, cTextureFormat::kA8R8G8B8, alpha.pixels.data(),
                                       uint32_t(alpha.pixels.size()), alpha.width * 4) ||
        !CopyAlpha(*texture, alphaTexture))
      return nullptr;
  }
  // Ownership passes to the caller; on the earlier null returns the unique_ptr deletes the
  // texture.
  return texture.release();
}

// The store is shared, not copied, so pixels written through one texture show in the other. The
// rectangle, format and scale are separate copies.
void cDirectXTexture::Assign(const cDirectXTexture& other) {
  if (&other == this) return;
  m_store = other.m_store;
  m_rect = other.m_rect;
  m_format = other.m_format;
  std::copy(other.m_uvScale, other.m_uvScale + 3, m_uvScale);
  m_renderTarget = other.m_renderTarget;
  m_screenSized = other.m_screenSized;
  m_pool = other.m_pool;
  m_desc = other.m_desc;
}

// Changes the part in use, not the surface: 100 x 50 on a 200 x 200 surface gives a UV scale of
// 0.5 and 0.25.
void cDirectXTexture::SetSize(uint32_t width, uint32_t height) {
  m_rect = sRdRect{0, 0, int32_t(width), int32_t(height)};
  ReadDescription();
  m_format = cTextureFormat::FromD3DFormat(m_desc.format);
  UpdateUVScale();
}

bool cDirectXTexture::Lock(sLockedRect& out) {
  // Whoever locks once may lock again: the pixels stay in CPU memory.
  if (m_store && m_store->bits.empty() && m_store->ReadBack()) m_store->dropAfterUpload = false;
  // Reached with no pixels by an empty texture, by a render target, and where the device cannot
  // read its textures back.
  if (!m_store || m_store->bits.empty()) {
    DK_ERROR("texture lock failed");
    return false;
  }
  // Finish with this pointer before Handle is called, since Handle may free the pixels after
  // uploading them.
  out.bits = m_store->bits.data();
  out.pitch = m_store->pitch;
  out.format = m_format;
  return true;
}

void cDirectXTexture::Unlock() {
  // Counts as a write even when the caller only read, so the next Handle uploads again.
  if (m_store) m_store->dirty = true;
}

void cDirectXTexture::DropPixelsAfterUpload() {
  if (m_store && !m_store->renderTarget &&
      (m_store->format == fmtA8R8G8B8 || m_store->format == fmtX8R8G8B8))
    m_store->dropAfterUpload = true;
}

// Alpha of every colour pixel = the mean of the alpha image's B, G and R.
// The colour texture must hold 32-bit pixels: its alpha is byte 3 of each.
bool cDirectXTexture::CopyAlpha(cDirectXTexture& color, cDirectXTexture& alpha) {
  int colorBits = cTextureFormat::BitsPerPixel(color.m_format);
  int alphaBits = cTextureFormat::BitsPerPixel(alpha.m_format);
  // The averaging reads three bytes of each alpha pixel, so fewer than 24 bits will not do.
  if (colorBits != 32 || alphaBits < 24) return false;
  sLockedRect t, a;
  if (!color.Lock(t) || !alpha.Lock(a)) return false;
  uint32_t rows = std::min(color.m_store->height, alpha.m_store->height);
  uint32_t alphaStep = uint32_t(alphaBits / 8);
  // The pitches give the pixels per row, padding included: a colour pitch of 256 holds 64 pixels
  // and a 24-bit alpha pitch of 300 holds 100, so 64 are merged.
  uint32_t cols = std::min(t.pitch / 4, a.pitch / alphaStep);
  for (uint32_t y = 0; y < rows; ++y)
    for (uint32_t x = 0; x < cols; ++x) {
      const uint8_t* s = a.bits + size_t(y) * a.pitch + size_t(x) * alphaStep;
      t.bits[size_t(y) * t.pitch + size_t(x) * 4 + 3] = uint8_t((s[0] + s[1] + s[2]) / 3);
    }
  color.Unlock();
  alpha.Unlock();
  return true;
}

namespace {
bool Is32Bit(int code) { return code == cTextureFormat::kA8R8G8B8 || code == cTextureFormat::kX8R8G8B8; }

// Right and bottom are exclusive, so they may equal the surface's sides; empty and reversed
// rectangles fail. CopyRect relies on this to keep its divisors above zero.
bool ValidRect(const sRdRect& r, const cDirectXTexture::sSurfaceDesc& d) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && uint32_t(r.right) <= d.width &&
         uint32_t(r.bottom) <= d.height;
}
}  // namespace

bool cDirectXTexture::CopyRect(cDirectXTexture& dst, const sRdRect* dstRect, cDirectXTexture& src,
                               const sRdRect* srcRect) {
  // A null rectangle means the part of that texture in use, without its padding.
  sRdRect d = dstRect ? *dstRect : dst.m_rect, s = srcRect ? *srcRect : src.m_rect;
  if (!Is32Bit(dst.m_format) || !Is32Bit(src.m_format) || !ValidRect(d, dst.m_desc) || !ValidRect(s, src.m_desc))
    return false;
  sLockedRect to, from;
  if (!dst.Lock(to) || !src.Lock(from)) return false;
  uint32_t dw = uint32_t(d.right - d.left), dh = uint32_t(d.bottom - d.top);
  uint32_t sw = uint32_t(s.right - s.left), sh = uint32_t(s.bottom - s.top);
  for (uint32_t y = 0; y < dh; ++y) {
    // Picks the nearest source row without blending: 8 rows shrunk to 4 take rows 0, 2, 4 and 6,
    // and enlarging repeats rows. Columns work the same way.
    uint32_t sy = uint32_t(s.top) + y * sh / dh;
    for (uint32_t x = 0; x < dw; ++x) {
      uint32_t sx = uint32_t(s.left) + x * sw / dw;
      std::memcpy(to.bits + size_t(d.top + int32_t(y)) * to.pitch + size_t(d.left + int32_t(x)) * 4,
                  from.bits + size_t(sy) * from.pitch + size_t(sx) * 4, 4);
    }
  }
  dst.Unlock();
  src.Unlock();
  return true;
}

bool cDirectXTexture::SaveBmp(const std::string& path) {
  sLockedRect r;
  // Lock comes last in the test, so none of the failures leaves a lock to undo.
  if (!Is32Bit(m_format) || m_rect.right <= 0 || m_rect.bottom <= 0 || !Lock(r)) return false;
  bool ok = platform::SaveBmpBgra(path, r.bits, uint32_t(m_rect.right), uint32_t(m_rect.bottom), r.pitch);
  Unlock();
  return ok;
}

uint32_t cDirectXTexture::GetMemorySize() const {
  int bits = cTextureFormat::BitsPerPixel(m_format);
  // A 64 x 64 DXT surface therefore counts as 16384 bytes, though its blocks take less.
  uint32_t bytes = bits < 8 ? 4 : uint32_t(bits / 8);
  return m_desc.width * m_desc.height * bytes;
}

RdHandle cDirectXTexture::Handle() {
  cRenderDevice* d = cGraphics::Device();
  if (!m_store || d == nullptr) return 0;
  sStore& s = *m_store;
  if (s.handle == 0) {
    if (s.renderTarget) return 0;  // lost with the device; comes back on reset
    s.handle = d->CreateTexture(s.width, s.height, s.format, false);
    // A new device texture has none of the pixels yet, so they are sent even if an earlier one had
    // received them.
    s.dirty = true;
  }
  if (s.handle != 0 && s.dirty && !s.bits.empty()) {
    d->UpdateTexture(s.handle, s.bits.data(), s.pitch);
    s.dirty = false;
    // Frees the pixels only where the device can give them back, as Lock and OnLostDevice may need
    // them again.
    if (s.dropAfterUpload && d->CanReadTextures()) s.bits.Free();
  }
  return s.handle;
}

void cDirectXTexture::Bind(int stage) {
  if (cGraphics* g = cGraphics::Current())
    g->SetTexture(stage, this);
  else if (cRenderDevice* d = cGraphics::Device())
    d->SetTexture(uint32_t(stage), Handle());
}

// The device is told as well, so a stage bound behind the cache's back is
// cleared too.
void cDirectXTexture::UnbindTexture(int stage) {
  if (cGraphics* g = cGraphics::Current()) g->SetTexture(stage, nullptr);
  if (cRenderDevice* d = cGraphics::Device()) d->SetTexture(uint32_t(stage), 0);
}

void cDirectXTexture::AdjustTextureMatrix(cMatrix4& m) const {
  // Scales the columns so that coordinates from 0 to 1 span the image and not its padding: with a
  // scale of 0.5, u = 1 becomes 0.5. The offsets in row 3 are scaled to match.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] *= m_uvScale[c];
  m.m[3][0] *= m_uvScale[0];
  m.m[3][1] *= m_uvScale[1];
  if (m_renderTarget)
    if (cGraphicsTransforms* t = GetGraphicsTransforms())
      m = t->GetOrientationState().GetRenderTextureMatrix() * m;
}

void cDirectXTexture::OnLostDevice() {
  // Clears the stages before the release below, so none is left bound to a released texture.
  for (int s = 0; s < cGraphics::kStages; ++s) UnbindTexture(s);
  if (!m_store) return;
  // Dropped pixels come back from the device first, for the upload after
  // the reset.
  if (!m_store->renderTarget) m_store->ReadBack();
  m_store->Release();
}

void cDirectXTexture::OnResetDevice() {
  if (!m_store) return;
  // Runs after the new video mode has set its viewport, or the size falls back to the back
  // buffer's. Textures with a fixed size skip this and keep their own.
  if (m_screenSized) {
    sRdViewport v = ScreenTextureViewport();
    m_store->width = m_desc.width = v.width;
    m_store->height = m_desc.height = v.height;
    m_rect = sRdRect{0, 0, int32_t(v.width), int32_t(v.height)};
  }
  cRenderDevice* d = cGraphics::Device();
  if (m_store->handle == 0 && d != nullptr)
    m_store->handle = d->CreateTexture(m_store->width, m_store->height, m_store->format, m_store->renderTarget);
  // Other textures send their CPU pixels again at the next Handle. A render target has none to
  // send, so its picture has to be drawn again.
  if (!m_store->renderTarget) m_store->dirty = true;
}
