#pragma once
// The data blocks of the services, written as one section of every profile
// payload: u32 count, then per block in ascending id: id, version, length L
// and the L bytes of the block's Save. The empty profile name selects the
// shared group ("profiles.data"), any other name the per-player group.
// Also keeps the defaults a new profile starts from. The profile manager owns
// the one registry; GetProfileDataRegistry() reaches it.

#include <cstdint>
#include <map>
#include <string>

class cStream;
class cProfileDataBlock;

class cProfileDataRegistry {
 public:
  cProfileDataRegistry() = default;
  cProfileDataRegistry(const cProfileDataRegistry&) = delete;
  cProfileDataRegistry& operator=(const cProfileDataRegistry&) = delete;

  // An id a group already holds keeps its first block in that group.
  void Register(int id, cProfileDataBlock* block, bool shared, bool perProfile, int version);
  // Removes the block from both groups; blocks call it when they die.
  void Unregister(cProfileDataBlock* block);

  void Write(const std::u16string& profileName, cStream& stream);
  // Loads the blocks the section names and resets the group's blocks it does
  // not. Before format 102 there is no section; before 103 no block versions.
  // False when the section is damaged: reading stops at the end of the data.
  bool Read(const std::u16string& profileName, cStream& stream, int formatVersion);
  // Reset of every block of the name's group, in ascending id.
  void ResetBlocks(const std::u16string& profileName);
  bool HasSharedBlocks() const { return !m_shared.empty(); }

  void SetDefaultWindowed(bool windowed) { m_defaultWindowed = windowed; }
  void SetDefaultWidescreen(bool widescreen) { m_defaultWidescreen = widescreen; }
  bool GetDefaultWindowed() const { return m_defaultWindowed; }
  bool GetDefaultWidescreen() const { return m_defaultWidescreen; }

 private:
  struct sEntry {
    cProfileDataBlock* m_block = nullptr;
    int m_version = 0;
  };
  using Group = std::map<int, sEntry>;

  Group& GroupOf(const std::u16string& profileName) {
    return profileName.empty() ? m_shared : m_perProfile;
  }
  // One block of a section; false when the section ends or is damaged.
  bool ReadBlock(const std::u16string& profileName, cStream& stream, int formatVersion,
                 std::map<int, bool>& loaded);

  Group m_perProfile;
  Group m_shared;
  bool m_defaultWindowed = false;
  bool m_defaultWidescreen = false;
};

// The one accessor: the profile manager's registry (the manager is created on
// first use). Blocks that die after the manager leave nothing to unregister.
cProfileDataRegistry* GetProfileDataRegistry();
