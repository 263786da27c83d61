#pragma once
// What the script code uses of the in-game screen: the current location, the
// game panel and the diary's locations map. The screen answers through this
// until it is reached directly (GetGameMainForm); tests install a double.

class cGameObject;
class cLocationForm;
class cMusicManagerBase;

class IGameScreen {
 public:
  virtual ~IGameScreen() = default;
  // The current top-level location form, or null.
  virtual cLocationForm* GetCurrentLocation() = 0;
  // The game panel form, or null.
  virtual cGameObject* GetGamePanel() = 0;
  // The diary's locations-map page, or null without a diary or before the
  // page is built.
  virtual cGameObject* GetLocationsMap() = 0;
  // The game music takes a changed location music; nothing without a music
  // manager.
  virtual void ResumeMusic() {}
  // The game music, or null without one.
  virtual cMusicManagerBase* GetGameMusic() { return nullptr; }
  // The panel announces a new diary page; nothing without a panel.
  virtual void AddDiaryPage() {}
};

// The running game screen, or null while no game runs.
IGameScreen* GetGameScreen();
// Its current location, or null.
cLocationForm* GetGameScreenLocation();
void SetGameScreen(IGameScreen* screen);
