#pragma once
// The fade between two pictures of the screen: started on a target form, it
// captures the target's picture (states 1 and 2), plays its effect (3) and
// goes idle (0) again. For now each state lasts one frame and the effect
// draws nothing: the switches that wait on it run their real course.

#include <string>

#include "foundation/SingletoneBase.h"

class cGameForm;

class cScreenFade : public cSingleton<cScreenFade> {
 public:
  enum { kIdle = 0, kStarted = 1, kCapturing = 2, kPlaying = 3 };

  // Ignored unless idle; an empty scene name is the default effect.
  void StartWithScene(cGameForm* target, const std::string& effectScene);
  void Start(cGameForm* target) { StartWithScene(target, std::string()); }
  // Once a frame, from the game's update.
  void Update(float dt);
  int GetState() const { return m_state; }
  bool IsIdle() const { return m_state == kIdle; }
  // Captured: neither started nor capturing.
  bool HasCaptured() const { return m_state != kStarted && m_state != kCapturing; }
  const std::string& GetEffectScene() const { return m_effectScene; }
  cGameForm* GetTarget() const { return m_target; }

 private:
  int m_state = kIdle;
  cGameForm* m_target = nullptr;
  std::string m_effectScene;
};

cScreenFade* GetScreenFade();
