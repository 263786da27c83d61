#pragma once
// The vertebrae minigame: a row of vertebrae ("vertebra_1", ...) in the
// wrong order; a click selects one ("light"), a click on another makes the
// two change slots, sliding sideways in front of the others. Every vertebra
// back in its own slot (the place where the scene holds it) wins. The start
// order comes from the "start_order" setting or a fixed shuffle; the slide
// speed from "swap_speed". Nothing is saved. Main thread only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"
#include "sound/cResourceSound.h"

struct VertebraRecord {
  cGameObject* m_object = nullptr;
  cGameObject* m_click = nullptr;  // "vertebra_click_<n>"; null: never clicked
  cVector3 m_home;                 // the x of record k is the x of slot k
  int m_slot = 0;
  cKeyFrameAnimator m_animator;
  bool m_lit = false;
};

class MinigameL7_4Vertebral : public cMinigameBase {
 public:
  static constexpr const char* kId = "l7_4_minigames_vertebral";

  MinigameL7_4Vertebral(const std::string& name, cGameObject* parent);
  ~MinigameL7_4Vertebral() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  // "sel=<record> slots=<slot of each vertebra> moved=0|1 done=0|1".
  std::string DescribeState() const override;

  // The starting slot of each of `count` vertebrae: character i of the order
  // names (from "1") the vertebra in slot i. An order that does not name
  // every vertebra exactly once gives the fixed shuffle (seed 10, then the
  // generator is reseeded from the clock) and `usable` false.
  static std::vector<int> StartSlots(const std::string& order, size_t count, bool& usable);

  const std::vector<VertebraRecord>& GetVertebrae() const { return m_vertebrae; }

 private:
  void Highlight(int index);
  void ArrangeVertebrae(float duration);
  bool IsSwapSpeedUsable() const;

  std::vector<VertebraRecord> m_vertebrae;
  std::vector<int> m_order;
  int m_selected = -1;
  bool m_moved = false;
  bool m_done = false;
  std::string m_startOrder;
  float m_swapSpeed = 0.0f;
  cSoundRef m_selectSound;
  cSoundRef m_moveSound;
};
