#pragma once
// The modal window "rate_menu" that asks the player to rate the game. Built
// from the scene "rating" (asked by the game) or "window_rating" (from the
// menu, falling back to "rating"); placed under the scene's camera. Its
// answer (0 rate from a prompt, 1 no thanks, 2 remind me later, 3 rate from
// the menu) goes to the listener once the window has disappeared; then the
// window deletes itself. Picture buttons "but1", "but2", ... play "tap" on
// their first opaque child and "untap" at the next press.

#include <functional>
#include <string>

#include "scene/cGameForm.h"

class cRatingWindow : public cModalForm {
 public:
  enum eResult { kRate = 0, kNoThanks = 1, kRemind = 2, kRateFromMenu = 3 };
  using Listener = std::function<void(int result)>;

  cRatingWindow(bool fromMenu, Listener listener);
  // A window without any object closes at once with "no thanks".
  void Show() override;
  void Update(float dt) override;
  bool OnInput() override;
  void OnFinished() override;

  int GetResult() const { return m_result; }
  cGameObject* GetTapping() const { return m_tapping; }

 private:
  void LoadScene(const std::string& scene);
  void BindAnswer(const std::string& button, int result);
  void BindPictureButtons();
  void StartTap();
  void FinishUntap();

  Listener m_listener;
  int m_result = kRate;
  cGameObject* m_pressed = nullptr;
  cGameObject* m_tapping = nullptr;
  bool m_untapping = false;
  bool m_answered = false;
};
