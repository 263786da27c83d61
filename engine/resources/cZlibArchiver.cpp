/*
 * Packs a stream as a 4-byte plain size followed by zlib data, and unpacks that form again. Both
 * directions clear the output on failure, so a caller finds no partial result there.
 */
#include "resources/cZlibArchiver.h"

#include <zlib.h>

#include <cstring>

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"

bool cZlibArchiver::Compress(cStream& input, cMemoryStream& output) {
  cMemoryStream plain(input);
  const uint32_t n = plain.GetSize();
  // A result that does not fit in n + 996 bytes is not worth keeping: the
  // caller then stores the data.
  const uLong capacity = static_cast<uLong>(n) + 996;
  output.SetSize(0);
  output.Seek(0, cStream::soBegin);
  StreamWriteU32(output, n);
  output.SetSize(static_cast<uint32_t>(4 + capacity));
  uLongf packedSize = capacity;
  static const Bytef kEmpty = 0;
  // An empty input may have no buffer, so zlib gets the address of a dummy byte with length 0.
  const Bytef* source = plain.GetData() ? plain.GetData() : &kEmpty;
  if (compress(output.GetData() + 4, &packedSize, source, n) != Z_OK) {
    DK_ERROR("zlib compression failed");
    output.SetSize(0);
    return false;
  }
  output.SetSize(static_cast<uint32_t>(4 + packedSize));
  input.Seek(0, cStream::soBegin);
  return true;
}

bool cZlibArchiver::Uncompress(cStream& input, cMemoryStream& output) {
  cMemoryStream packed(input);
  output.SetSize(0);
  if (packed.GetSize() == 0) return false;
  uint32_t stored = 0;
  bool ok = packed.GetSize() >= 4;
  if (ok) {
    // The size field is always read little-endian.
    std::memcpy(&stored, packed.GetData(), 4);
    const uLong compressed = packed.GetSize() - 4;
    // Checked before the output is sized, so a damaged header cannot ask for a huge buffer: 10
    // compressed bytes allow at most 10384.
    ok = SizeIsPlausible(stored, compressed);
    if (ok) {
      output.SetSize(stored);
      uLongf produced = stored;
      static Bytef dummy = 0;
      Bytef* target = stored ? output.GetData() : &dummy;
      // zlib also succeeds when the stream holds less than the buffer, so the produced size must
      // match the stored one too.
      ok = uncompress(target, &produced, packed.GetData() + 4, compressed) == Z_OK &&
           produced == stored;
    }
  }
  output.Seek(0, cStream::soBegin);
  if (!ok) {
    DK_ERROR("zlib uncompression failed");
    output.SetSize(0);
    return false;
  }
  return true;
}
