// Writes the demo's developer save slots "Slot 01" ... "Slot 12" into
// <folder>/SaveSlots with the game's own profile manager and profile type, so
// they always match the current save format:
//   save_slots_writer <folder>
// The profile the slots are saved from lives in a scratch folder that is
// removed again.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/SingletoneBase.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfileManager.h"
#include "shell/GameSaveFormat.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"

namespace {

constexpr int kSaveSlotCount = 12;

bool SlotWriterCheatMode() { return true; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_slots_writer <folder>\n");
    return 2;
  }
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(argv[1], error);
  const std::filesystem::path scratch = folder / "save_slots_writer.tmp";
  std::filesystem::remove_all(folder / "SaveSlots", error);
  std::filesystem::create_directories(scratch, error);
  std::filesystem::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "save_slots_writer: cannot use %s\n", folder.c_str());
    return 1;
  }
  GetApplicationConfig()->SetString("engine_directory", scratch.string());
  cProfileManager::SetCheatModeQuery(&SlotWriterCheatMode);
  // As the game starts it: the high-score table outlives the manager.
  cProfileManager* profiles = GetProfileManager();
  cHighScores* highScores = GetHighScores();
  SingletoneBase::PlaceBefore(highScores, profiles);
  profiles->Init(&CreateGameProfile, highScores, gamesave::kGameId, gamesave::kDataVersion);
  bool written = profiles->CreateProfile(u"Slots") && profiles->SelectProfile(u"Slots");
  for (int i = 1; written && i <= kSaveSlotCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Slot %02d", i);
    written = profiles->SaveToSlot(StringToWide(name));
  }
  SingletoneBase::DestroyAll();
  std::filesystem::remove_all(scratch, error);
  if (!written) {
    std::fprintf(stderr, "save_slots_writer: the slots were not written\n");
    return 1;
  }
  return 0;
}
