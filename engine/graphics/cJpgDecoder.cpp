#include "graphics/cJpgDecoder.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXTexture.h"

// libjpeg's default error exit ends the process; this one jumps back to the
// pass that called the library. Outside the anonymous namespace because the
// decoder's implementation struct holds one.
struct sJpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

namespace {

[[noreturn]] void JumpOnError(j_common_ptr info) { longjmp(reinterpret_cast<sJpegError*>(info->err)->jump, 1); }

// Warnings about damaged data are not ours to print; nothing is logged here.
void IgnoreMessage(j_common_ptr) {}

// Opaque colour and CMYK come out of the library as whole texture pixels.
bool WholePixels(cJpgDecoder::eOutput output) {
  return output == cJpgDecoder::kCmyk || output == cJpgDecoder::kBgrOpaque;
}

int ChannelsOf(cJpgDecoder::eOutput output) {
  return WholePixels(output) ? 4 : output == cJpgDecoder::kAlpha ? 1 : 3;
}

J_COLOR_SPACE ColorSpaceOf(cJpgDecoder::eOutput output) {
  switch (output) {
    case cJpgDecoder::kCmyk: return JCS_CMYK;
    case cJpgDecoder::kAlpha: return JCS_GRAYSCALE;
    // The library writes B, G, R and an alpha of 255 itself.
    case cJpgDecoder::kBgrOpaque: return JCS_EXT_BGRA;
    default: return JCS_EXT_BGR;
  }
}

}  // namespace

struct cJpgDecoder::sImpl {
  sJpegError error;
  jpeg_decompress_struct info;
  bool created = false;
  // One decoded row, for the passes that do not write straight into the texture.
  std::vector<uint8_t> row;

  sImpl() {
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &JumpOnError;
    error.manager.output_message = &IgnoreMessage;
  }
  ~sImpl() { jpeg_destroy_decompress(&info); }

  // Called under the caller's setjmp: the library may jump out of here.
  void Start(const uint8_t* data, size_t size) {
    if (!created) {
      jpeg_create_decompress(&info);
      created = true;
    } else {
      jpeg_abort_decompress(&info);
    }
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
  }
  void Abort() {
    if (created) jpeg_abort_decompress(&info);
  }
};

cJpgDecoder::cJpgDecoder(const uint8_t* data, size_t size)
    : m_data(data), m_size(size), m_impl(std::make_unique<sImpl>()) {}

cJpgDecoder::~cJpgDecoder() = default;

bool cJpgDecoder::ReadBlockHeader(const uint8_t* data, size_t size, int& width, int& height, int& channels) {
  sImpl& d = *m_impl;
  if (data == nullptr || size == 0) return false;
  if (setjmp(d.error.jump) != 0) {
    d.Abort();
    return false;
  }
  d.Start(data, size);
  width = static_cast<int>(d.info.image_width);
  height = static_cast<int>(d.info.image_height);
  channels = d.info.num_components;
  return true;
}

namespace {

// A decoded row of three channels or of grey into texture pixels.
void CopyRow(cJpgDecoder::eOutput output, const uint8_t* from, uint8_t* to, uint32_t count) {
  if (output == cJpgDecoder::kAlpha) {
    for (uint32_t x = 0; x < count; ++x) to[size_t(x) * 4 + 3] = from[x];
    return;
  }
  for (uint32_t x = 0; x < count; ++x) std::memcpy(to + size_t(x) * 4, from + size_t(x) * 3, 3);
}

}  // namespace

