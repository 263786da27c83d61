#pragma once
// OpenAL Soft's set-up for tests: the wave-file writer, or no device at all.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/OwnProcess.h"
#include "support/TestFolders.h"

namespace testsupport {

// What a test that opens OpenAL says when it skips in a shared process; in a
// grouped ctest entry the text fails the entry.
inline constexpr char kOpenAlNeedsOwnProcess[] = "opens OpenAL: needs a process of its own";

// OpenAL Soft reads its configuration once per process, so every test that
// opens a device runs in its own process: its suite declares
// MV_OWN_PROCESS_SUITE (support/OwnProcess.h). Returns false when this
// process already configured OpenAL another way (the whole binary run at
// once); the caller then skips with kOpenAlNeedsOwnProcess. An empty path
// leaves OpenAL without a device, so sound runs silently.
inline bool ConfigureOpenAl(const std::string& wavePath) {
  static std::string configured;
  std::string key = "wave:" + wavePath;
  if (!configured.empty()) return configured == key;
  configured = key;
  // Tests of other processes write their own configuration at the same time.
  std::filesystem::path dir = testfolders::MakeProcessFolder("sound-conf");
  std::string name = wavePath.empty() ? "no_device" : std::filesystem::path(wavePath).stem().string();
  std::filesystem::path conf = dir / (name + ".conf");
  std::string text =
      "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n";
  if (!wavePath.empty()) text += "[wave]\nfile = " + wavePath + "\n";
  std::ofstream(conf, std::ios::binary | std::ios::trunc) << text;
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  return true;
}

}  // namespace testsupport
