#pragma once
// The bead lock: rings "part_N" of eight positions, each turned one step up
// by "button_up_N" and one step down by "button_down_N" or by a click on
// its shape "click_N" (ring clips "move_<from>_<to>" one step up). It opens
// when every ring shows its digit of the correct code. The ring positions
// are published as the variable "__lock_code" of "location_3_1", and the
// display poses its own rings from it, so another scene shows the code.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct BeadPart {
  cGameObject* m_ring = nullptr;
  cGameObject* m_up = nullptr;
  cGameObject* m_down = nullptr;
  cGameObject* m_click = nullptr;
  int m_value = 0;  // 0..7
};

struct BeadButton {
  enum eLook { kNormal = 0, kHovered = 1, kPressed = 2 };
  int m_look = kNormal;
  cGameObject* m_button = nullptr;
};

class HcL3_1Lock : public cHardcodeLogic {
 public:
  static constexpr int kPositions = 8;

  HcL3_1Lock(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l3_1_lock"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override;
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  bool IsSolved() const { return m_solved; }
  const std::vector<BeadPart>& GetParts() const { return m_parts; }
  const std::vector<BeadButton>& GetButtons() const { return m_buttons; }
  // The index of the button the next step needs, or -1.
  int FindHintButton() const;
  std::string CodeText() const;

 private:
  void SetButtonLook(BeadButton& button, bool hovered, bool pressed);
  // Every ring with a digit of the correct code shows it.
  bool IsCodeSet() const;

  std::vector<BeadPart> m_parts;
  std::vector<BeadButton> m_buttons;
  bool m_bound = false;
  bool m_solved = false;
  std::string m_correctCode;
  std::string m_startingCode;
  cSoundRef m_clickUp;
  cSoundRef m_clickDown;
  cSoundRef m_victory;
};

// Rings "part_N" posed as the published code; no input of its own.
class HcL3_1LockDisplay : public cHardcodeLogic {
 public:
  HcL3_1LockDisplay(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l3_1_lock_display"; }

  void OnLocationStart() override;
  // Follows the published code on every input pass; its children get none.
  bool OnInput() override;

  const std::string& GetCode() const { return m_code; }

 private:
  void ShowCode();

  std::vector<cGameObject*> m_parts;
  std::string m_code;
  std::string m_taken;  // the published text ShowCode last took
  bool m_bound = false;
};

// Poses the ring at a position, as the end of the step up to it.
void PoseBeadRing(cGameObject* ring, int value);
// A code character as a ring position: anything but '0'..'7' reads 0.
int BeadValueOf(const std::string& code, size_t index);
