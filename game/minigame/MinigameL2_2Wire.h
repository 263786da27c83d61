#pragma once
// The switches and wires minigame: numbered switches ("switch_1", ...), each
// with its wire and light, must be turned on in number order. A right
// switch lights its wire and light; every second right switch fires a
// lightning bolt ("lightning_1" to "lightning_3"), a lamp sound and a step
// of the "pointer". A wrong switch undoes everything: the switches go off,
// wires, lights and bolts run back, the pointer returns and the count
// starts again. The sixth right switch wins once its bolt step is over.
// While anything moves, clicks are ignored. Nothing is saved. Main thread
// only.

#include <string>
#include <vector>

#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

struct WireSwitch {
  cGameObject* m_switch = nullptr;
  cGameObject* m_wire = nullptr;   // null when absent
  cGameObject* m_light = nullptr;  // null when absent
  bool m_switched = false;         // turned on since the last reset
  bool m_correct = false;          // turned on in its turn
};

class MinigameL2_2Wire : public cMinigameBase {
 public:
  static constexpr const char* kId = "l2_2_minigames_wire";
  static constexpr int kWinCount = 6;

  MinigameL2_2Wire(const std::string& name, cGameObject* parent);
  ~MinigameL2_2Wire() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  // "count=C busy=0|1 on=<one digit a switch, 1 when switched>".
  std::string DescribeState() const override;

  const std::vector<WireSwitch>& GetSwitches() const { return m_switches; }

 private:
  void PlayLightning();
  bool IsAnythingMoving();
  void ResetSwitches();

  std::vector<WireSwitch> m_switches;
  std::vector<cGameObject*> m_bolts;
  cGameObject* m_pointer = nullptr;
  int m_count = 0;
  bool m_busy = false;
  bool m_wrongPending = false;
  bool m_rightPending = false;
  cSoundRef m_wrongSound;
  cSoundRef m_rightSound;
  cSoundRef m_lampSound;
};
