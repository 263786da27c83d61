// The player's files as the game reads them at start-up and on a switch of
// player: "profiles.data" (the list of players) read by a fresh start of the
// profile manager, a player's ".profile" file selected, and the game state
// section of a profile read into a game profile. Each file is tried twice:
// as the bytes stand (a damaged or old unframed file) and inside the
// checksummed frame the game writes (a file another program wrote). What
// was read is used as the game uses it: the damage reported, the player's
// settings applied, everything saved again.

#include <fstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "foundation/FileSystem.h"
#include "foundation/cMemoryStream.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfile.h"
#include "frontend/cProfileManager.h"
#include "shell/GameSaveFormat.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"

namespace {

constexpr const char16_t* kFuzzPlayer = u"Fuzz";

// The bytes in the game's checksummed frame.
std::vector<uint8_t> FramedPlayerBytes(const uint8_t* data, size_t size) {
  cMemoryStream payload;
  if (size) payload.Write(data, static_cast<uint32_t>(size));
  cMemoryStream framed;
  WriteChecksummedBlock(payload, framed);
  return std::vector<uint8_t>(framed.GetData(), framed.GetData() + framed.GetSize());
}

void WritePlayerBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// No current player, no listed names, no player files: the state of a
// first start.
cProfileManager* ForgetPlayers() {
  fuzz::Bench();
  cProfileManager* manager = GetProfileManager();
  manager->SwitchTo(nullptr, false);
  std::vector<std::u16string> names;
  manager->GetProfileNames(names);
  for (const std::u16string& name : names) manager->DeleteProfile(name);
  RemoveFile(GetProfileEngineFolder() + "profiles.data");
  return manager;
}

// The manager started as the game starts it, on whatever files are there,
// with the high scores as the data shared by all players.
void StartPlayerManager(cProfileManager* manager) {
  manager->Init(&CreateGameProfile, GetHighScores(), gamesave::kGameId, gamesave::kDataVersion);
}

// What the game does with the players it found: a damaged file reported,
// the names listed, the current player's settings applied, all saved again.
void UsePlayers(cProfileManager* manager) {
  manager->ReportDamaged();
  std::vector<std::u16string> names;
  manager->GetProfileNames(names);
  for (const std::u16string& name : names) manager->ProfileExists(name);
  if (cProfile* current = manager->GetCurrent()) {
    current->ApplySettings(false);
    current->Save();
  }
  manager->SaveIndex();
}

void ReadProfileList(const std::vector<uint8_t>& bytes) {
  cProfileManager* manager = ForgetPlayers();
  CreateDirectories(GetProfileEngineFolder());
  WritePlayerBytes(GetProfileEngineFolder() + "profiles.data", bytes);
  StartPlayerManager(manager);
  UsePlayers(manager);
  ForgetPlayers();
}

void ReadPlayerFile(const std::vector<uint8_t>& bytes) {
  cProfileManager* manager = ForgetPlayers();
  StartPlayerManager(manager);
  if (!manager->CreateProfile(kFuzzPlayer)) return;
  WritePlayerBytes(GetProfilePath(kFuzzPlayer, false), bytes);
  manager->SelectProfile(kFuzzPlayer);
  UsePlayers(manager);
  ForgetPlayers();
}

}  // namespace

MV_FUZZ_TARGET(profile_list) {
  ReadProfileList(std::vector<uint8_t>(data, data + size));
  ReadProfileList(FramedPlayerBytes(data, size));
}

MV_FUZZ_TARGET(profile) {
  ReadPlayerFile(std::vector<uint8_t>(data, data + size));
  ReadPlayerFile(FramedPlayerBytes(data, size));
}

// The game state section alone (the part of a player's file and of a save
// slot the game itself writes): read, saved, and the saved bytes read again.
MV_FUZZ_TARGET(game_save) {
  fuzz::Bench();
  cMemoryStream in;
  if (size) in.Write(data, static_cast<uint32_t>(size));
  in.Seek(0, cStream::soBegin);
  cGameProfile profile;
  if (!profile.LoadData(in, gamesave::kDataVersion)) return;
  cMemoryStream saved;
  profile.SaveData(saved);
  saved.Seek(0, cStream::soBegin);
  cGameProfile again;
  again.LoadData(saved, gamesave::kDataVersion);
}
