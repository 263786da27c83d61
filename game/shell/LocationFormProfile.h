#pragma once
// The game profile's record of one location, close-up or scope ("global",
// "gpanel"): its variables and pending events, the log of object-state
// commands that rebuilds its scene on a later visit, the captured emitters
// and "main" positions, the open close-up, the script streams and the
// counted items. So far plain data; the log's replay and compaction come with
// the location form that owns the record.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/cMemoryStream.h"

class cLocationForm;

// One logged change of a scene object below the location form.
struct cLocationCommand {
  std::string path;               // dotted; empty: the location form itself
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
  // Bit of m_mapFlags: the location can be reached through the map.
  static constexpr uint32_t kMapReachable = 0x8;

  // Appends a command stamped with the running time: `first` when it is not
  // empty, then `second` when both are not empty.
  void AddCommand(int type, const std::string& path, const std::string& first, const std::string& second);

  cLocationForm* m_form = nullptr;  // the form showing the location; not saved
  std::list<cLocationCommand> m_commands;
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
};
