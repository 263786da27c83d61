#pragma once
// A chest lid with a row of rune slots ("closed_rune" N, the slot's click
// shape and the overlay shown while it turns). A click turns a slot to its
// next picture ("eoh", "feon", "hagel", "man", "peorth" + N, the missing ones
// left out) under its overlay for 0.3 s; the chest opens ("complete") when
// the first three slots show pictures 2, 0, 1 once the last turn has ended.
// Its pieces are found in the first update after each start.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"

struct RuneRecord {
  cGameObject* m_closedRune = nullptr;
  std::vector<cGameObject*> m_pictures;
  float m_lockTime = 0.0f;
  int m_index = 0;
};

class HcL8_6Chest : public cHardcodeLogic {
 public:
  static constexpr float kTurnSeconds = 0.3f;

  HcL8_6Chest(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}
  const char* GetTypeName() const override { return "hc_l8_6_chest"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationStart() override { m_started = false; }
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  bool IsSolved() const { return m_solved; }
  const std::vector<RuneRecord>& GetRunes() const { return m_runes; }
  // The first of the first three slots off the pattern, or -1.
  int FindFirstWrongRune() const;

 private:
  void GatherPieces();
  void ShowPicture(RuneRecord& rune, int index);

  std::vector<RuneRecord> m_runes;
  bool m_started = false;
  bool m_solved = false;
};
