/*
 * Builds the whole PNG in memory, then writes it to disk in one go. WritePng puts a filter byte
 * before each pixel row, deflates the result and passes it to PutChunk, which uses PutU32 for the
 * big-endian integers PNG requires.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <cstdio>

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The CRC covers type and data but not the length, so those two are joined first.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

bool WritePng(const std::string& path, const sImage& image) {
  std::string raw;
  const size_t row = size_t(image.width) * 4;
  for (uint32_t y = 0; y < image.height; ++y) {
    raw += '\0';  // filter: none
    raw.append(reinterpret_cast<const char*>(image.rgba.data() + y * row), row);
  }
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9) != Z_OK)
    return false;
  // compress2 replaced the worst-case bound with the real length; the unused tail must go.
  packed.resize(packedSize);

  std::string header;
  PutU32(header, image.width);
  PutU32(header, image.height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", std::string());

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first so the file is closed even after a short write, and a failed final flush
  // still counts.
  return std::fclose(file) == 0 && ok;
}
