/*
 * Fetches the game form and its music manager anew on each call, and does nothing if either is
 * missing.
 */
#include "music/GameMusic.h"

#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

void ResumeGameMusic() {
  GameMainForm* screen = GetGameMainForm();
  cMusicManagerBase* music = screen ? screen->GetMusicManager() : nullptr;
  if (music) music->Resume();
}
