/*
 * Keeps a location form's changes as a list of timed commands, so that its state can be rebuilt on
 * a form later and carried through a stream. A new command is stamped with the running time,
 * applied to the attached form at once and stored; Replay runs the stored list again, stepping the
 * scene through the gaps between stamps. Emitter states and animation times come from a separate
 * snapshot, which Replay puts back last. SetForm has to come before CaptureState and Replay, and
 * CaptureState before Write if the stream is to hold the current snapshot. Read only fills the
 * record; the form changes when Replay runs.
 */
#include "shell/LocationFormProfile.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cColorRGBA.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/ISavedEmitter.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cAnimationPlayer.h"
#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"
#include "shell/cStateReader.h"
#include "foundation/StringUtils.h"

namespace {

// CaptureState passes this name down the tree, so only animations and motions called "main" have
// their times saved.
const std::string kRecordMainAnimation = "main";

// The result refers into the command or to a shared empty string, so it must not outlive the
// command.
const std::string& RecordCommandArg(const cLocationCommand& command, size_t index) {
  static const std::string empty;
  return index < command.args.size() ? command.args[index] : empty;
}

// Commands of one key supersede each other: same type and path, and for
// play, loop and visibility the same first argument.
std::string RecordCommandKey(const cLocationCommand& command) {
  // The zero characters keep the fields apart: without them type 1 with path "2x" would give the
  // same key as type 12 with path "x". Since visibility includes its argument, a show and a hide
  // of one path have different keys; the newest of each stays, in order, and the last still
  // decides.
  std::string key = std::to_string(command.type);
  key += '\0';
  key += command.path;
  if (command.type == rcPlayAnimation || command.type == rcPlayAnimationLoop || command.type == rcVisible) {
    key += '\0';
    key += RecordCommandArg(command, 0);
  }
  return key;
}

// Relies on the order of the rc constants: a new type placed between these two bounds becomes
// subject to compaction unless it is excluded here as the stop is.
bool RecordCommandSupersedes(int type) { return type >= rcPlayAnimation && type <= rcClickEnable && type != rcStopAnimation; }

// The keyframe player when playing, then the component, for the whole subtree.
void AdvanceRecordedScene(cGameObject* object, float dt) {
  if (object->GetAnimation().IsPlayerPlaying()) object->GetAnimation().UpdatePlayer(dt);
  if (cGameComponent* component = object->GetComponent()) component->Update(dt);
  for (cGameObject* child : object->GetChildren()) AdvanceRecordedScene(child, dt);
}

// Accepts null, so callers can pass the result of a path lookup directly. The type name is
// compared first, and the cast is tried only for a "magic_emitter".
ISavedEmitter* AsSavedEmitter(cGameObject* object) {
  if (!object || std::strcmp(object->GetTypeName(), "magic_emitter") != 0) return nullptr;
  return dynamic_cast<ISavedEmitter*>(object);
}

// Replaces alpha alone and keeps the other channels. Text that is no number gives 0, as atof does.
void ApplyRecordedAlpha(cGameObject* target, const std::string& text) {
  cColorRGBA color = target->GetTransform().m_color;
  color.a = static_cast<float>(std::atof(text.c_str()));
  target->GetTransform().SetColor(color);
}

// Alpha has a command of its own, so the current value is put back after parsing, whatever the
// text did to it.
void ApplyRecordedColor(cGameObject* target, const std::string& text) {
  cColorRGBA color = target->GetTransform().m_color;
  const float alpha = color.a;
  ParseColor(text, color);
  color.a = alpha;
  target->GetTransform().SetColor(color);
}

// Showing takes more than hiding: ShowUpToHiddenRoot may hand back a further object, which then
// has to be made visible as well.
void ApplyRecordedVisibility(cGameObject* target, bool visible) {
  if (!visible) {
    SetObjectVisible(target, false);
    return;
  }
  if (cGameObject* outermost = ShowUpToHiddenRoot(target, true)) outermost->SetVisible(true);
}

// A button also has an enabled state, which is kept in step with its click flag.
void ApplyRecordedClickEnable(cGameObject* target, bool enable) {
  SetClickEnable(target, enable);
  if (std::strcmp(target->GetTypeName(), "button") == 0) target->SetEnabled(enable);
}

// Sends the float's four bytes through the 32-bit write; the value is not converted to an integer.
void WriteRecordFloat(cStream& stream, float value) { stream.WriteUInt32(&value); }
void WriteRecordU32(cStream& stream, uint32_t value) { stream.WriteUInt32(&value); }

template <class Map>
void WriteRecordTextMap(cStream& stream, const Map& map) {
  WriteRecordU32(stream, static_cast<uint32_t>(map.size()));
  for (const auto& [key, value] : map) {
    StreamWriteString(stream, key);
    StreamWriteString(stream, value);
  }
}

// The key is read before map[key] is evaluated, so each value lands under its own name; a repeated
// key keeps the last value. On failure the map stays partly filled.
template <class Map>
bool ReadRecordTextMap(cStateReader& reader, Map& map) {
  map.clear();
  uint32_t count = 0;
  if (!reader.Count(count, 8)) return false;
  std::string key;
  for (uint32_t i = 0; i < count; ++i)
    if (!reader.String(key) || !reader.String(map[key])) return false;
  return true;
}

void WriteRecordTimes(cStream& stream, const std::map<std::string, float>& times) {
  WriteRecordU32(stream, static_cast<uint32_t>(times.size()));
  for (const auto& [name, time] : times) {
    StreamWriteString(stream, name);
    WriteRecordFloat(stream, time);
  }
}

// Mirrors WriteRecordTimes: a count, then a name and a time for each entry. A failed read leaves
// the entries read so far.
bool ReadRecordTimes(cStateReader& reader, std::map<std::string, float>& times) {
  times.clear();
  uint32_t count = 0;
  if (!reader.Count(count, 8)) return false;
  std::string name;
  for (uint32_t i = 0; i < count; ++i)
    if (!reader.String(name) || !reader.F32(times[name])) return false;
  return true;
}

// Writes a node's own times before its children, depth first; ReadStateNode depends on exactly
// this order.
void WriteStateNode(cStream& stream, const cObjectStateNode& node) {
  WriteRecordTimes(stream, node.animations);
  WriteRecordTimes(stream, node.motions);
  WriteRecordU32(stream, static_cast<uint32_t>(node.children.size()));
  for (const auto& [name, child] : node.children) {
    StreamWriteString(stream, name);
    WriteStateNode(stream, child);
  }
}

// Bounded in depth, so a crafted section cannot exhaust the stack.
bool ReadStateNode(cStateReader& reader, cObjectStateNode& node, int depth) {
  // The root is read at depth 0, so the deepest node accepted lies kMaxStateDepth levels below it.
  if (depth > LocationFormProfile::kMaxStateDepth) return reader.Fail();
  if (!ReadRecordTimes(reader, node.animations) || !ReadRecordTimes(reader, node.motions)) return false;
  uint32_t count = 0;
  if (!reader.Count(count, 16)) return false;
  std::string name;
  for (uint32_t i = 0; i < count; ++i)
    if (!reader.String(name) || !ReadStateNode(reader, node.children[name], depth + 1)) return false;
  return true;
}

}  // namespace

