#pragma once
// The form every full-screen minigame derives from. Built from the scene
// named like the minigame id, it lives in the camera's space in front of
// the location (flattened in depth), fades in along the shared fade curve,
// switches the game panel to its minigame panel while it runs and keeps the
// result ("win" or empty) that the waiting script reads. After a win it
// plays its finish, closes itself once the finish is over and the panel's
// end effect is 30 % through, and its parent deletes it.
//
// Without a game screen (the development start) every panel, camera and
// manager step is skipped. Main thread only.

#include <string>
#include <vector>

#include "gui/cFadingForm.h"

class cLocationForm;

class cMinigameBase : public cFadingForm {
 public:
  static constexpr const char* kWin = "win";
  // The statistics counter of won minigames.
  static constexpr int kWonCounter = 2;

  cMinigameBase(const std::string& name, cGameObject* parent);
  ~cMinigameBase() override;

  void Update(float dt) override;
  void Show() override;
  void Hide() override;
  void SelectState(int state) override;
  bool OnAppear(float dt) override;
  // The form is finished: the hint button works again.
  void OnFinished() override;

  // True when the minigame may close after its result is "win"; also what
  // Skip asks after FinishNow.
  virtual bool IsCompleted() { return true; }
  // Puts the puzzle into its solved end state (Skip).
  virtual void FinishNow() {}

  // Once only: the result, the panel's end effect, the finish and the
  // won-minigames counter of the current player.
  void Win();
  // The hint button's skip: solves the puzzle; when that leaves it completed
  // but not won, the result and the finish follow, uncounted.
  void Skip();
  // The finish animations in order, then the final sound.
  void PlayFinish();
  // The one finish animation (replaces any earlier one).
  void SetFinishAnimation(const std::string& name);
  // The cursor shape while the minigame runs; "" keeps the game cursor's.
  void SetCursor(const std::string& name);
  // The location whose objects hide while this "fullscreen" minigame works.
  void SetHostLocation(cLocationForm* location) { m_hostLocation = location; }
  // A dialog over the minigame: this form stops taking input and leaves the
  // modal stack. Nothing without a game screen.
  void ShowDialog(const std::string& locationName, const std::string& dialogName);

  const std::string& GetResult() const { return m_result; }
  // Read-only state text for tests: "result=<result>", then each minigame's
  // own parts after a blank. The game never calls it.
  virtual std::string DescribeState() const { return "result=" + m_result; }
  const std::string& GetTextKey() const { return m_textKey; }
  const cMatrix4& GetBaseTransform() const { return m_baseTransform; }

 protected:
  bool IsFinishOver();
  bool MayCloseAfterWin();
  void PlayEndEffect();

  cLocationForm* m_hostLocation = nullptr;
  cMatrix4 m_baseTransform;
  std::string m_result;
  std::string m_textKey;
  std::vector<std::string> m_finishAnimations;
  cFormSoundRef m_finalSound;
};

// The minigame between its Show and its Hide (or its end), else null.
extern cMinigameBase* g_activeMinigame;
