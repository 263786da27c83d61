#pragma once
// Fades of scene objects and numbered countdown timers for one location.
// A fade shows the object (and its hidden ancestors) at once and animates the
// alpha of the outermost of them; when it ends, the object's final
// visibility and alpha go into the location's record so they survive a
// reload. Records hold their objects weakly: one whose object was deleted is
// dropped. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "scene/cGameObjectHandle.h"

class cGameObject;
class cLocationForm;

struct FadeRecord {
  // The object the fade was asked for; its path is recorded.
  cGameObjectHandle object;
  // The object whose colour changes: the outermost hidden ancestor at the
  // start, or the object itself.
  cGameObjectHandle fadedRoot;
  bool show = true;
  float timeLeft = 0;
  float duration = 0;
};

class cDelayManager {
 public:
  static constexpr int32_t kFirstTimerId = 10000;
  static constexpr float kDefaultFade = 0.5f;

  explicit cDelayManager(cLocationForm* form);
  // Drops fades and timers without finishing them.
  virtual ~cDelayManager();

  // Starts a fade (a negative duration is the default), turns a running one
  // of the other direction around, or leaves one of the same direction as
  // it is. With onlyReverse nothing new starts. A zero duration ends at once.
  void AddFade(cGameObject* object, bool show, bool onlyReverse, float duration);
  // Ends the object's fades in their final state, recording nothing.
  void StopFade(cGameObject* object);
  // Ends every fade and records each end state.
  void FinishAll();
  bool IsFadingOut(cGameObject* object) const;
  void Update(float dt);
  // The id of a new timer; ids are never reused.
  int32_t AddTimer(float seconds);
  // True when the id is not (or no longer) running.
  bool IsTimerExpired(int32_t id) const;
  size_t GetFadeCount() const { return m_fades.size(); }

 private:
  FadeRecord* FindFade(cGameObject* object);
  // Sets the alpha after the advance; true when the fade has ended.
  static bool AdvanceFade(FadeRecord& fade, float dt);
  static void EndFade(FadeRecord& fade);
  void RecordEndState(const FadeRecord& fade);

  cLocationForm* m_form;
  std::vector<FadeRecord> m_fades;
  std::map<int32_t, float> m_timers;
  int32_t m_nextTimerId = kFirstTimerId;
};