// A null form detaches the record and drops the scene root with it. Commands can still be added
// then, but they reach an object only in a Replay after a form is set. Detach before the form is
// destroyed, since the pointers stored here are used without further checks.
void LocationFormProfile::SetForm(cGameObject* form, cGameObject* sceneRoot) {
  m_form = form;
  m_sceneRoot = form ? sceneRoot : nullptr;
}

void LocationFormProfile::AddCommand(int type, const std::string& path, const std::string& first,
                                     const std::string& second) {
  cLocationCommand& command = m_commands.emplace_back();
  command.path = path;
  command.type = type;
  command.time = m_runningTime;
  // Arguments are told apart by position, so the second is stored only behind a non-empty first;
  // with an empty first both are dropped.
  if (!first.empty()) {
    command.args.push_back(first);
    if (!second.empty()) command.args.push_back(second);
  }
  // Has to run before Compact, which may erase list elements and leave this reference dangling.
  Apply(command);
  // Compacts only when the list has outgrown twice its size after the last compaction, so the cost
  // is spread over many additions. With a count of 50 the 101st command triggers it; if 40
  // commands remain, the next one comes at 81.
  if (m_commands.size() <= size_t(2) * m_compactionCount) return;
  Compact();
  m_compactionCount = static_cast<uint32_t>(m_commands.size());
  if (m_commands.size() > kCommandsWarnCount)
    DK_LOG("commands count %d in location %s", int(m_compactionCount), m_form ? m_form->GetName().c_str() : "");
}

