#pragma once
// The game's options window: the engine's options window with the two
// difficulty boxes "window_options/casual" and "window_options/expert", which
// show and set the current profile's expert flag (the hint button's recharge
// reads it). Exactly one box is ticked once the window has shown with a
// profile; without one the boxes keep the scene's state. Main thread only.

#include <string>

#include "frontend/cGameOptions.h"

class cFormSlot;

class cGameModeOptions : public cGameOptions {
 public:
  // The scene is named like the window.
  cGameModeOptions(const std::string& name, cGameObject* parent);

  // Ticks the stored difficulty, then shows as the engine's window does.
  void Show() override;
  // Writes the boxes and the profile's flag; expert ends a tutorial on screen.
  void SetExpert(bool expert);
  void OnCheckboxClick(cGameObject* box);

  cGameObject* GetCasualBox() const { return m_casual; }
  cGameObject* GetExpertBox() const { return m_expert; }

 private:
  cGameObject* m_casual = nullptr;
  cGameObject* m_expert = nullptr;
  // Set while SetExpert writes the boxes: their own events are not choices.
  bool m_updating = false;
};

// Unless the slot holds a window or one is being built: builds a
// cGameModeOptions named like the slot, posts it under the slot's parent and,
// with show, shows it (the slot's created and shown callbacks hear of it).
void OpenGameModeOptions(cFormSlot& slot, bool show);
// The window's guide lines at the end of "show_lines" or "hide_lines" at once.
void SetLinesVisible(cGameObject* object, bool show);
