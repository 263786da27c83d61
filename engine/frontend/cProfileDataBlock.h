#pragma once
// A service's own little state kept in the profile payloads under a fixed id
// (see cProfileDataRegistry). The profile name is the player's name for a
// per-player payload and empty for the shared one.

#include <string>

class cStream;

class cProfileDataBlock {
 public:
  // The stream holds exactly the bytes Save wrote, positioned at their start;
  // version is the one the block was registered with when it was written.
  virtual void Load(const std::u16string& profileName, cStream& stream, int version) = 0;
  virtual void Save(const std::u16string& profileName, cStream& stream) = 0;
  // The state of a profile that has no data for this block.
  virtual void Reset(const std::u16string& profileName) = 0;
  // Leaves the registry, which never owns its blocks.
  virtual ~cProfileDataBlock();
};
