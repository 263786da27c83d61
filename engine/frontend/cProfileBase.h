#pragma once
// Base of everything saved through a profile payload: a player's profile and
// the data shared by all players. The payload is: u32 format version, u32
// game data version (both the profile manager's), the settings, the data
// blocks of the payload's group, then the derived class's own data.

#include <string>

class cStream;

class cProfileBase {
 public:
  virtual ~cProfileBase() = default;
  // The derived class's own data, last in the payload.
  virtual void SaveData(cStream& stream) = 0;
  // dataVersion is the stored game data version, or -1 for a legacy file.
  // False when the data is damaged.
  virtual bool LoadData(cStream& stream, int dataVersion) = 0;
  virtual void WriteSettings(cStream& stream) {}
  virtual void ReadSettings(cStream& stream, int formatVersion) {}

  void SetName(const std::u16string& name) { m_name = name; }
  const std::u16string& GetName() const { return m_name; }

  void WritePayload(cStream& stream);
  // Without a stream, resets the shared blocks (the shared data of a first
  // run). Raw: the stream is a whole legacy file of the derived data alone.
  // False when a part was cut or damaged.
  bool ReadPayload(cStream* stream, bool raw);

 private:
  std::u16string m_name;
};
