#pragma once
// What the decoding benchmarks share: best-of timing, a plasma JPEG made
// with ImageMagick (kept in the temporary folder between runs), and the
// bytes of a JPEG with its size.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/cJpgDecoder.h"

namespace benchjpeg {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Best of `runs`, in seconds; negative when a run fails.
template <class F>
double Best(int runs, F decode) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    Clock::time_point start = Clock::now();
    if (!decode()) return -1;
    best = std::min(best, Since(start));
  }
  return best;
}

// A side x side plasma picture; empty when ImageMagick failed.
inline std::string MakePlasmaJpeg(const std::string& folder, int side, int seed) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::create_directories(dir);
  std::string jpg = (dir / ("plasma" + std::to_string(side) + ".jpg")).string();
  if (!std::filesystem::exists(jpg)) {
    std::string size = std::to_string(side) + "x" + std::to_string(side);
    std::string command =
        "convert -seed " + std::to_string(seed) + " -size " + size + " plasma:fractal -quality 90 '" + jpg + "'";
    if (std::system(command.c_str()) != 0) return std::string();
  }
  return jpg;
}

// The file's bytes and the JPEG's size; false (with a line) when there is no
// readable JPEG at `path`.
inline bool ReadJpeg(const std::string& path, std::vector<uint8_t>& bytes, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::fprintf(stderr, "no picture at '%s'\n", path.c_str());
    return false;
  }
  cJpgDecoder probe(bytes.data(), bytes.size());
  return probe.ReadHeader(width, height) == 1;
}

// One whole decode into `pixels` (width x 4 bytes per row).
inline bool DecodeJpeg(const std::vector<uint8_t>& bytes, int width, std::vector<uint8_t>& pixels) {
  cJpgDecoder decoder(bytes.data(), bytes.size());
  int w, h;
  return decoder.ReadHeader(w, h) == 1 && decoder.Decode(pixels.data(), uint32_t(width) * 4) == 1;
}

}  // namespace benchjpeg
