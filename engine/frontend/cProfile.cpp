#include "frontend/cProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cMemoryStream.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfileDataRegistry.h"
#include "frontend/cProfileManager.h"
#include "graphics/cDirectXGraphics.h"

namespace {

constexpr uint32_t kProfilePayloadReserve = 1024 * 1024;

bool ConfiguredFlag(const char* name) {
  const std::string text = GetApplicationConfig()->GetString(name);
  return text == "1" || text == "true";
}

void SetConfiguredFlag(const char* name, bool value) {
  GetApplicationConfig()->SetString(name, value ? "true" : "false");
}

void SetConfiguredVolume(const char* name, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  GetApplicationConfig()->SetString(name, text);
}

// A stored volume only replaces the value when its bytes are there and
// hold a number; the file is outside input, so a number outside 0..1 is
// taken as the nearer end.
void ReadProfileVolume(cStream& stream, float& value) {
  uint32_t bits = 0;
  float stored = 0.0f;
  if (!StreamReadU32(stream, bits)) return;
  std::memcpy(&stored, &bits, sizeof stored);
  if (std::isnan(stored)) return;
  value = std::clamp(stored, 0.0f, 1.0f);
}

void ReadProfileFlag(cStream& stream, bool& value) {
  uint8_t byte = 0;
  if (stream.Read(&byte, 1) == 1) value = byte != 0;
}

}  // namespace

cProfile::cProfile() {
  cProfileDataRegistry& registry = GetProfileManager()->GetDataRegistry();
  m_windowed = registry.GetDefaultWindowed();
  m_widescreen = registry.GetDefaultWidescreen();
}

void cProfile::TakeConfiguredSettings() {
  m_systemCursor = ConfiguredFlag("system_cursor");
  m_hardwareCursor = ConfiguredFlag("hardware_cursor");
  m_windowed = ConfiguredFlag("video.window");
  m_lowQuality = ConfiguredFlag("low_quality");
  m_widescreen = ConfiguredFlag("video.widescreen");
  cApplicationConfig* config = GetApplicationConfig();
  m_soundVolume = static_cast<float>(std::atof(config->GetString("sound_volume").c_str()));
  m_musicVolume = static_cast<float>(std::atof(config->GetString("music_volume").c_str()));
}

void cProfile::WriteSettings(cStream& stream) {
  TakeConfiguredSettings();
  stream.WriteUInt32(&m_soundVolume);
  stream.WriteUInt32(&m_musicVolume);
  for (bool flag : {m_systemCursor, m_hardwareCursor, m_windowed, m_lowQuality, m_widescreen})
    StreamWriteBool(stream, flag);
}

void cProfile::ReadSettings(cStream& stream, int formatVersion) {
  ReadProfileVolume(stream, m_soundVolume);
  ReadProfileVolume(stream, m_musicVolume);
  ReadProfileFlag(stream, m_systemCursor);
  if (formatVersion >= 101) {
    ReadProfileFlag(stream, m_hardwareCursor);
    ReadProfileFlag(stream, m_windowed);
    if (formatVersion >= 106) ReadProfileFlag(stream, m_lowQuality);
  }
  if (formatVersion >= 104) ReadProfileFlag(stream, m_widescreen);
}

bool cProfile::Load() { return LoadFromFile(GetFilePath()); }

bool cProfile::SaveToFile(const std::string& path) {
  PrepareProfileBuffer(m_fileBuffer, kProfilePayloadReserve);
  BeginChecksummedBlock(m_fileBuffer);
  WritePayload(m_fileBuffer);
  return SaveChecksummedFile(path, m_fileBuffer);
}

bool cProfile::Save() { return SaveToFile(GetFilePath()); }

bool cProfile::LoadFromFile(const std::string& path, bool ownFile) {
  // A file kept in place could be neither read nor set aside: this run
  // starts from defaults and never saves over it.
  if (IsKeptInPlace(path)) {
    m_valid = true;
    return true;
  }
  eFileState state;
  std::vector<uint8_t> raw;
  PrepareProfileBuffer(m_fileBuffer, kProfilePayloadReserve);
  const bool framed = ReadChecksummedFile(path, "profile file ", m_fileBuffer, state, &raw);
  // A folder in its place holds no player: as with no file, and the next
  // save says what failed.
  if (state == eFileState::kMissing || state == eFileState::kFolder) {
    m_valid = true;
    return true;
  }
  if (framed) {
    if (!ReadPayload(&m_fileBuffer, false)) DK_WARNING("Profile file %s holds a cut payload", path.c_str());
    m_valid = true;
    return true;
  }
  if (state == eFileState::kFile && GetProfileManager()->IsLegacyFormat()) {
    cMemoryStream legacy;
    if (!raw.empty()) legacy.Write(raw.data(), static_cast<uint32_t>(raw.size()));
    legacy.Seek(0, cStream::soBegin);
    ReadPayload(&legacy, true);
    return true;
  }
  if (state == eFileState::kFile) DK_ERROR("Profile file %s is damaged", path.c_str());
  // The player's own file moves aside before anything saves over it; a save
  // slot is only read here and stays as it is.
  if (!ownFile) return false;
  SetPlayerFileAside(path, state == eFileState::kFile ? ".damaged" : ".unreadable");
  m_valid = false;
  return false;
}

std::string cProfile::GetFilePath() const { return GetProfilePath(GetName(), false); }

void cProfile::ApplySettings(bool reload) {
  if (reload) Load();
  if (!m_valid) return;
  SetConfiguredFlag("system_cursor", m_systemCursor);
  SetConfiguredFlag("hardware_cursor", m_hardwareCursor);
  SetConfiguredVolume("sound_volume", m_soundVolume);
  SetConfiguredVolume("music_volume", m_musicVolume);
  SetConfiguredFlag("low_quality", m_lowQuality);
  ApplyDisplaySettings();
  OnSettingsApplied();
}

// The device follows "video.window" and "video.widescreen" through their
// bindings; it is reset only when one of them really changes.
void cProfile::ApplyDisplaySettings() {
  if (ConfiguredFlag("video.widescreen") == m_widescreen && ConfiguredFlag("video.window") == m_windowed) return;
  SetConfiguredFlag("video.widescreen", m_widescreen);
  SetConfiguredFlag("video.window", m_windowed);
  if (cDirectXGraphics* graphics = cDirectXGraphics::Existing())
    if (graphics->GetDevice()) graphics->Reset(graphics->GetSettings());
}

void cProfile::Close(bool save) {
  if (save) Save();
  OnClosed();
}
