// The game state a location switch writes in one frame: a profile of 100
// generated locations, each with 300 logged commands, 40 variables and a
// three-level object-state tree, saved into the checksummed frame and loaded
// back (frame check, then the section), against copying the same bytes with
// memcpy and checking them with zlib's adler32 in the same run. The figure
// is save plus load in ms, wanted under 16.7 (one frame at 60 Hz).
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cMemoryStream.h"
#include "frontend/ProfileFiles.h"
#include "shell/cGameProfile.h"

namespace {

constexpr int kLocations = 100;
constexpr int kCommands = 300;
constexpr int kVariables = 40;
constexpr int kRounds = 20;
constexpr uint32_t kFrameHeader = 8;

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void FillLocation(LocationFormProfile& record, int location) {
  for (int i = 0; i < kCommands; ++i) {
    cLocationCommand& command = record.m_commands.emplace_back();
    command.path = "scene.group_" + std::to_string(i % 12) + ".object_" + std::to_string(i);
    command.type = i % 8;
    command.args = {i % 2 ? "true" : "main"};
    command.time = 0.1f * i;
  }
  for (int v = 0; v < kVariables; ++v)
    record.m_variables["variable_" + std::to_string(v)] = "value_" + std::to_string(location * v);
  for (int a = 0; a < 4; ++a) {
    cObjectStateNode& first = record.m_objectStates.children["scene_" + std::to_string(a)];
    for (int b = 0; b < 4; ++b) {
      cObjectStateNode& second = first.children["group_" + std::to_string(b)];
      second.animations["main"] = 1.5f;
      for (int c = 0; c < 4; ++c) second.children["object_" + std::to_string(c)].motions["main"] = 0.5f * c;
    }
  }
  record.m_runningTime = 100.0f + location;
}

// The frame as the profile file holds it: size, Adler-32, payload.
void SaveFramed(cGameProfile& profile, cMemoryStream& frame) {
  BeginChecksummedBlock(frame);
  profile.SaveData(frame);
  const uint32_t size = frame.GetSize() - kFrameHeader;
  const uint32_t checksum = Adler32(frame.GetData() + kFrameHeader, size);
  std::memcpy(frame.GetData(), &size, 4);
  std::memcpy(frame.GetData() + 4, &checksum, 4);
}

// Into a new profile, as a player's selection loads one; the profile is
// deleted outside the timed part, as the game deletes it on another switch.
bool LoadFramed(cMemoryStream& frame, cMemoryStream& payload, cGameProfile& loaded) {
  frame.Seek(0, cStream::soBegin);
  return ReadChecksummedBlock(frame, payload) && loaded.LoadData(payload, 1);
}

}  // namespace

int main() {
  cGameProfile profile;
  for (int l = 0; l < kLocations; ++l) FillLocation(profile.GetLocationRecord("location_" + std::to_string(l)), l);

  cMemoryStream frame, payload;
  double saveMs = 0, loadMs = 0, copyMs = 0;
  uint32_t size = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    SaveFramed(profile, frame);
    saveMs += Milliseconds(start);
    auto loaded = std::make_unique<cGameProfile>();
    start = std::chrono::steady_clock::now();
    if (!LoadFramed(frame, payload, *loaded)) {
      std::printf("game_state: the saved state did not load back\n");
      return 1;
    }
    loadMs += Milliseconds(start);

    // Baseline: the same bytes copied out and back, checked each way.
    size = frame.GetSize();
    start = std::chrono::steady_clock::now();
    std::vector<uint8_t> copy(size);
    std::memcpy(copy.data(), frame.GetData(), size);
    const uLong out = adler32(adler32(0, nullptr, 0), copy.data(), size);
    std::vector<uint8_t> back(size);
    std::memcpy(back.data(), copy.data(), size);
    const uLong in = adler32(adler32(0, nullptr, 0), back.data(), size);
    copyMs += Milliseconds(start);
    if (in != out) return 1;
  }
  saveMs /= kRounds;
  loadMs /= kRounds;
  copyMs /= kRounds;
  std::printf("game_state: %d locations x %d commands, %d variables, a three-level tree; %u bytes\n", kLocations,
              kCommands, kVariables, size);
  std::printf("game_state: save %.2f ms, load %.2f ms; memcpy + adler32 both ways %.3f ms (ratio %.1f)\n", saveMs,
              loadMs, copyMs, (saveMs + loadMs) / copyMs);
  std::printf("game_state: figure %.2f ms save plus load (under 16.7 wanted)\n", saveMs + loadMs);
  SingletoneBase::DestroyAll();
  return 0;
}
