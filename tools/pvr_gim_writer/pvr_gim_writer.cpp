// Writes sample PVR and GIM pictures into a folder, for demo data and for
// looking at the readers' output by hand.
//
//   pvr_gim_writer <folder>
//
// gradient_8888.pvr  64 x 64 RGBA 8888 gradient
// quadrants_pvrtc4.pvr  8 x 8 PVRTC 4 bpp, four uniform blocks
// palette_index8.gim  64 x 64 INDEX8 with a 256-entry RGBA 8888 palette

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pvr_gim_writer/PvrGimWriter.h"

namespace {

// The stream is tested after the write, so a failed open and a failed write are reported alike.
bool Save(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return bool(out);
}

// Red grows with x and green with y, while blue and alpha stay fixed. Dividing by side - 1 makes
// the last pixel reach 255, so side must be at least 2; with 64, x = 32 gives 129.
std::string Gradient8888(uint32_t side) {
  std::string pixels;
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x)
      pixels += {char(x * 255 / (side - 1)), char(y * 255 / (side - 1)), char(128), char(255)};
  return pixels;
}

std::string Quadrants() {
  using namespace pvrgim;
  std::vector<sPvrtcBlock> blocks(4);
  const uint16_t colors[4] = {PvrtcOpaqueB(31, 0, 0), PvrtcOpaqueB(0, 31, 0), PvrtcOpaqueB(0, 0, 31),
                              PvrtcOpaqueB(31, 31, 31)};
  // Modulation 3 selects colour B alone, so colour A can stay 0. The blocks are listed by rows as
  // red, green, blue, white, but PvrtcData stores them as red, blue, green, white.
  for (int i = 0; i < 4; ++i) blocks[i] = {UniformModulation4(3), 0, colors[i], false};
  sPvrHeader h;
  h.width = h.height = 8;
  h.flags = 0x19;
  h.bitCount = 4;
  // Blocks cover 4 x 4 pixels, so an 8 x 8 picture needs 2 x 2 of them.
  return WritePvr(h, PvrtcData(2, 2, blocks));
}

std::string PaletteGim() {
  using namespace pvrgim;
  sGimBlock image;
  image.format = 5;
  image.width = image.height = 64;
  image.bpp = 8;
  // The largest index is (63 + 63) * 2 = 252, so it fits a byte without wrapping. Rows are 64
  // bytes, already a multiple of the 16-byte pitch, and need no padding.
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) image.pixels.push_back(char((x + y) * 2));
  sGimBlock palette;
  palette.format = 3;
  palette.width = 256;
  palette.height = 1;
  palette.bpp = 32;
  for (int i = 0; i < 256; ++i) palette.pixels += {char(i), char(255 - i), char(64), char(255)};
  return WriteGim(image, &palette);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pvr_gim_writer <folder>\n");
    return 2;
  }
  std::filesystem::path dir(argv[1]);
  std::error_code error;
  // The error is not examined here; if the folder is missing, the saves fail and report it.
  std::filesystem::create_directories(dir, error);
  pvrgim::sPvrHeader h;
  h.width = h.height = 64;
  h.flags = 0x12;
  h.alphaMask = 0xff000000u;
  bool ok = Save(dir / "gradient_8888.pvr", pvrgim::WritePvr(h, Gradient8888(64)));
  // Save stands left of && so that each file is attempted even after an earlier one failed.
  ok = Save(dir / "quadrants_pvrtc4.pvr", Quadrants()) && ok;
  ok = Save(dir / "palette_index8.gim", PaletteGim()) && ok;
  return ok ? 0 : 1;
}
