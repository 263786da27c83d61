#pragma once
// The flight of a found item's picture to the list line that names it: two
// pulses in place, then a curve to the line, turning, shrinking and fading,
// with the "i_spy_trail" emitter behind. The arrival is reported one key
// before the line is reached; once the keys and the trail have ended the
// flown objects go back where they were, hidden, through the location's log.
// Objects are held by weak handle: the location may delete them mid-flight.

#include "foundation/cMatrix4.h"
#include "gamepanel/cIspyItemRef.h"
#include "scene/cGameObjectHandle.h"
#include "scene/cKeyFrameAnimator.h"

class cTextIspyControl;

class cIspyItemFlight : public cKeyFrameAnimator {
 public:
  static constexpr float kReported = 1e20f;
  static constexpr float kFlightDepth = -1600.0f;
  static constexpr int kPathKeys = 19;
  static constexpr const char* kTrailName = "i_spy_trail";

  // Holds the item's objects and their places, and drives `flying`
  // (null: a flight that drives nothing).
  cIspyItemFlight(cTextIspyControl* owner, const cIspyItemRef& item, cGameObject* flying);
  ~cIspyItemFlight();
  cIspyItemFlight(const cIspyItemFlight&) = delete;
  cIspyItemFlight& operator=(const cIspyItemFlight&) = delete;

  // Two pulses (x 1.5 at 0.25 and 0.75) at `start`, a world matrix, ending
  // at 1.0; the alphas of the keys at 0.75 and 1.0 (both 1 for a flight).
  void AddPulseKeys(const cMatrix4& start, float alphaOut, float alphaEnd);
  // The path keys from `start` to the line at (tx, ty). False, adding
  // nothing, when the item already sits on its line.
  bool AddPathKeys(const cMatrix4& start, float tx, float ty);
  // The trail under the flying object's parent (by a deferred attachment).
  void StartTrail();
  void Start();

  // Arrival check, key step, trail follow.
  void Update(float dt);
  // Lets the trail end; true once it has, after Restore.
  bool IsTrailFinished();
  // The flown objects back at their places, hidden and logged hidden.
  void Restore();

  cTextIspyControl* owner = nullptr;
  cIspyItemRef item;
  float arrivalTime = 0.0f;
  cMatrix4 invMatrix;
  cMatrix4 objectMatrix;
  cGameObjectHandle trail;

 private:
  void ReportArrival();
  void RestoreObject(const cGameObjectHandle& handle, const cGameObjectHandle& parent, const cMatrix4& local);

  cGameObjectHandle m_flying;
  cGameObjectHandle m_object;
  cGameObjectHandle m_inv;
  cGameObjectHandle m_objectParent;
  cGameObjectHandle m_invParent;
  cGameObjectHandle m_location;
  bool m_restored = false;
};
