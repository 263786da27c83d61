/*
 * Keeps named music sources in a map and a stack of names whose top is the one that plays.
 * SetSource, LeaveLocation and Load change the top through ActivateSource. Pausing and ducking are
 * separate reasons for silence, and a source is started when neither holds: Resume leaves the
 * start to Update while a sound plays over the music, and Update leaves it to Resume while paused.
 * Save and Load must agree on field order, down to the records the sources write themselves.
 */
#include "music/GameMusicManager.h"

#include <utility>

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "foundation/cStream.h"
#include "music/GameMusicSourceLoop.h"
#include "music/GameMusicSourceOnce.h"
#include "music/GameMusicSourceOnceAndPlay.h"
#include "music/GameMusicSourcePlaylist.h"
#include "music/GameMusicPlayer.h"

namespace {

// "key: \"value\"" or "\"key\"", joined by ", ".
std::string MusicParamsText(const std::vector<MusicParam>& params) {
  std::string text;
  for (const MusicParam& param : params) {
    if (!text.empty()) text += ", ";
    text += param.value.empty() ? "\"" + param.key + "\"" : param.key + ": \"" + param.value + "\"";
  }
  return text;
}

// Sounds shorter than 1.2 s keep the music silent this long (or until they end).
constexpr float kDuckingShortSound = 2.2f;

// Length minus 1.2 s, so the music comes back shortly before the sound ends: 10 s gives 8.8 s. A 1
// s sound gives -0.2 and takes the fixed 2.2 s instead. An unknown length gives 0, which the next
// Update with a positive dt uses up.
float DuckingTimeOf(const std::string& soundName) {
  const float length = GetGameMusicPlayer().GetSoundLength(soundName);
  if (length < 0.0f) return 0.0f;
  const float time = length - 1.7f + 0.5f;
  return time < 0.0001f ? kDuckingShortSound : time;
}

}  // namespace

GameMusicManager::GameMusicManager() : cMusicManagerBase("music manager", nullptr) {
  // Save stores these type names, so a renamed one makes LoadEntry stop at records written under
  // the old name.
  m_factory.Register("loop", &CreateMusicSourceLoop);
  m_factory.Register("once", &CreateMusicSourceOnce);
  m_factory.Register("playlist", &CreateMusicSourcePlaylist);
  m_factory.Register("once_and_play", &CreateMusicSourceOnceAndPlay);
}

GameMusicManager::~GameMusicManager() {
  for (auto& [name, entry] : m_sources) delete entry.source;
}

GameMusicSource* GameMusicManager::CreateSource(const std::string& type, const std::string& name,
                                                const std::vector<MusicParam>& params) const {
  return m_factory.Create(m_factory.FindIndex(type), name, params);
}

const GameMusicManager::MusicSourceEntry* GameMusicManager::FindEntry(const std::string& name) const {
  auto it = m_sources.find(name);
  return it == m_sources.end() ? nullptr : &it->second;
}

GameMusicManager::MusicSourceEntry* GameMusicManager::TopEntry() {
  if (m_current.empty()) return nullptr;
  auto it = m_sources.find(m_current.back());
  return it == m_sources.end() ? nullptr : &it->second;
}

GameMusicSource* GameMusicManager::TopSource() const {
  if (m_current.empty()) return nullptr;
  const MusicSourceEntry* entry = FindEntry(m_current.back());
  return entry ? entry->source : nullptr;
}

std::string GameMusicManager::GetCurrentSourceName() const {
  return m_current.empty() ? std::string() : m_current.back();
}

void GameMusicManager::AddSource(const std::string& name, const std::string& type,
                                 const std::vector<MusicParam>& params, bool oneLocation) {
  DK_LOG("GameMusic: adding source \"%s\": %s%s (%s)", name.c_str(), type.c_str(), oneLocation ? " oneloc" : "",
         MusicParamsText(params).c_str());
  auto it = m_sources.find(name);
  if (it == m_sources.end()) {
    m_sources[name] = MusicSourceEntry{type, params, CreateSource(type, name, params), oneLocation};
    return;
  }
  MusicSourceEntry& entry = it->second;
  entry.oneLocation = oneLocation;
  entry.params = params;
  if (entry.type == type) {
    if (entry.source) entry.source->SetParams(params);
    return;
  }
  // The old source's music plays on until the player's current music changes.
  delete entry.source;
  entry.source = CreateSource(type, name, params);
  entry.type = type;
}

void GameMusicManager::SetSource(const std::string& name) {
  const std::string current = GetCurrentSourceName();
  if (name == current) return;
  if (MusicSourceEntry* entry = TopEntry()) {
    if (entry->source) entry->source->Stop();
    // A one-location top goes before the new name comes in. With the stack [theme, cave], where
    // cave is one-location, setting an ordinary forest gives [forest], and setting a one-location
    // boss gives [theme, boss].
    if (entry->oneLocation) m_current.pop_back();
  }
  ActivateSource(name);
}

void GameMusicManager::ActivateSource(const std::string& name) {
  auto it = m_sources.find(name);
  if (it == m_sources.end()) return;
  MusicSourceEntry& entry = it->second;
  // While paused or ducked the name still goes on the stack, and Resume or Update starts the
  // source later.
  if (entry.source && !m_paused && m_ducking.empty()) entry.source->Start();
  // A one-location name is pushed so that the one below can return; an ordinary name replaces the
  // top. A call with the top's own name, as from LeaveLocation and Load, leaves the stack as it
  // was.
  if (m_current.empty() || (entry.oneLocation && name != m_current.back()))
    m_current.push_back(name);
  else
    m_current.back() = name;
}

