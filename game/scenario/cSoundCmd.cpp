/*
 * Turns each item into a sound entry or a flag for the whole command, then runs the entries in
 * order. Entries go to the sounds of the script's own form, to those of the location on screen, or
 * straight to the music player. Since the flags are read only when the command runs, "fade" and
 * "no_music" affect every entry that uses them, even ones listed earlier.
 */
#include "scenario/cSoundCmd.h"

#include <algorithm>

#include "foundation/XmlUtils.h"
#include "music/GameMusicPlayer.h"
#include "location/cLocationForm.h"
#include "scenario/IGameScreen.h"
#include "shell/GameScreenBases.h"

namespace {

cSoundCmd::SoundMode SoundModeOf(const std::string& keyword) {
  using Mode = cSoundCmd::SoundMode;
  if (keyword == "play") return Mode::Play;
  if (keyword == "loop") return Mode::Loop;
  if (keyword == "loop_global") return Mode::LoopGlobal;
  if (keyword == "play_global") return Mode::PlayGlobal;
  if (keyword == "suspend_all") return Mode::SuspendAll;
  if (keyword == "restart_all") return Mode::RestartAll;
  if (keyword == "just_play") return Mode::JustPlay;
  // Any other keyword, an empty one included, means stop.
  return Mode::Stop;
}

}  // namespace

void cSoundCmd::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (name == "fade") {
    m_fade = true;
  } else if (name == "no_music") {
    m_noMusic = true;
  } else {
    SoundEntry entry{SoundModeOf(name), XmlGetAttribute(&node, "arg", "")};
    // Looked up once here, so RunEntry and CanRun can skip an unknown sound without asking the
    // player again.
    entry.exists = GetGameMusicPlayer().HasSound(entry.sound);
    m_sounds.push_back(entry);
  }
}

cLocationSoundManager* cSoundCmd::ScriptSounds() const {
  cLocationForm* form = GetContext() ? GetContext()->form : nullptr;
  return form ? &form->GetLocationSounds() : nullptr;
}

void cSoundCmd::Start() {
  for (const SoundEntry& entry : m_sounds) RunEntry(entry);
}

void cSoundCmd::RunEntry(const SoundEntry& entry) {
  // The two "all" modes name no sound, so a failed lookup must not stop them.
  const bool needsSound = entry.mode != SoundMode::SuspendAll && entry.mode != SoundMode::RestartAll;
  if (needsSound && !entry.exists) return;
  cLocationForm* current = GetGameScreenLocation();
  cLocationSoundManager* own = ScriptSounds();
  // With no location on screen, the global modes fall back to the script's own form; when that is
  // missing too, nothing is played.
  cLocationSoundManager* global = current ? &current->GetLocationSounds() : own;
  switch (entry.mode) {
    case SoundMode::Play:
    case SoundMode::Loop:
    case SoundMode::PlayGlobal:
    case SoundMode::LoopGlobal: {
      const bool isGlobal = entry.mode == SoundMode::PlayGlobal || entry.mode == SoundMode::LoopGlobal;
      cLocationSoundManager* target = isGlobal ? global : own;
      if (!target) return;
      target->PlaySound(entry.sound, entry.mode == SoundMode::Loop || entry.mode == SoundMode::LoopGlobal, m_fade);
      IGameScreen* screen = GetGameScreen();
      cMusicManagerBase* music = screen ? screen->GetGameMusic() : nullptr;
      if (m_noMusic && music) music->PlayOverMusic(entry.sound);
      return;
    }
    case SoundMode::Stop:
      // The sound may have been started by a local or a global entry, so both places are told to
      // stop it.
      if (own) own->StopSound(entry.sound, m_fade);
      if (current) current->GetLocationSounds().StopSound(entry.sound, m_fade);
      return;
    case SoundMode::SuspendAll:
    case SoundMode::RestartAll:
      // Covers the location on screen and the chain of close-ups open above it; without a location
      // the loop does nothing.
      for (cLocationForm* form = current; form; form = form->GetOpenCloseUp()) {
        if (entry.mode == SoundMode::SuspendAll)
          form->GetLocationSounds().StopAllSounds();
        else
          form->GetLocationSounds().ResumeAllSounds();
      }
      return;
    case SoundMode::JustPlay:
      // Goes past the location sound managers, so it needs no form and works for a detached
      // script.
      GetGameMusicPlayer().PlaySound(entry.sound, false, m_fade ? 0.5f : 0.0f, 1.0f);
      return;
  }
}

bool cSoundCmd::CanRun() {
  GameMusicPlayer& player = GetGameMusicPlayer();
  return std::none_of(m_sounds.begin(), m_sounds.end(), [&](const SoundEntry& entry) {
    // Only "play" entries hold the command back: with "loop" rain and "play" door, just the door
    // is checked. Loops and global sounds are never waited for.
    return entry.mode == SoundMode::Play && entry.exists && player.IsSoundPlaying(entry.sound);
  });
}
