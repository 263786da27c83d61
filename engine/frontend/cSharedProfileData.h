#pragma once
// The data kept once for all players inside "profiles.data" (the game's
// high-score table). Its name stays empty, so its payload carries the shared
// data blocks. The manager tells it when profiles come, change name or go.

#include "frontend/cProfileBase.h"

class cSharedProfileData : public cProfileBase {
 public:
  virtual void OnProfileCreated(const std::u16string& name) {}
  virtual void OnProfileRenamed(const std::u16string& oldName, const std::u16string& newName) {}
  virtual void OnProfileDeleted(const std::u16string& name) {}
};
