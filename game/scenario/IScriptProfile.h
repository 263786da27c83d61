#pragma once
// What the script code reads and writes of the player's game profile: the
// variables of the per-location records, the parent location a record
// stores, the record's two script streams and its object-state log. The game
// profile answers through this until it is reached directly (the current
// profile of the profile manager); tests install a double.

#include <cstdint>
#include <string>

class cMemoryStream;

// The two byte streams of a location record that belong to the scripts.
enum class eScriptStream { State, Threads };

// Object-state command codes of a location record's log.
enum eRecordCommand {
  rcPlayAnimation = 0,
  rcStopAnimation = 1,
  rcPlayAnimationLoop = 2,
  rcAlpha = 4,
  rcColor = 5,
  rcVisible = 6,
  rcClickEnable = 7,
};

// The records revision of a profile that does not count its records: names
// are then resolved on every read.
constexpr uint64_t kNoRecordsRevision = 0;

class IScriptProfile {
 public:
  virtual ~IScriptProfile() = default;
  // True when the profile holds a record of the location (creates nothing).
  virtual bool HasLocation(const std::string& location) = 0;
  // Creates the record when it is missing.
  virtual void CreateLocation(const std::string& location) = 0;
  // Changes whenever a record is created or removed (a number from
  // NewScriptRecordsRevision), so that commands keep their resolved names
  // until then.
  virtual uint64_t GetRecordsRevision() { return kNoRecordsRevision; }
  // True when no variable is ever removed but with its record or a whole
  // reload, both of which change the records revision: a pointer from
  // FindVariable may then be kept until the revision changes.
  virtual bool KeepsVariables() { return false; }
  // The variable of the location's record, created empty when the record
  // lacks it; null, creating nothing, when there is no such record.
  virtual std::string* FindVariable(const std::string& location, const std::string& name) = 0;
  // The variable, creating the record and the variable when missing.
  virtual std::string& GetVariable(const std::string& location, const std::string& name) = 0;
  // The parent location stored in the record (empty for a top-level
  // location); false when there is no such record.
  virtual bool GetParentLocation(const std::string& location, std::string& parent) = 0;
  // The record's stream; with `create` the record is made when missing,
  // otherwise null when there is none.
  virtual cMemoryStream* GetScriptStream(const std::string& location, eScriptStream stream, bool create) = 0;
  // Appends an object-state command to the record's log (creating the
  // record); empty arguments are left out.
  virtual void AddCommand(const std::string& location, int code, const std::string& path, const std::string& first,
                          const std::string& second) = 0;
  // The first argument of the last logged visibility (click-enable) command
  // of exactly that path, read as a flag; false when there is none.
  virtual bool GetLastVisibility(const std::string& location, const std::string& path) = 0;
  virtual bool GetLastClickEnable(const std::string& location, const std::string& path) = 0;
  // The record's set of pending events; AddEvent creates nothing, so an
  // event for a location without a record is dropped.
  virtual void AddEvent(const std::string& location, const std::string& event) = 0;
  virtual bool HasEvent(const std::string& location, const std::string& event) = 0;
  virtual void RemoveEvent(const std::string& location, const std::string& event) = 0;
  // The seconds the location has run, kept in its record; 0 without one.
  virtual float GetRunningTime(const std::string& location) = 0;
  // Advances the record's running time; nothing without a record.
  virtual void AddRunningTime(const std::string& location, float seconds) = 0;
};

// The installed profile, else the current player's game profile; null while
// no player is active.
IScriptProfile* GetScriptProfile();
void SetScriptProfile(IScriptProfile* profile);
// A revision no profile had before, so a profile made at a freed one's
// address never repeats its numbers.
uint64_t NewScriptRecordsRevision();
