#pragma once
// A row of numbered buttons ("1", "2", ... with click areas "c_1", ...)
// pressed in the order of the code "correct_code". Until the profile says
// the player has learnt it ("location_2_4.classics_code" at least 1) every
// press is undone once its clip ends and the heroine remarks on it. The
// skip button shows only once the code is known.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct ClassicsButton {
  cGameObject* m_button = nullptr;
  cGameObject* m_clickArea = nullptr;
  bool m_pressed = false;
};

class HcL2_4Classics : public cHardcodeLogic {
 public:
  HcL2_4Classics(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l2_4_classics"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void Skip() override;
  void GetState(std::string& state) override { state = m_solved ? std::string("*") : m_entered; }
  void SetState(const std::string& state) override;

  bool IsSolved() const { return m_solved; }
  const std::string& GetEntered() const { return m_entered; }
  const std::vector<ClassicsButton>& GetButtons() const { return m_buttons; }
  static bool IsCodeKnown();
  // The button the code wants next, else the first unpressed one; -1 when
  // every button is down.
  int NextButtonIndex() const;

 private:
  bool IsAnyButtonAnimating() const;
  void ReleaseButtons();
  void Solve();
  static void SayPhraseOnce(const std::string& phraseId);

  std::vector<ClassicsButton> m_buttons;
  bool m_solved = false;
  bool m_gathered = false;
  std::string m_entered;
  std::string m_correctCode;
  cSoundRef m_pressSound;
  cSoundRef m_wrongSound;
};
