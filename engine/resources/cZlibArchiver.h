#pragma once
// The "Zlib" method: a 32-bit uncompressed size, then one zlib stream.

#include "resources/cArchiver.h"

class cZlibArchiver : public cArchiverMethod {
 public:
  const char* GetName() const override { return "Zlib"; }
  bool Compress(cStream& input, cMemoryStream& output) override;
  bool Uncompress(cStream& input, cMemoryStream& output) override;

  // Deflate never expands data beyond this ratio; a larger stored size can
  // only come from a damaged or forged pack.
  static bool SizeIsPlausible(unsigned long stored, unsigned long compressed) {
    return stored <= 1032ul * compressed + 64ul;
  }
};
