#pragma once
// Medals ("medal" N in their trays, taken by "c_medal" N) carried to up to
// six places ("c_medal" N "_place") of a board. A taken medal shows its
// picture "medals" N "_applied", which follows the cursor in front of the
// scene; a left click on a place puts it there (a medal already there jumps
// into the hand), a right click or a blocked screen sends it back. Every
// medal on one of the first places (one per medal) gives "complete".

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct MedalRecord {
  cGameObject* tray = nullptr;
  cGameObject* carried = nullptr;
  cGameObject* clickShape = nullptr;
  int place = -1;
  float depth = 0.0f;
};

class HcL7_4Medals : public cHardcodeLogic {
 public:
  static constexpr int kMaxPlaces = 6;
  static constexpr float kCarryDepth = -800.0f;
  static constexpr float kHintEffectDelay = 1.0f;

  HcL7_4Medals(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l7_4_medals"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { name = m_held < 0 ? "finger" : "empty"; }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { HideHintOnLeave(); }
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  const std::vector<MedalRecord>& GetMedals() const { return m_medals; }
  int GetHeld() const { return m_held; }
  bool IsSolved() const { return m_solved; }
  int FindFirstWrongMedal() const;

 private:
  void Gather();
  void SelectMedal(int medal);
  // A place beyond the board's (saved data) is ignored.
  void PlaceMedal(int medal, int place);
  void ReturnHeld();
  bool IsMedalHit(const MedalRecord& medal) const;

  std::vector<MedalRecord> m_medals;
  std::vector<cGameObject*> m_places;
  bool m_solved = false;
  bool m_started = false;
  int m_held = -1;
  cSoundRef m_takeSound;
  cSoundRef m_putSound;
  cSoundRef m_finalSound;
};
