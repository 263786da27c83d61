#pragma once
// The game profile's record of one location, close-up or scope ("global",
// "gpanel"): its variables and pending events, and the log of changes game
// code made to the location's scene objects (animations, alpha, colour,
// visibility, clickability). Each change is logged and applied at once; when
// the scene is built again the log is replayed in order, the animations
// advanced by the time between the commands, then the captured emitters and
// "main" positions are restored, so every object is as the player left it.
// The log is compacted whenever it has doubled since the last compaction.
// No lock: used by the thread that builds or runs the location.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/cMemoryStream.h"
#include "scenario/IScriptProfile.h"

class cGameObject;
class cStateReader;
class cStream;


// One logged change of a scene object.
struct cLocationCommand {
  std::string path;               // dotted; empty: the form itself
  std::vector<std::string> args;  // zero, one or two texts
  int type = 0;                   // eRecordCommand
  float time = 0.0f;              // the record's running time when logged
};

// A "magic_emitter" captured when the location was left.
struct cEmitterRecord {
  std::string path;
  bool active = false;
  bool looping = false;
  bool interrupted = false;
  cMemoryStream state;
};

// The "main" animation and motion positions of an object and its children.
struct cObjectStateNode {
  std::map<std::string, float> animations;
  std::map<std::string, float> motions;
  std::map<std::string, cObjectStateNode> children;
};

// Carried with the record unchanged.
struct cRecordExtraEntry {
  std::string name;
  uint32_t first = 0;
  bool flag = false;
  uint32_t second = 0;
};

// Ordered maps with look-ups by string_view, so a scoped variable text is
// split without copying.
using cProfileVariables = std::map<std::string, std::string, std::less<>>;

class LocationFormProfile {
 public:
  // Bits of m_mapFlags, kept by the locations map: entered, something to do
  // there now, its map area discovered, reachable (travel allowed) from the map.
  static constexpr uint32_t kMapEntered = 0x1;
  static constexpr uint32_t kMapHasTask = 0x2;
  static constexpr uint32_t kMapAreaKnown = 0x4;
  static constexpr uint32_t kMapReachable = 0x8;
  // More commands than this after a compaction are logged as unusual growth.
  static constexpr size_t kCommandsWarnCount = 1000;
  // Deeper object-state trees in a saved section are not read.
  static constexpr int kMaxStateDepth = 64;

  LocationFormProfile() = default;
  LocationFormProfile(const LocationFormProfile&) = default;
  LocationFormProfile& operator=(const LocationFormProfile&) = default;
  LocationFormProfile(LocationFormProfile&&) = default;
  LocationFormProfile& operator=(LocationFormProfile&&) = default;
  virtual ~LocationFormProfile() = default;

  // The form showing the location: the target of commands. Paths resolve
  // below sceneRoot when one is given, else below the form.
  void SetForm(cGameObject* form, cGameObject* sceneRoot = nullptr);
  void DetachForm() { SetForm(nullptr); }
  cGameObject* GetForm() const { return m_form; }

  // Logs the command, stamped with the running time, and applies it: `first`
  // when not empty, then `second` when both are not empty. Compacts when the
  // log has more than doubled since the last compaction.
  void AddCommand(int type, const std::string& path, const std::string& first, const std::string& second = {});
  void AddBoolCommand(int type, const std::string& path, bool flag);
  // Applies one command to the form's objects; nothing without a form, for
  // a target that is not found or for an unknown type.
  virtual void Apply(const cLocationCommand& command);
  // Drops the commands that a later one of the same kind supersedes.
  void Compact();
  // Rebuilds the attached form's object states from the record.
  void Replay();
  // Captures the emitters and the "main" positions of the attached form.
  void CaptureState();
  // The last two steps of Replay on their own: the emitter records, then
  // the "main" positions from the attached form.
  void ApplyEmitters();
  void RestoreObjectStates() { RestoreObjectStates(m_form, m_objectStates); }

  // Below `base` (the scene root or the form); a first segment naming a
  // scriptable object goes through the object names. Null for an empty path.
  cGameObject* ResolveObject(const std::string& path, cGameObject* base) const;
  static void RestoreObjectStates(cGameObject* object, const cObjectStateNode& node);
  static void CaptureObjectStates(cGameObject* object, cObjectStateNode& node, const std::string& name);

  // The flag of the last logged visibility (click-enable) command of exactly
  // that path; false when there is none or it has no argument.
  bool GetLastVisibility(const std::string& path) const;
  bool GetLastClickEnable(const std::string& path) const;

  // Empty when missing.
  std::string GetVariable(const std::string& name) const;
  void GetVariableNames(std::vector<std::string>& names) const;
  bool HasEvent(const std::string& name) const { return m_events.count(name) != 0; }
  void AddEvent(const std::string& name) { m_events.insert(name); }
  void RemoveEvent(const std::string& name) { m_events.erase(name); }
  // Only while counting is on; a count reaching 0 removes the item.
  void AddItemCount(const std::string& name, int delta);
  // Count >= n as unsigned 32-bit numbers; false while counting is off.
  bool HasItemCount(const std::string& name, int n) const;

  // The record's stream form inside the game state section.
  void Write(cStream& stream) const;
  // Fills the record's containers after emptying each; false on a shortfall.
  bool Read(cStateReader& reader);

  std::list<cLocationCommand> m_commands;
  // Only ever added to while the record lives (Read fills a new one): script
  // commands keep pointers to variables until the game profile's records
  // change (cGameProfile::KeepsVariables).
  cProfileVariables m_variables;
  std::map<std::string, std::string> m_objectNames;  // scriptable name -> dotted path
  std::set<std::string> m_events;
  std::list<cEmitterRecord> m_emitters;
  std::string m_openWindow;
  std::string m_parentLocation;
  float m_runningTime = 0.0f;
  uint32_t m_compactionCount = 0;
  uint32_t m_mapFlags = 0;
  std::string m_music;
  cMemoryStream m_scriptThreads;
  cMemoryStream m_scriptState;
  bool m_countingOn = false;
  std::list<std::pair<std::string, int>> m_countedItems;
  cObjectStateNode m_objectStates;
  std::list<cRecordExtraEntry> m_extraEntries;

 private:
  cGameObject* ResolveBase() const { return m_sceneRoot ? m_sceneRoot : m_form; }
  const cLocationCommand* FindLastCommand(int type, const std::string& path) const;
  void CaptureEmitters(cGameObject* object);

  cGameObject* m_form = nullptr;  // not saved
  cGameObject* m_sceneRoot = nullptr;
};
