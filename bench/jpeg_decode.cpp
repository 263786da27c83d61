// Decoding a 2048 x 2048 JPEG through cJpgDecoder, as "jpg" textures load,
// against the general image path (SDL2_image) on the same bytes in the same
// run. Prints the best time of each and their ratio.
//
//   bench_jpeg_decode [file.jpg]   (default: a fractal picture made with ImageMagick)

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
#include "platform/ImageLoader.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string MakePicture() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv_bench_jpeg";
  std::filesystem::create_directories(dir);
  std::string jpg = (dir / "fractal2048.jpg").string();
  if (!std::filesystem::exists(jpg)) {
    std::string command = "convert -seed 7 -size 2048x2048 plasma:fractal -quality 90 '" + jpg + "'";
    if (std::system(command.c_str()) != 0) return std::string();
  }
  return jpg;
}

// Best of `runs`, in seconds; negative when a decode fails.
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

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : MakePicture();
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    std::fprintf(stderr, "no picture at '%s'\n", path.c_str());
    return 1;
  }
  int width = 0, height = 0;
  {
    cJpgDecoder probe(bytes.data(), bytes.size());
    if (probe.ReadHeader(width, height) != 1) return 1;
  }
  std::vector<uint8_t> texture(size_t(width) * height * 4);
  const int runs = 10;
  double ours = Best(runs, [&] {
    cJpgDecoder decoder(bytes.data(), bytes.size());
    int w, h;
    return decoder.ReadHeader(w, h) == 1 && decoder.Decode(texture.data(), uint32_t(width) * 4) == 1;
  });
  double general = Best(runs, [&] {
    platform::sBgraImage image;
    return platform::DecodeImageBgra(bytes.data(), bytes.size(), image);
  });
  std::printf("%d x %d, %zu bytes, best of %d\n", width, height, bytes.size(), runs);
  std::printf("cJpgDecoder     %8.2f ms\n", ours * 1000);
  std::printf("SDL2_image      %8.2f ms\n", general * 1000);
  if (ours > 0 && general > 0) std::printf("ratio ours/SDL2_image %.2f\n", ours / general);
  return ours > 0 && general > 0 ? 0 : 1;
}
