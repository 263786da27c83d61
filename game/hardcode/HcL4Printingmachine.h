#pragma once
// A typewriter: the keys "button_N" type the word 7, 10, 12, 4. Every key
// steps the carriage with the location form's clip "click_n" (n keys typed);
// a wrong key sends it back with "return_n" once its step has played (none
// after a fourth key), and the lever "element_16" sends it back on request.
// The word typed: the form plays "open", "victory" sounds and the location
// gets "print_done". Typed keys are not saved: every location start returns
// the carriage.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

class HcL4Printingmachine : public cHardcodeLogic {
 public:
  enum eState { kIdle = 0, kPlaying = 1, kSolved = 2 };

  HcL4Printingmachine(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l4_printingmachine"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void GetState(std::string& state) override { state = m_state == kSolved ? "*" : ""; }
  void SetState(const std::string& state) override;

  int GetMachineState() const { return m_state; }
  const std::vector<int>& GetTyped() const { return m_typed; }

 private:
  void GatherKeys();
  void ReturnCarriage();
  bool IsWordTyped() const { return m_typed == m_word; }

  std::vector<cGameObject*> m_keys;
  cGameObject* m_returnLever = nullptr;
  std::vector<int> m_typed;
  std::vector<int> m_word{6, 9, 11, 3};
  bool m_gathered = false;
  std::string m_currentClip;
  int m_state = kIdle;
  cSoundRef m_clickSound;
  cSoundRef m_paperMoveSound;
  cSoundRef m_returnSound;
  cSoundRef m_victorySound;
};