bool cJpgDecoder::DecodeRows(eOutput output, uint8_t* bits, uint32_t pitch, uint32_t width, uint32_t height) {
  sImpl& d = *m_impl;
  jpeg_decompress_struct& info = d.info;
  if (setjmp(d.error.jump) != 0) {
    d.Abort();
    return false;
  }
  info.out_color_space = ColorSpaceOf(output);
  jpeg_start_decompress(&info);
  if (info.output_components != ChannelsOf(output)) {
    d.Abort();
    return false;
  }
  uint32_t columns = std::min<uint32_t>(info.output_width, width);
  uint32_t rows = std::min<uint32_t>(info.output_height, height);
  bool whole = WholePixels(output);
  bool straight = whole && columns == info.output_width;
  d.row.resize(size_t(info.output_width) * info.output_components);
  while (info.output_scanline < rows) {
    uint8_t* target = bits + size_t(info.output_scanline) * pitch;
    JSAMPROW line = straight ? target : d.row.data();
    if (jpeg_read_scanlines(&info, &line, 1) != 1) {
      d.Abort();
      return false;
    }
    if (whole && !straight)
      std::memcpy(target, line, size_t(columns) * 4);
    else if (!straight)
      CopyRow(output, line, target, columns);
  }
  // Rows below the texture are not needed; finishing would insist on them.
  if (info.output_scanline < info.output_height)
    d.Abort();
  else
    jpeg_finish_decompress(&info);
  return true;
}

int cJpgDecoder::ReadHeader(int& width, int& height) {
  m_width = m_height = m_channels = 0;
  int w = 0, h = 0, n = 0;
  if (!ReadBlockHeader(m_data, m_size, w, h, n)) return -1;
  m_width = width = w;
  m_height = height = h;
  m_channels = n;
  return 1;
}

int cJpgDecoder::Decode(uint8_t* bits, uint32_t pitch) {
  // A greyscale "jpg" texture stays undecoded.
  return m_channels == 3 || m_channels == 4 ? DecodeAnyChannels(bits, pitch) : -1;
}

int cJpgDecoder::DecodeAnyChannels(uint8_t* bits, uint32_t pitch) {
  int w = 0, h = 0, n = 0;
  if (bits == nullptr || m_width <= 0 || pitch < uint32_t(m_width) * 4) return -1;
  if (m_channels != 1 && m_channels != 3 && m_channels != 4) return -1;
  if (!ReadBlockHeader(m_data, m_size, w, h, n) || w != m_width || h != m_height || n != m_channels) return -1;
  return DecodeRows(n == 4 ? kCmyk : kBgrOpaque, bits, pitch, uint32_t(w), uint32_t(h)) ? 1 : -1;
}

bool cJpgDecoder::StreamBytes(cStream& stream, std::vector<uint8_t>& copy, const uint8_t*& data, size_t& size) {
  size = stream.GetBytesLeft();
  if (size == 0) return false;
  if (auto* memory = dynamic_cast<cMemoryStream*>(&stream)) {
    data = memory->GetData() + memory->Tell();
    return true;
  }
  copy.resize(size);
  if (stream.Read(copy.data(), uint32_t(size)) != size) return false;
  data = copy.data();
  return true;
}

cDirectXTexture* cJpgDecoder::DecodeToTexture(cJpgDecoder& decoder, bool managed, bool& decoded) {
  decoded = false;
  int width = 0, height = 0;
  if (decoder.ReadHeader(width, height) != 1) return nullptr;
  auto texture = std::make_unique<cDirectXTexture>();
  int32_t pool = managed ? cDirectXTexture::kPoolManaged : cDirectXTexture::kPoolSystemMem;
  if (!texture->CreateEmpty(uint32_t(width), uint32_t(height), cTextureFormat::kA8R8G8B8, pool, false)) return nullptr;
  cDirectXTexture::sLockedRect locked;
  if (!texture->Lock(locked)) return nullptr;
  // A new texture is transparent black already; a failed decode clears
  // again what it wrote, so that it shows nothing.
  size_t bytes = size_t(locked.pitch) * texture->GetDesc().height;
  decoded = decoder.Decode(locked.bits, locked.pitch) == 1;
  if (!decoded) std::memset(locked.bits, 0, bytes);
  texture->Unlock();
  texture->DropPixelsAfterUpload();
  return texture.release();
}

cDirectXTexture* cJpgDecoder::CreateTexture(cStream& stream, bool managed, bool& decoded) {
  decoded = false;
  std::vector<uint8_t> copy;
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!StreamBytes(stream, copy, data, size)) return nullptr;
  cJpgDecoder decoder(data, size);
  return DecodeToTexture(decoder, managed, decoded);
}
