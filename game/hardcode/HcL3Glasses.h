#pragma once
// Five glasses ("object_N", picked up by "glass_N", shadow "shade_N", drop
// area "place_N") holding four drinks ("drink_N_1".."drink_N_4" under the
// glass) and one empty glass. A glass taken follows the cursor; a click
// over the place of the empty glass pours into it ("turn" on the carried
// glass, "full" and "hide" on the drinks), any other click puts it back.
// Drinks 3 0 1 2 and an empty fifth glass at the start; the put-back that
// finds 0 2 3 1 and the empty fifth raises "unlocked".

#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct GlassSlot {
  cGameObject* object = nullptr;
  cGameObject* glass = nullptr;
  cGameObject* shade = nullptr;
  cGameObject* place = nullptr;
  std::vector<cGameObject*> drinks;
  cMatrix4 home;
  int drink = -1;

  // -1 empties the glass. Instant poses the clips at their ends.
  void SetDrink(int index, bool instant);
  bool IsBusy() const;
};

class HcL3Glasses : public cHardcodeLogic {
 public:
  static constexpr int kSlotCount = 5;
  static constexpr float kCarryDepth = -800.0f;
  static constexpr float kHintEffectDelay = 1.0f;
  static const int kStartDrinks[kSlotCount];
  static const int kTargetDrinks[kSlotCount];

  HcL3Glasses(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_l3_glasses"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { name = m_held < 0 ? "finger" : "empty"; }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { HideHintOnLeave(); }
  void OnLocationStart() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  const std::vector<GlassSlot>& GetSlots() const { return m_slots; }
  int GetHeld() const { return m_held; }
  bool IsSolved() const { return m_solved; }

 private:
  void GatherPieces();
  bool IsAnySlotBusy() const;
  bool IsSolvedArrangement() const;
  void PutBack();
  void Pour(size_t target);
  int FindSlotWithDrink(int drink) const;

  std::vector<GlassSlot> m_slots;
  int m_held = -1;
  bool m_solved = false;
  bool m_gathered = false;
  cSoundRef m_takeSound;
  cSoundRef m_putSound;
  cSoundRef m_pourSound;
};
