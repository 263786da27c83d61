#pragma once
// A panel of buttons pressed in the order of a code: a right button stays
// down, a wrong one sends every button up and the sequence starts again.
// Button i (from 1) stands for the letter first letter + i - 1; the code is
// a text of such letters. Members say where their buttons are, what the
// code is and what happens once it is entered. The saved text is "v"
// (solved), the letters entered so far, or "-".

#include <string>
#include <vector>

#include "hardcode/cCodeButton.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class cCodeButtonsLogic : public cHardcodeLogic {
 public:
  static constexpr int kNoButton = -1;

  cCodeButtonsLogic(const std::string& name, cGameObject* parent);

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override;
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  void AddButton(int number, cGameObject* searchRoot);
  // The code is entered: the member's reaction, solved, saved.
  void Accept();
  // Every button up, nothing entered; the right count stays.
  void ResetButtons();

  bool IsSolved() const { return m_solved; }
  const std::string& GetCurrentCode() const { return m_code; }
  const std::string& GetEntered() const { return m_entered; }
  int GetRightCount() const { return m_rightCount; }
  int GetHeldButton() const { return m_heldButton; }
  const std::vector<cCodeButton>& GetButtons() const { return m_buttons; }

 protected:
  // Sets the click area and adds the buttons; once, at the first start.
  virtual void CreateButtons() = 0;
  virtual void OnCodeAccepted() = 0;
  virtual void GetCode(std::string& code) = 0;

  void SetClickArea(cGameObject* area) { m_clickArea = area ? area->GetHandle() : cGameObjectHandle(); }

  char m_firstLetter = 'a';
  cSoundRef m_clickSound;

 private:
  int FindButtonUnderCursor() const;
  void PressButton();
  void ReleaseButton();
  // Moving off the panel or a blocked input cancels a press.
  void CancelHeldButton();
  int LetterIndex(char letter) const { return static_cast<unsigned char>(letter) - static_cast<unsigned char>(m_firstLetter); }

  std::vector<cCodeButton> m_buttons;
  cGameObjectHandle m_clickArea;
  std::string m_code;
  std::string m_entered;
  bool m_buttonsCreated = false;
  bool m_solved = false;
  int m_heldButton = kNoButton;
  int m_rightCount = 0;
};
