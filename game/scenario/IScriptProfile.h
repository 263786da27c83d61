#pragma once
// What the script code reads and writes of the player's game profile: the
// variables of the per-location records and the parent location a record
// stores. The game profile answers through this until it is reached directly
// (the current profile of the profile manager); tests install a double.

#include <string>

class IScriptProfile {
 public:
  virtual ~IScriptProfile() = default;
  // True when the profile holds a record of the location (creates nothing).
  virtual bool HasLocation(const std::string& location) = 0;
  // The variable of the location's record, created empty when the record
  // lacks it; null, creating nothing, when there is no such record.
  virtual std::string* FindVariable(const std::string& location, const std::string& name) = 0;
  // The variable, creating the record and the variable when missing.
  virtual std::string& GetVariable(const std::string& location, const std::string& name) = 0;
  // The parent location stored in the record (empty for a top-level
  // location); false when there is no such record.
  virtual bool GetParentLocation(const std::string& location, std::string& parent) = 0;
};

// The current player's profile, or null while no player is active.
IScriptProfile* GetScriptProfile();
void SetScriptProfile(IScriptProfile* profile);
