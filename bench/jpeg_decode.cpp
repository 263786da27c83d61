// Decoding a 2048 x 2048 JPEG through cJpgDecoder, as "jpg" textures load,
// against libjpeg-turbo alone writing the same B, G, R, A rows itself, on the
// same bytes in the same run; the general image path (SDL2_image) is a
// second line. After an untimed warm-up the paths take turns; each figure is
// the median of its turns. Prints the speed of ours relative to the library
// last (1 = as fast).
//
//   bench_jpeg_decode [file.jpg]   (default: a fractal picture made with ImageMagick)

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

#include "BenchJpeg.h"
#include "platform/ImageLoader.h"

namespace {

// The library on its own: B, G, R, A rows straight into `pixels`.
bool DecodeLibrary(const std::vector<uint8_t>& bytes, int width, std::vector<uint8_t>& pixels) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + size_t(info.output_scanline) * size_t(width) * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : benchjpeg::MakePlasmaJpeg("mv_bench_jpeg", 2048, 7);
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
  if (!benchjpeg::ReadJpeg(path, bytes, width, height)) return 1;
  std::vector<uint8_t> texture(size_t(width) * height * 4), plain(texture.size());
  auto ours = [&] { return benchjpeg::DecodeJpeg(bytes, width, texture); };
  auto library = [&] { return DecodeLibrary(bytes, width, plain); };
  auto general = [&] {
    platform::sBgraImage image;
    return platform::DecodeImageBgra(bytes.data(), bytes.size(), platform::eImageType::kJpg, image);
  };
  if (!ours() || !library() || !general()) return 1;  // warm-up, untimed
  if (texture != plain) {
    std::fprintf(stderr, "cJpgDecoder and libjpeg-turbo disagree\n");
    return 1;
  }
  const int turns = 9;
  std::vector<double> oursTimes, libraryTimes, generalTimes;
  for (int i = 0; i < turns; ++i) {
    oursTimes.push_back(benchjpeg::Best(1, ours));
    libraryTimes.push_back(benchjpeg::Best(1, library));
    generalTimes.push_back(benchjpeg::Best(1, general));
  }
  double o = Median(oursTimes), l = Median(libraryTimes), g = Median(generalTimes);
  std::printf("%d x %d, %zu bytes, median of %d alternating turns\n", width, height, bytes.size(), turns);
  std::printf("libjpeg-turbo   %8.2f ms\n", l * 1000);
  std::printf("SDL2_image      %8.2f ms\n", g * 1000);
  std::printf("cJpgDecoder     %8.2f ms\n", o * 1000);
  if (o <= 0 || l <= 0) return 1;
  std::printf("speed ours/libjpeg-turbo %.2f\n", l / o);
  return 0;
}
