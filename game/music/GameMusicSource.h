#pragma once
// A named way of playing music that the game music manager makes current: the
// base of the four source types. Sources play only through the sound player's
// music calls, which keep one current music.

#include <string>
#include <vector>

class cStream;

// One parameter of a declared source; the value is empty for a bare key.
struct MusicParam {
  std::string key;
  std::string value;
};

class GameMusicSource {
 public:
  explicit GameMusicSource(const std::string& name) : m_name(name) {}
  virtual std::string GetTypeName() const { return "game_music_source_base"; }
  virtual ~GameMusicSource() = default;
  virtual void Start() {}
  virtual void Stop() {}
  virtual void Update(float dt) {}
  virtual void SetParams(const std::vector<MusicParam>& params) {}
  // The source's own state record inside the music state block.
  virtual void Save(cStream& stream) {}
  virtual void Load(cStream& stream) {}

  const std::string& GetName() const { return m_name; }

 protected:
  std::string m_name;
};

// Fade times of the music sources, seconds.
inline constexpr float kMusicSourceFade = 1.7f;
