#pragma once
// The engine's options window "Options Menu": window mode, wide screen, sound
// and music volumes, cursor kind and low quality, all under the scene's
// "window_options". Every setting goes to the configuration the moment its
// control changes; the device, the sound manager and the cursor follow their
// bindings, and the window also asks the device to apply its mode where the
// mode changed. The owner binds the form's own events "close", "help" and
// "back_to_mmenu". Every control is optional. Main thread only.

#include <string>

#include "foundation/SharedPtr.h"
#include "scene/cGameForm.h"
#include "scene/cObjectHandler.h"

// Set by the game's start-up before any options window shows.
extern int g_optionsHideCursorChoice;  // 1: the three cursor boxes hide
extern int g_optionsHideWindowMode;    // 1: the fullscreen box hides
extern int g_optionsNoWidescreen;      // 1: the widescreen box is disabled
extern int g_optionsHideLowQuality;    // 1: the low_quality box hides
// What low quality switches: 8 texture format, 1 screen size 800 x 600,
// 2 no vertical sync, 4 software cursor.
extern int g_lowQualityEffects;

class cGameOptions : public cModalForm {
 public:
  static constexpr int kEventShown = 1000014;
  static constexpr int kTokenSoundChanged = 1000026, kTokenMusicChanged = 1000027, kTokenBothChanged = 1000028;
  static constexpr int kTokenSupport = 1000029, kTokenTellAFriend = 1000021, kTokenSubscribe = 1000011;
  static constexpr int kTokenAchievements = 1000031;

  cGameOptions(const std::string& scene, cGameObject* parent);

  // Loads every control from the configuration, then shows modally.
  void Show() override;
  // Follows a change of the screen size.
  void Update(float dt) override;
  // On a small screen a press on the fullscreen box explains why it is off.
  bool OnInput() override;
  void OnSubscribe(cGameObject* sender);

  bool IsSoundChanged() const { return m_soundChanged; }
  bool IsMusicChanged() const { return m_musicChanged; }

 private:
  cGameObject* Control(const std::string& name) const;
  void Bind(cGameObject* control, const char* event, void (cGameOptions::*handler)(cGameObject*));
  void BindControls();
  bool IsFullScreen() const;
  void LoadWindowMode();
  void LoadCursorBoxes();
  void LoadLowQuality();
  void LoadSliders();
  // Enabled only in full screen on a screen of another aspect ratio.
  void UpdateWidescreenBox(bool fullScreen);
  static void Raise(SharedPtr<cObjectHandler>& slot, cGameObject* form);

  void OnFullscreen(cGameObject* box);
  void OnWidescreen(cGameObject* box);
  void OnSoundSlider(cGameObject* slider);
  void OnMusicSlider(cGameObject* slider);
  void OnSoundPlus(cGameObject* button) { StepSlider(button, 10, m_soundChanged); }
  void OnSoundMinus(cGameObject* button) { StepSlider(button, -10, m_soundChanged); }
  void OnMusicPlus(cGameObject* button) { StepSlider(button, 10, m_musicChanged); }
  void OnMusicMinus(cGameObject* button) { StepSlider(button, -10, m_musicChanged); }
  void StepSlider(cGameObject* button, int step, bool& changed);
  void OnHardwareCursor(cGameObject* box);
  void OnSystemCursor(cGameObject* box);
  void OnColorCursor(cGameObject* box);
  void OnLowQuality(cGameObject* box);
  void OnClose(cGameObject* sender);
  void OnHelp(cGameObject*) { Raise(m_helpSlot, this); }
  void OnToMainMenu(cGameObject*) { Raise(m_backSlot, this); }
  void OnSupport(cGameObject* sender);
  void OnTellAFriend(cGameObject* sender);
  void OnAchievements(cGameObject* sender);

  SharedPtr<cObjectHandler>& m_backSlot;
  SharedPtr<cObjectHandler>& m_helpSlot;
  SharedPtr<cObjectHandler>& m_closeSlot;
  bool m_soundChanged = false;
  bool m_musicChanged = false;
  bool m_largeScreen = true;
  cGameObject* m_widescreen = nullptr;
  // Set while Show moves the sliders: that is no change of the volumes.
  bool m_loadingSliders = false;
};
