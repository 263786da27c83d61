#pragma once
// A player's profile: the name and the engine settings kept per player
// (cursors, volumes, window mode, widescreen, low quality), saved with the
// game's data (SaveData/LoadData of the derived game profile) into one
// checksummed file per player. The profile manager creates, switches and
// destroys profiles.

#include <string>

#include "foundation/cMemoryStream.h"
#include "frontend/cProfileBase.h"

class cProfile : public cProfileBase {
 public:
  // Volumes 0.7, flags off; window and widescreen from the new-profile
  // defaults of the data-block registry.
  cProfile();
  ~cProfile() override = default;

  // 13 bytes: sound and music volume (floats), system cursor, hardware
  // cursor, windowed, low quality, widescreen; the values are taken from the
  // configuration first, so a save stores what is configured.
  void WriteSettings(cStream& stream) override;
  // By format version: volumes and system cursor always; hardware cursor and
  // windowed from 101, low quality from 106, widescreen from 104.
  void ReadSettings(cStream& stream, int formatVersion) override;
  virtual bool Load();
  // Hooks, empty here: after ApplySettings, when closed, and for the
  // manager's SendToProfile (the object is the caller's).
  virtual void OnSettingsApplied() {}
  virtual void OnClosed() {}
  virtual void OnNotify(void* object) {}

  // The framed payload replaces the file safely; false (old file kept, one
  // error line) when it could not.
  bool SaveToFile(const std::string& path);
  bool Save();
  // No file: valid, values kept (a new player). A damaged file: a copy is
  // kept as path + ".damaged" and false is returned; when it is this
  // profile's own file (`ownFile`), the profile turns invalid until its next
  // good load. A legacy manager reads an unframed file as raw game data.
  bool LoadFromFile(const std::string& path, bool ownFile = true);
  std::string GetFilePath() const;

  // Loads first when asked; then copies the settings into the configuration
  // and resets the device once when window or widescreen changes. Nothing at
  // all for an invalid profile.
  void ApplySettings(bool reload);
  void Close(bool save);
  bool IsValid() const { return m_valid; }

  float GetSoundVolume() const { return m_soundVolume; }
  float GetMusicVolume() const { return m_musicVolume; }
  bool GetSystemCursor() const { return m_systemCursor; }
  bool GetHardwareCursor() const { return m_hardwareCursor; }
  bool GetWindowed() const { return m_windowed; }
  bool GetWidescreen() const { return m_widescreen; }
  bool GetLowQuality() const { return m_lowQuality; }

 protected:
  // A derived profile's own defaults for a new player.
  void SetDefaultVolumes(float sound, float music) {
    m_soundVolume = sound;
    m_musicVolume = music;
  }

 private:
  void TakeConfiguredSettings();
  void ApplyDisplaySettings();

  bool m_systemCursor = false;
  bool m_hardwareCursor = false;
  float m_soundVolume = 0.7f;
  float m_musicVolume = 0.7f;
  bool m_windowed = false;
  bool m_widescreen = false;
  bool m_valid = true;
  bool m_lowQuality = false;
  // The file's bytes, kept between saves and loads of this profile.
  cMemoryStream m_fileBuffer;
};