void GameMusicManager::LeaveLocation() {
  MusicSourceEntry* entry = TopEntry();
  if (!entry || !entry->oneLocation) return;
  if (entry->source) entry->source->Stop();
  m_current.pop_back();
  if (!m_current.empty()) ActivateSource(m_current.back());
}

void GameMusicManager::Pause() {
  if (m_paused) return;
  m_paused = true;
  if (GameMusicSource* source = TopSource()) source->Stop();
}

void GameMusicManager::Resume() {
  if (!m_paused) return;
  m_paused = false;
  GameMusicSource* source = TopSource();
  // If a sound still plays over the music, Update starts the source when the last ducking entry
  // goes.
  if (source && m_ducking.empty()) source->Start();
}

void GameMusicManager::PlayOverMusic(const std::string& sound) {
  m_ducking.push_back(DuckingEntry{sound, DuckingTimeOf(sound)});
  // Repeating Stop while paused or already ducked is harmless, because the source types ignore it
  // once stopped.
  if (GameMusicSource* source = TopSource()) source->Stop();
}

void GameMusicManager::Update(float dt) {
  // Taken before the loop, so Start is called in the one frame where the last entry goes and not
  // in each quiet frame.
  const bool wasDucking = !m_ducking.empty();
  for (auto it = m_ducking.begin(); it != m_ducking.end();) {
    it->timeLeft -= dt;
    // An entry goes when its sound has ended or its time has run out, whichever comes first.
    if (!GetGameMusicPlayer().IsSoundPlaying(it->sound) || it->timeLeft < 0.0f)
      it = m_ducking.erase(it);
    else
      ++it;
  }
  GameMusicSource* source = TopSource();
  if (!source) return;
  if (wasDucking && m_ducking.empty() && !m_paused) source->Start();
  source->Update(dt);
}

void GameMusicManager::Save(cStream& stream) {
  StreamWriteStringList(stream, m_current);
  StreamWriteU32(stream, static_cast<uint32_t>(m_ducking.size()));
  for (const DuckingEntry& entry : m_ducking) {
    StreamWriteString(stream, entry.sound);
    stream.WriteUInt32(&entry.timeLeft);
  }
  StreamWriteU32(stream, static_cast<uint32_t>(m_sources.size()));
  for (const auto& [name, entry] : m_sources) {
    StreamWriteString(stream, name);
    StreamWriteString(stream, entry.type);
    StreamWriteBool(stream, entry.oneLocation);
    StreamWriteU32(stream, static_cast<uint32_t>(entry.params.size()));
    for (const MusicParam& param : entry.params) {
      StreamWriteString(stream, param.key);
      StreamWriteString(stream, param.value);
    }
    StreamWriteBool(stream, entry.source != nullptr);
    if (entry.source) entry.source->Save(stream);
  }
}

void GameMusicManager::Load(cStream& stream) {
  if (stream.GetSize() == 0) return;
  StreamReadStringList(stream, m_current);
  uint32_t duckingCount = 0;
  StreamReadU32(stream, duckingCount);
  // Each entry takes at least 8 bytes: a short block never sizes the vector.
  if (duckingCount > stream.GetBytesLeft() / 8) duckingCount = 0;
  m_ducking.resize(duckingCount);
  for (DuckingEntry& entry : m_ducking) {
    StreamReadString(stream, entry.sound);
    StreamReadFloat(stream, entry.timeLeft);
  }
  uint32_t entryCount = 0;
  StreamReadU32(stream, entryCount);
  // The work is done in the condition. A count that is too large ends the loop once the bytes run
  // out, because LoadEntry then returns false; the entries read before stay.
  for (uint32_t i = 0; i < entryCount && LoadEntry(stream); ++i) {
  }
  // Must come after the sources are read, since ActivateSource looks the name up among them.
  if (!m_current.empty()) ActivateSource(m_current.back());
}

// False when the rest of the block cannot be read: a cut block, or a stored
// source of a type this build does not know (its record has no length).
bool GameMusicManager::LoadEntry(cStream& stream) {
  std::string name;
  MusicSourceEntry loaded;
  bool hasSource = false;
  uint32_t paramCount = 0;
  if (!StreamReadString(stream, name) || !StreamReadString(stream, loaded.type)) return false;
  StreamReadBool(stream, loaded.oneLocation);
  // Bounds the resize below: with 40 bytes left, a count above 5 is refused.
  if (!StreamReadU32(stream, paramCount) || paramCount > (stream.GetBytesLeft()) / 8) return false;
  loaded.params.resize(paramCount);
  for (MusicParam& param : loaded.params)
    if (!StreamReadString(stream, param.key) || !StreamReadString(stream, param.value)) return false;
  if (stream.GetBytesLeft() == 0) return false;
  StreamReadBool(stream, hasSource);
  if (hasSource) {
    loaded.source = CreateSource(loaded.type, name, loaded.params);
    if (!loaded.source) {
      DK_WARNING("GameMusic: stored source \"%s\" has unknown type \"%s\"; the rest of the music state is lost",
                 name.c_str(), loaded.type.c_str());
      return false;
    }
    loaded.source->Load(stream);
  }
  // A new name gets an entry with a null source, so the delete is harmless; a source declared
  // before the load is replaced. The move copies the pointer, and loaded frees nothing when it
  // goes out of scope.
  MusicSourceEntry& entry = m_sources[name];
  delete entry.source;
  entry = std::move(loaded);
  return true;
}

cMusicManagerBase* NewGameMusicManager() { return new GameMusicManager(); }

void InstallGameMusic() {
  sGameScreenCreators creators = GetGameScreenCreators();
  if (creators.music) return;
  // Changed in a local copy, so the other creators are put back as they were.
  creators.music = &NewGameMusicManager;
  SetGameScreenCreators(std::move(creators));
}