// The flag is stored as text; Apply and the GetLast methods turn it back with ParseBoolValue.
void LocationFormProfile::AddBoolCommand(int type, const std::string& path, bool flag) {
  AddCommand(type, path, BoolToString(flag));
}

// Does nothing without a form or when the path finds no object; the command stays in the record
// either way, so a later Replay tries it again.
void LocationFormProfile::Apply(const cLocationCommand& command) {
  if (!m_form) return;
  cGameObject* target = nullptr;
  // An empty path means the form itself, but only for the animation commands; others without a
  // path have no target. The range check relies on play, stop and loop being neighbours in the rc
  // order.
  if (!command.path.empty())
    target = ResolveObject(command.path, ResolveBase());
  else if (command.type >= rcPlayAnimation && command.type <= rcPlayAnimationLoop)
    target = m_form;
  if (!target) return;
  const std::string& first = RecordCommandArg(command, 0);
  switch (command.type) {
    case rcPlayAnimation: PlayAnimation(target, first); break;
    case rcStopAnimation:
      // A stop without a name ends every animation of the target.
      if (command.args.empty())
        StopAllAnimations(target);
      else
        StopAnimation(target, first);
      break;
    case rcPlayAnimationLoop: SetAnimationLoop(target, first, ParseBoolValue(RecordCommandArg(command, 1))); break;
    case rcAlpha: ApplyRecordedAlpha(target, first); break;
    case rcColor: ApplyRecordedColor(target, first); break;
    case rcVisible: ApplyRecordedVisibility(target, ParseBoolValue(first)); break;
    case rcClickEnable: ApplyRecordedClickEnable(target, ParseBoolValue(first)); break;
    // Read accepts any type number, so an unknown one can arrive here and is passed over.
    default: break;
  }
}

// From the newest: a command whose key a later kept command holds is
// superseded. Stops and unknown types never supersede, so they all stay.
void LocationFormProfile::Compact() {
  std::unordered_set<std::string> keptKeys;
  for (auto it = m_commands.end(); it != m_commands.begin();) {
    --it;
    if (!RecordCommandSupersedes(it->type)) continue;
    // The insertion succeeds only for the first command met with this key, which is the newest, so
    // that one is kept with its own time stamp.
    if (keptKeys.insert(RecordCommandKey(*it)).second) continue;
    // The iterator now points at the element after the erased one, already checked; the decrement
    // at the top of the loop moves on to the next older command.
    it = m_commands.erase(it);
  }
}

