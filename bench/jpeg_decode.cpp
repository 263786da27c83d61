// Decoding a 2048 x 2048 JPEG through cJpgDecoder, as "jpg" textures load,
// against the general image path (SDL2_image) on the same bytes in the same
// run. Prints the best time of each and their ratio.
//
//   bench_jpeg_decode [file.jpg]   (default: a fractal picture made with ImageMagick)

#include <cstdio>
#include <string>
#include <vector>

#include "BenchJpeg.h"
#include "platform/ImageLoader.h"

using benchjpeg::Best;

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : benchjpeg::MakePlasmaJpeg("mv_bench_jpeg", 2048, 7);
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
  if (!benchjpeg::ReadJpeg(path, bytes, width, height)) return 1;
  std::vector<uint8_t> texture(size_t(width) * height * 4);
  const int runs = 10;
  double ours = Best(runs, [&] { return benchjpeg::DecodeJpeg(bytes, width, texture); });
  double general = Best(runs, [&] {
    platform::sBgraImage image;
    return platform::DecodeImageBgra(bytes.data(), bytes.size(), platform::eImageType::kJpg, image);
  });
  std::printf("%d x %d, %zu bytes, best of %d\n", width, height, bytes.size(), runs);
  std::printf("cJpgDecoder     %8.2f ms\n", ours * 1000);
  std::printf("SDL2_image      %8.2f ms\n", general * 1000);
  if (ours > 0 && general > 0) std::printf("ratio ours/SDL2_image %.2f\n", ours / general);
  return ours > 0 && general > 0 ? 0 : 1;
}
