#pragma once
// "sound": plays, loops and stops sounds through the location's sound
// manager (which remembers loops), plays a sound unremembered
// ("just_play"), and silences or restarts every location sound along the
// close-up chain. "fade" and "no_music" apply to the whole command. A thread
// waiting below it waits until the sounds it played have ended.

#include <cstdint>
#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cLocationSoundManager;

class cSoundCmd : public cCommand {
 public:
  enum class SoundMode : int32_t {
    Play = 0,
    Loop = 1,
    LoopGlobal = 2,
    PlayGlobal = 3,
    Stop = 4,
    SuspendAll = 5,
    RestartAll = 6,
    JustPlay = 7,
  };
  struct SoundEntry {
    SoundMode mode = SoundMode::Play;
    std::string sound;  // the resource name
    bool exists = false;
  };

  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  bool CanRun() override;
  std::string GetName() const override { return "sound"; }
  void BuildHints(cHintNode& node) override { BuildChildHints(node); }

  const std::vector<SoundEntry>& GetSounds() const { return m_sounds; }

 private:
  void RunEntry(const SoundEntry& entry);
  cLocationSoundManager* ScriptSounds() const;

  std::vector<SoundEntry> m_sounds;
  bool m_fade = false;
  bool m_noMusic = false;
};
