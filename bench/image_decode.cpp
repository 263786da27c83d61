// PVRTC 4 bpp and GIM DXT1 decoding of 1024 x 1024 pictures, each against
// libjpeg-turbo decoding a 1024 x 1024 JPEG (made with ImageMagick) in the
// same run. Prints the best time of each and the ratios.
//
//   bench_image_decode [file.jpg]

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchJpeg.h"
#include "graphics/cGimImage.h"
#include "graphics/cPvrImage.h"
#include "pvr_gim_writer/PvrGimWriter.h"

namespace {

using benchjpeg::Best;
constexpr uint32_t kSide = 1024;

// Pseudo-random words from the engine's generator.
uint32_t Next(uint32_t& state) {
  // Unsigned arithmetic wraps at 32 bits. The result has 15 bits, 0 to 32767: state 1 becomes
  // 2745024 and gives 41.
  state = state * 214013 + 2531011;
  return (state >> 16) & 0x7fff;
}

std::string PvrtcData() {
  uint32_t state = 1;
  // One entry for each 4 x 4 pixel block: 256 x 256 = 65536.
  std::vector<pvrgim::sPvrtcBlock> blocks(size_t(kSide / 4) * (kSide / 4));
  for (auto& b : blocks) {
    // Three 15-bit values at bits 17, 2 and 0 overlap slightly and together reach all 32 bits.
    b.modulation = Next(state) << 17 ^ Next(state) << 2 ^ Next(state);
    b.colorA = uint16_t(Next(state) << 1);
    // Next gives only 15 bits, so a further draw supplies bit 15.
    b.colorB = uint16_t(Next(state) | (Next(state) & 1) << 15);
    b.punchThrough = (Next(state) & 7) == 0;
  }
  return pvrgim::PvrtcData(kSide / 4, kSide / 4, blocks);
}

std::string GimDxt1() {
  uint32_t state = 7;
  pvrgim::sGimBlock image;
  image.format = 8;
  image.width = image.height = uint16_t(kSide);
  image.bpp = 4;
  // Two bytes a turn, four turns per 8-byte DXT1 block: 262144 turns make 524288 bytes, which is 4
  // bits for each of the 1024 x 1024 pixels.
  for (size_t i = 0; i < size_t(kSide / 4) * (kSide / 4) * 4; ++i) {
    uint32_t v = Next(state);
    image.pixels += {char(v), char(v >> 8)};
  }
  return pvrgim::WriteGim(image, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : benchjpeg::MakePlasmaJpeg("mv_bench_image", int(kSide), 3);
  std::vector<uint8_t> jpeg;
  int width = 0, height = 0;
  // Also ends the run when ImageMagick failed: the path is then empty and no bytes are read.
  if (!benchjpeg::ReadJpeg(path, jpeg, width, height)) return 1;
  // All three decoders write here, so each side takes the larger of the JPEG's and 1024: a 512 x
  // 2048 JPEG gets room for 1024 x 2048 pixels of 4 bytes.
  std::vector<uint8_t> pixels(size_t(std::max<int>(width, kSide)) * std::max<int>(height, kSide) * 4);
  const int runs = 5;
  double jpegTime = Best(runs, [&] { return benchjpeg::DecodeJpeg(jpeg, width, pixels); });
  std::string pvrtc = PvrtcData();
  double pvrtcTime = Best(runs, [&] {
    cPvrImage::DecompressPvrtc(reinterpret_cast<const uint8_t*>(pvrtc.data()), kSide, kSide, false, pixels.data());
    return true;
  });
  std::string gim = GimDxt1();
  double gimTime = Best(runs, [&] {
    // A new image every run, so opening the data is timed along with decoding, as reading the
    // header is for the JPEG.
    cGimImage image;
    return image.Open(reinterpret_cast<const uint8_t*>(gim.data()), gim.size()) &&
           image.DecodeInto(pixels.data(), kSide * 4, kSide, kSide);
  });
  std::printf("JPEG %d x %d (libjpeg-turbo) %8.2f ms\n", width, height, jpegTime * 1000);
  // Whole pictures are compared, not time per pixel, so a JPEG of another size shifts both ratios.
  // Above 1 means slower than the JPEG.
  std::printf("PVRTC 4 bpp 1024 x 1024     %8.2f ms  ratio %.2f\n", pvrtcTime * 1000, pvrtcTime / jpegTime);
  std::printf("GIM DXT1 1024 x 1024        %8.2f ms  ratio %.2f\n", gimTime * 1000, gimTime / jpegTime);
  // Best gives -1 when a decode fails, which becomes exit code 1 here, after the figures are
  // printed.
  return jpegTime > 0 && pvrtcTime > 0 && gimTime > 0 ? 0 : 1;
}
