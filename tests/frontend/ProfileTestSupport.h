#pragma once
// Pieces of the profile tests, which run on the game test bench's profile
// support: byte helpers for the expected files, a sink counting the
// profile-switch events, and the paths of the player files.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/cGameBench.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cMemoryStream.h"
#include "frontend/ProfileFiles.h"
#include "frontend/ReportSink.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cProfile.h"
#include "frontend/cProfileManager.h"
#include "frontend/cSharedProfileData.h"
#include "resources/cResourceManager.h"

namespace proftest {

using Bytes = std::vector<uint8_t>;

using testsupport::cGameBench;
using testsupport::RecordingSharedData;
using testsupport::TestProfile;

class SwitchCountingSink : public ReportSink {
 public:
  void LogEvent(const std::string& name, const ReportParams&, bool) override { events.push_back(name); }
  std::vector<std::string> events;
};

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline uint32_t ZlibAdler(const Bytes& bytes) {
  return static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}
inline Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// A frame around the payload, checked with zlib's checksum.
inline Bytes Framed(const Bytes& payload) {
  return Cat({U32(static_cast<uint32_t>(payload.size())), U32(ZlibAdler(payload)), payload});
}

// The engine folder and its player files.
inline std::filesystem::path EngineFolder() { return GetProfileEngineFolder(); }
inline std::filesystem::path ProfileFile(const std::u16string& name) {
  return GetProfileEngineFolder() + MakeProfileFileName(name, true);
}
inline std::filesystem::path IndexFile() { return GetProfileEngineFolder() + "profiles.data"; }

}  // namespace proftest
