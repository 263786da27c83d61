// Reads every entry of a generated 64 MB pack (2000 compressible resources)
// through AddRef/Release and compares the time with plain zlib uncompress of
// the same blocks in the same run. A ratio near 1 means the pack layer adds
// little beyond decompression.

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "foundation/cFileStream.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceManager.h"

namespace {

constexpr int kResources = 2000;
// The division drops the remainder: 67108864 / 2000 gives 33554 bytes a resource, so the set is
// 67108000 bytes, just under 64 MB.
constexpr size_t kSize = 64u * 1024 * 1024 / kResources;

// The same seed gives the same text, since the generator is plain 32-bit arithmetic that wraps.
// Separators come from three other bits of the seed, a newline when all three are zero. Whole
// words overshoot kSize, so the final resize cuts the text to the exact length.
std::string MakeText(uint32_t seed) {
  static const char* words[] = {"lantern", "harbour", "key", "drawer", "the", "of", "mirror",
                                "candle", "ledger", "storm", "clock", "and", "old", "map"};
  std::string text;
  while (text.size() < kSize) {
    seed = seed * 214013 + 2531011;
    text += words[(seed >> 16) % 14];
    text += ((seed >> 20) & 7) ? ' ' : '\n';
  }
  text.resize(kSize);
  return text;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Copies four bytes in the host's byte order; memcpy because the offsets need not be aligned. The
// caller keeps at + 4 within the string.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "mv_bench_pack_read";
  fs::remove_all(root);
  fs::create_directories(root / "src");
  for (int i = 0; i < kResources; ++i) {
    std::ofstream out(root / "src" / ("r" + std::to_string(i) + ".bin"), std::ios::binary);
    const std::string text = MakeText(static_cast<uint32_t>(i));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // The relative names "src" and "pack" used below resolve against this folder.
  fs::current_path(root);
  cResourceManager* manager = GetResourceManager();
  manager->AddFile("src");
  {
    // The inner scope destroys the writing stream before the pack is opened for reading.
    cFileStream pack("pack", 0, 6, 2);
    manager->SavePack("src", pack, 0);
  }
  // With the loose files unmounted and deleted, the timed loop can only be served by the pack.
  manager->RemoveFile("src");
  fs::remove_all(root / "src");
  manager->AddFile("pack");

  auto start = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (cResource* r : manager->GetFile("pack")->GetResources()) {
    r->AddRef();
    bytes += r->GetSource().GetSize();
    r->Release();
  }
  const double packTime = Seconds(start);

  // The same blocks, read from the file and uncompressed directly.
  std::ifstream in("pack", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two length-prefixed runs of l and d bytes precede the entry count. With l = 3 and d = 0, d is
  // read at 11, n at 15, and the entries start at 19.
  const uint32_t l = U32(file, 4), d = U32(file, 8 + l), n = U32(file, 12 + l + d);
  std::vector<unsigned char> plain(kSize);
  start = std::chrono::steady_clock::now();
  for (uint32_t i = 0; i < n; ++i) {
    // Entries are 20 bytes apart, and only the offset and size in their first eight are needed
    // here.
    const size_t entry = 16 + l + d + 20 * i;
    const uint32_t offset = U32(file, entry), size = U32(file, entry + 4);
    // A block opens with its unpacked size, and the zlib data fills the other size - 4 bytes.
    // uncompress takes the buffer's capacity in produced and overwrites it with the length
    // written, so the buffer is resized first.
    uLongf produced = U32(file, offset);
    plain.resize(produced);
    uncompress(plain.data(), &produced, reinterpret_cast<const Bytef*>(file.data()) + offset + 4,
               size - 4);
  }
  const double zlibTime = Seconds(start);

  std::printf("pack_read: %d resources, %zu stored bytes of %zu\n", kResources, bytes,
              kSize * kResources);
  std::printf("pack_read: AddRef/Release %.3f s, zlib uncompress %.3f s, ratio %.2f\n", packTime,
              zlibTime, packTime / zlibTime);
  SingletoneBase::DestroyAll();
  // Step out of the folder before deleting it, as it is still the working directory.
  fs::current_path(root.parent_path());
  fs::remove_all(root);
  return 0;
}