// Walks a dotted path down from the base, one FindChild per part, and gives null as soon as a part
// is missing. The first part may be an alias from m_objectNames, replaced once and not looked up
// again: with "door" standing for "room.door_2", the path "door.handle" is searched as "room",
// "door_2", "handle".
cGameObject* LocationFormProfile::ResolveObject(const std::string& path, cGameObject* base) const {
  if (path.empty() || !base) return nullptr;
  const size_t dot = path.find('.');
  std::string full = path;
  auto named = m_objectNames.find(path.substr(0, dot));
  if (named != m_objectNames.end())
    full = dot == std::string::npos ? named->second : named->second + path.substr(dot);
  cGameObject* object = base;
  size_t start = 0;
  while (object) {
    const size_t end = full.find('.', start);
    object = object->FindChild(full.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return object;
}

// Runs the commands in stored order on the form as it is; nothing here resets it first. With
// stamps 2 and 5 and a running time of 6, the scene advances by 2, takes the first command,
// advances by 3, takes the second and advances by 1.
void LocationFormProfile::Replay() {
  if (!m_form) return;
  float t = 0.0f;
  for (const cLocationCommand& command : m_commands) {
    // A stamp earlier than the last one (a damaged file) steps by nothing.
    if (command.time > t) {
      AdvanceRecordedScene(m_form, command.time - t);
      t = command.time;
    } else {
      AdvanceRecordedScene(m_form, 0.0f);
    }
    Apply(command);
  }
  AdvanceRecordedScene(m_form, m_runningTime > t ? m_runningTime - t : 0.0f);
  // The snapshot goes in after the last advance, since any further step would move the restored
  // emitters and times on.
  ApplyEmitters();
  RestoreObjectStates();
}

void LocationFormProfile::ApplyEmitters() {
  for (cEmitterRecord& record : m_emitters) {
    ISavedEmitter* emitter = AsSavedEmitter(ResolveObject(record.path, ResolveBase()));
    if (!emitter) continue;
    cSavedEmitterLock lock(*emitter);
    // Capturing or an earlier load leaves the stream position elsewhere, so each load rewinds
    // first; this lets the same record be applied again.
    record.state.Seek(0, cStream::soBegin);
    emitter->LoadState(record.state);
    if (record.active) emitter->Restart();
    // Loop mode and interruption are set after the restart, so the recorded values hold whatever
    // the restart did to them.
    emitter->SetLoopMode(record.looping);
    emitter->Interrupt(record.interrupted);
  }
}

// Replaces the previous snapshot as a whole. Without a form the old one is kept, so a record that
// was only read can be written again unchanged.
void LocationFormProfile::CaptureState() {
  if (!m_form) return;
  m_emitters.clear();
  CaptureEmitters(m_form);
  m_objectStates = cObjectStateNode();
  CaptureObjectStates(m_form, m_objectStates, kRecordMainAnimation);
}

void LocationFormProfile::CaptureEmitters(cGameObject* object) {
  std::string path;
  ISavedEmitter* emitter = AsSavedEmitter(object);
  // An emitter without a path from the base is left out, as ApplyEmitters could not find it again.
  // Its children are still visited.
  if (emitter && GetPath(ResolveBase(), object, path) && !path.empty()) {
    cEmitterRecord& record = m_emitters.emplace_back();
    record.path = path;
    cSavedEmitterLock lock(*emitter);
    record.active = emitter->IsActive();
    record.looping = emitter->IsLoopMode();
    record.interrupted = emitter->IsInterrupted();
    emitter->SaveState(record.state);
  }
  for (cGameObject* child : object->GetChildren()) CaptureEmitters(child);
}

// Only moves the time of an animation or motion that is already running under the recorded name
// and starts none; the replayed commands must have started it. Children that no longer exist are
// skipped with their subtree.
void LocationFormProfile::RestoreObjectStates(cGameObject* object, const cObjectStateNode& node) {
  if (!object) return;
  cAnimationPlayer* player = object->GetAnimation().GetPlayer();
  for (const auto& [name, time] : node.animations)
    if (player && player->IsPlaying() && player->IsCurrent(name)) player->SetTime(time);
  cGameObjectMotion& motion = object->GetMotion();
  for (const auto& [name, time] : node.motions)
    if (motion.GetCurrentName() == name && motion.IsPlayingOwn(name)) motion.SetTimeIfCurrent(name, time);
  for (const auto& [childName, child] : node.children)
    if (cGameObject* found = object->FindChild(childName)) RestoreObjectStates(found, child);
}

void LocationFormProfile::CaptureObjectStates(cGameObject* object, cObjectStateNode& node, const std::string& name) {
  if (!object) return;
  const cAnimationPlayer* player = object->GetAnimation().GetPlayer();
  if (player && player->IsPlaying() && player->IsCurrent(name)) node.animations[name] = player->GetTimeNow();
  cGameObjectMotion& motion = object->GetMotion();
  // The motion decides whether there is something to save, but the time itself is read from the
  // component, so an object without one records no motion time.
  if (cGameComponent* component = object->GetComponent();
      component && motion.GetCurrentName() == name && motion.IsPlayingOwn(name))
    node.motions[name] = component->GetTime();
  // Indexing creates a node for each child, even one with no times, so the snapshot follows the
  // shape of the whole object tree.
  for (cGameObject* child : object->GetChildren()) CaptureObjectStates(child, node.children[child->GetName()], name);
}

// Searches from the newest command. Compaction does not change the answer, because the newest
// command of a type and path always survives it. The pointer leads into the list, so use it before
// the next AddCommand or Read.
const cLocationCommand* LocationFormProfile::FindLastCommand(int type, const std::string& path) const {
  for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
    if (it->type == type && it->path == path) return &*it;
  return nullptr;
}

// Answers from the record, not from the object: a path with no visibility command gives false even
// if the object is showing.
bool LocationFormProfile::GetLastVisibility(const std::string& path) const {
  const cLocationCommand* command = FindLastCommand(rcVisible, path);
  return command && ParseBoolValue(RecordCommandArg(*command, 0));
}

bool LocationFormProfile::GetLastClickEnable(const std::string& path) const {
  const cLocationCommand* command = FindLastCommand(rcClickEnable, path);
  return command && ParseBoolValue(RecordCommandArg(*command, 0));
}

// An unknown name and a variable stored as empty text give the same result.
std::string LocationFormProfile::GetVariable(const std::string& name) const {
  auto it = m_variables.find(name);
  return it == m_variables.end() ? std::string() : it->second;
}

void LocationFormProfile::GetVariableNames(std::vector<std::string>& names) const {
  names.clear();
  for (const auto& entry : m_variables) names.push_back(entry.first);
}

// Ignored while counting is off. An entry whose sum returns to zero is removed, so +2 followed by
// -2 leaves no trace of the item.
void LocationFormProfile::AddItemCount(const std::string& name, int delta) {
  if (!m_countingOn) return;
  for (auto it = m_countedItems.begin(); it != m_countedItems.end(); ++it) {
    if (it->first != name) continue;
    it->second += delta;
    if (it->second == 0) m_countedItems.erase(it);
    return;
  }
  m_countedItems.emplace_back(name, delta);
}

// An item that is not listed gives false even for n = 0.
bool LocationFormProfile::HasItemCount(const std::string& name, int n) const {
  if (!m_countingOn) return false;
  for (const auto& [item, count] : m_countedItems)
    if (item == name) return static_cast<uint32_t>(count) >= static_cast<uint32_t>(n);
  return false;
}

// The order and width of these writes are the stream format, with no field tags: any change must
// be made in Read at the same place. Emitter and object states are written as last captured or
// read.
void LocationFormProfile::Write(cStream& stream) const {
  WriteRecordU32(stream, static_cast<uint32_t>(m_commands.size()));
  for (const cLocationCommand& command : m_commands) {
    StreamWriteString(stream, command.path);
    StreamWriteStringVector(stream, command.args);
    const auto type = static_cast<uint32_t>(command.type);
    stream.Write(&type, sizeof type);  // never byte-swapped
    WriteRecordFloat(stream, command.time);
  }
  WriteRecordTextMap(stream, m_objectNames);
  WriteRecordTextMap(stream, m_variables);
  WriteRecordU32(stream, static_cast<uint32_t>(m_emitters.size()));
  for (const cEmitterRecord& emitter : m_emitters) {
    StreamWriteString(stream, emitter.path);
    StreamWriteBool(stream, emitter.interrupted);
    StreamWriteBool(stream, emitter.looping);
    StreamWriteBool(stream, emitter.active);
    WriteStateBlock(stream, emitter.state);
  }
  StreamWriteString(stream, m_openWindow);
  StreamWriteString(stream, m_parentLocation);
  WriteRecordFloat(stream, m_runningTime);
  WriteRecordU32(stream, m_compactionCount);
  WriteStateBlock(stream, m_scriptThreads);
  WriteStateBlock(stream, m_scriptState);
  StreamWriteBool(stream, m_countingOn);
  WriteRecordU32(stream, static_cast<uint32_t>(m_countedItems.size()));
  for (const auto& [name, count] : m_countedItems) {
    StreamWriteString(stream, name);
    stream.WriteUInt32(&count);
  }
  WriteStateNode(stream, m_objectStates);
  WriteRecordU32(stream, m_mapFlags);
  WriteRecordU32(stream, static_cast<uint32_t>(m_events.size()));
  for (const std::string& event : m_events) StreamWriteString(stream, event);
  StreamWriteString(stream, m_music);
  WriteRecordU32(stream, static_cast<uint32_t>(m_extraEntries.size()));
  for (const cRecordExtraEntry& entry : m_extraEntries) {
    StreamWriteString(stream, entry.name);
    WriteRecordU32(stream, entry.first);
    StreamWriteBool(stream, entry.flag);
    WriteRecordU32(stream, entry.second);
  }
}

// Replaces the record section by section and stops at the first failure, leaving earlier sections
// new and later ones old, so after false the record should not be used.
bool LocationFormProfile::Read(cStateReader& reader) {
  m_commands.clear();
  uint32_t count = 0;
  if (!reader.Count(count, 16)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    cLocationCommand& command = m_commands.emplace_back();
    uint32_t type = 0;
    if (!reader.String(command.path) || !reader.StringVector(command.args) || !reader.U32(type) ||
        !reader.F32(command.time))
      return false;
    // The number is not checked against the known types; an unknown command is kept and written
    // out again.
    command.type = static_cast<int>(type);
  }
  if (!ReadRecordTextMap(reader, m_objectNames) || !ReadRecordTextMap(reader, m_variables)) return false;
  m_emitters.clear();
  if (!reader.Count(count, 11)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    cEmitterRecord& emitter = m_emitters.emplace_back();
    if (!reader.String(emitter.path) || !reader.Bool(emitter.interrupted) || !reader.Bool(emitter.looping) ||
        !reader.Bool(emitter.active) || !reader.Block(emitter.state))
      return false;
  }
  if (!reader.String(m_openWindow) || !reader.String(m_parentLocation) || !reader.F32(m_runningTime) ||
      !reader.U32(m_compactionCount) || !reader.Block(m_scriptThreads) || !reader.Block(m_scriptState) ||
      !reader.Bool(m_countingOn))
    return false;
  m_countedItems.clear();
  if (!reader.Count(count, 8)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    auto& [name, itemCount] = m_countedItems.emplace_back();
    if (!reader.String(name) || !reader.I32(itemCount)) return false;
  }
  // ReadStateNode adds to the children it finds, so the old tree has to be emptied first.
  m_objectStates = cObjectStateNode();
  if (!ReadStateNode(reader, m_objectStates, 0) || !reader.U32(m_mapFlags)) return false;
  m_events.clear();
  if (!reader.Count(count, 4)) return false;
  std::string event;
  for (uint32_t i = 0; i < count; ++i) {
    if (!reader.String(event)) return false;
    m_events.insert(event);
  }
  if (!reader.String(m_music)) return false;
  m_extraEntries.clear();
  if (!reader.Count(count, 13)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    cRecordExtraEntry& entry = m_extraEntries.emplace_back();
    if (!reader.String(entry.name) || !reader.U32(entry.first) || !reader.Bool(entry.flag) || !reader.U32(entry.second))
      return false;
  }
  return true;
}
