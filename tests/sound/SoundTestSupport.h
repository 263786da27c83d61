/*
 * Carries sound data through the tests as plain byte strings. Fixtures are read whole, or WAVE
 * files are put together from little-endian fields and chunks, and MemoryStreamOf turns either
 * into a stream for a reader. ParseWave goes the opposite way and gives the tests samples to
 * compare that do not depend on the reader under test. LogCapture keeps one process-wide list of
 * log lines: Start empties it and installs the sink, Count searches it, and Stop takes the sink
 * out again.
 */
#pragma once
// Shared helpers of the sound tests: fixture bytes, a log capture, WAVE
// builders and parsing, and the wave-writer set-up of OpenAL Soft.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "support/OpenAlTestSupport.h"
#include "support/TestFolders.h"
#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"

namespace sndtest {

using testsupport::ConfigureOpenAl;

inline std::string FixturePath(const std::string& name) {
  return std::string(MV_FIXTURES_DIR) + "/sound/" + name;
}

// A missing file gives an empty string and no error.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A new memory stream holding the bytes, positioned at 0.
inline cMemoryStream* MemoryStreamOf(const std::string& bytes) {
  auto* stream = new cMemoryStream;
  stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Writing leaves the position behind the last byte, so a reader would start at the end without
  // this.
  stream->Seek(0, 0);
  return stream;
}

// The sink is a bare function pointer without a context, so the lines live in function-local
// statics. The mutex lets messages arrive from other threads while a test is counting.
struct LogCapture {
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Sink(int level, const char*, int, const char* message) {
    std::lock_guard<std::mutex> lock(Mutex());
    Lines().push_back(std::to_string(level) + ":" + message);
  }
  static void Start() {
    {
      std::lock_guard<std::mutex> lock(Mutex());
      Lines().clear();
    }
    SetLogSink(&Sink);
  }
  static void Stop() { SetLogSink(nullptr); }
  static int Count(const std::string& needle) {
    std::lock_guard<std::mutex> lock(Mutex());
    return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const std::string& l) {
      return l.find(needle) != std::string::npos;
    }));
  }
};

// Low byte first: 0x1234 gives 34 12.
inline std::string Le16(uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; }
inline std::string Le32(uint32_t v) { return Le16(uint16_t(v)) + Le16(uint16_t(v >> 16)); }

struct WaveSpec {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 8000;
  uint32_t avg = 16000;
  uint16_t align = 2, bits = 16;
};

// "RIFF" size "WAVE", "fmt " of fmtSize bytes (the 16 fields, zero-padded),
// then the chunks that follow as given.
inline std::string WaveBytes(const WaveSpec& s, const std::string& after, uint32_t fmtSize = 16) {
  std::string fmt = Le16(s.tag) + Le16(s.channels) + Le32(s.rate) + Le32(s.avg) + Le16(s.align) +
                    Le16(s.bits);
  // A size of 18 appends two zero bytes; one under 16 would cut fields off.
  fmt.resize(fmtSize, '\0');
  std::string body = "WAVE" + std::string("fmt ") + Le32(fmtSize) + fmt + after;
  return "RIFF" + Le32(uint32_t(body.size())) + body;
}

inline std::string DataChunk(const std::string& pcm) { return "data" + Le32(uint32_t(pcm.size())) + pcm; }

// A parsed RIFF WAVE file of 16-bit samples (chunks walked by their sizes).
struct ParsedWave {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved
  int Frames() const { return channels ? int(samples.size()) / channels : 0; }
};

inline bool ParseWave(const std::string& bytes, ParsedWave& out) {
  auto u16 = [&](size_t p) { return uint16_t(uint8_t(bytes[p]) | uint8_t(bytes[p + 1]) << 8); };
  auto u32 = [&](size_t p) { return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16; };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    std::string id = bytes.substr(pos, 4);
    uint32_t size = u32(pos + 4);
    size_t data = pos + 8;
    if (id == "fmt " && data + 16 <= bytes.size()) {
      out.channels = u16(data + 2);
      out.rate = int(u32(data + 4));
      if (u16(data + 14) != 16) return false;
    } else if (id == "data") {
      // A size larger than what is left is cut to the bytes present: 1000 claimed with 64 left
      // gives 32 samples.
      size_t n = std::min<size_t>(size, bytes.size() - data) / 2;
      out.samples.resize(n);
      std::memcpy(out.samples.data(), bytes.data() + data, n * 2);
      // Fails when "data" came ahead of "fmt ", as channels is then still 0.
      return out.channels > 0;
    }
    // Chunks are padded to an even length, and the size leaves the pad byte out: 5 bytes of data
    // move on by 6.
    pos = data + size + (size & 1);
  }
  return false;
}

// The wave file of this test, under the build folder.
inline std::string WaveOutPath() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(MV_BINARY_DIR) / "sound_out";
  std::string path = (dir / (std::string(info->test_suite_name()) + "_" + info->name() + ".wav")).string();
  std::filesystem::create_directories(dir);
  // A file left by an earlier run must not pass for this run's output.
  std::filesystem::remove(path);
  return path;
}

}  // namespace sndtest
