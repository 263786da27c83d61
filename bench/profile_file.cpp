// Saves a profile with a 1 MiB payload (frame, checksum, safe replace) and
// loads it back, 50 times, against the same bytes written with write, fsync
// and rename and read back with zlib's adler32 in the same run. The figure
// is the profile path's speed over the baseline's (1.0: as fast), from the
// median round of each side: on a shared machine another program's disk
// flush lands in a few rounds of either side and would swamp the totals.

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cStream.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfile.h"
#include "frontend/cProfileManager.h"

namespace {

constexpr int kRounds = 50;
constexpr uint32_t kPayloadSize = 1024 * 1024;

class cBenchProfile : public cProfile {
 public:
  explicit cBenchProfile(const std::vector<uint8_t>& data) : m_data(data) {}
  void SaveData(cStream& stream) override { stream.Write(m_data.data(), static_cast<uint32_t>(m_data.size())); }
  bool LoadData(cStream& stream, int) override {
    m_data.resize(stream.GetBytesLeft());
    return stream.Read(m_data.data(), static_cast<uint32_t>(m_data.size())) == m_data.size();
  }

 private:
  std::vector<uint8_t> m_data;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Plain POSIX: write a temporary, fsync, rename; read back and checksum.
bool BaselineRound(const std::string& path, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& back) {
  const std::string temp = path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
    return false;
  close(fd);
  if (rename(temp.c_str(), path.c_str()) != 0) return false;
  fd = open(path.c_str(), O_RDONLY);
  back.resize(bytes.size());
  const bool readOk = fd >= 0 && read(fd, back.data(), back.size()) == static_cast<ssize_t>(back.size());
  close(fd);
  return readOk && adler32(adler32(0, nullptr, 0), back.data(), static_cast<uInt>(back.size())) != 0;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "mv_bench_profile_file";
  fs::remove_all(root);
  fs::create_directories(root);
  GetApplicationConfig()->SetString("engine_directory", root.string());

  std::vector<uint8_t> data(kPayloadSize);
  for (uint32_t i = 0; i < kPayloadSize; ++i) data[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  cBenchProfile saved(data), loaded({});
  saved.SetName(u"Bench");
  loaded.SetName(u"Bench");

  // One round first so both sides start from a written file.
  if (!saved.Save()) return 1;
  const std::string path = GetProfilePath(u"Bench", false);
  std::vector<uint8_t> file(fs::file_size(path));
  {
    int fd = open(path.c_str(), O_RDONLY);
    const bool ok = fd >= 0 && read(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
    close(fd);
    if (!ok) return 1;
  }
  // The two sides take turns, so a busy machine slows both alike.
  std::vector<double> profileTimes, baselineTimes;
  std::vector<uint8_t> back;
  for (int i = 0; i < kRounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    if (!saved.Save() || !loaded.Load() || !loaded.IsValid()) return 1;
    profileTimes.push_back(Seconds(start));
    start = std::chrono::steady_clock::now();
    if (!BaselineRound((root / "baseline").string(), file, back)) return 1;
    baselineTimes.push_back(Seconds(start));
  }

  const double profileTotal = std::accumulate(profileTimes.begin(), profileTimes.end(), 0.0);
  const double baselineTotal = std::accumulate(baselineTimes.begin(), baselineTimes.end(), 0.0);
  const double profileMedian = MedianOf(profileTimes), baselineMedian = MedianOf(baselineTimes);
  std::printf("profile_file: %d rounds of %zu bytes\n", kRounds, file.size());
  std::printf("profile_file: profile save+load %.3f s, write+fsync+rename+adler32 %.3f s (totals, figure %.2f)\n",
              profileTotal, baselineTotal, baselineTotal / profileTotal);
  std::printf("profile_file: median round %.3f ms against %.3f ms\n", profileMedian * 1e3, baselineMedian * 1e3);
  std::printf("profile_file: figure %.2f (at least 0.9 wanted)\n", baselineMedian / profileMedian);
  SingletoneBase::DestroyAll();
  fs::remove_all(root);
  return 0;
}
