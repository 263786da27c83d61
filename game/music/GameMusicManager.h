#pragma once
// The game screen's music: scripts declare named sources of the four types;
// the top of a stack of current names plays. One-location sources stack over
// the one that played before and drop off when the player leaves. Pause is a
// flag, not a counter. Sounds played over the music silence it until they
// end (or until 1.2 s before their end). The whole state is one block in the
// player's profile. Main thread only.

#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/cObjectFactory.h"
#include "shell/GameScreenBases.h"

class GameMusicManager : public cMusicManagerBase {
 public:
  struct MusicSourceEntry {
    std::string type;
    std::vector<MusicParam> params;
    GameMusicSource* source = nullptr;  // owned; null for an unregistered type
    bool oneLocation = false;
  };
  struct DuckingEntry {
    std::string sound;
    float timeLeft = 0.0f;
  };

  GameMusicManager();
  ~GameMusicManager() override;
  GameMusicManager(const GameMusicManager&) = delete;
  GameMusicManager& operator=(const GameMusicManager&) = delete;

  void Update(float dt) override;

  void AddSource(const std::string& name, const std::string& type, const std::vector<MusicParam>& params,
                 bool oneLocation) override;
  void SetSource(const std::string& name) override;
  void LeaveLocation() override;
  void Pause() override;
  void Resume() override;
  bool IsPaused() const override { return m_paused; }
  std::string GetCurrentSourceName() const override;
  void PlayOverMusic(const std::string& sound) override;
  void Save(cStream& stream) override;
  void Load(cStream& stream) override;

  const std::list<std::string>& GetCurrentStack() const { return m_current; }
  const std::vector<DuckingEntry>& GetDucking() const { return m_ducking; }
  const MusicSourceEntry* FindEntry(const std::string& name) const;

 private:
  void ActivateSource(const std::string& name);
  GameMusicSource* TopSource() const;
  MusicSourceEntry* TopEntry();
  GameMusicSource* CreateSource(const std::string& type, const std::string& name,
                                const std::vector<MusicParam>& params) const;
  bool LoadEntry(cStream& stream);

  cObjectFactory<GameMusicSource, const std::string&, const std::vector<MusicParam>&> m_factory;
  bool m_paused = false;
  std::list<std::string> m_current;
  std::map<std::string, MusicSourceEntry> m_sources;
  std::vector<DuckingEntry> m_ducking;
};

// The game screen's creator of its music manager.
cMusicManagerBase* NewGameMusicManager();
// Makes it the game screen's music member unless one is installed already
// (tests install theirs before start-up).
void InstallGameMusic();
