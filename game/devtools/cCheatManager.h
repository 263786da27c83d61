#pragma once
// The cheat-mode flag of the whole game, and while it is on, the pointer
// slides of the developer gestures. The optional "cheat_manager" object fires
// "on_slide_left/right/up/down" each time a slide ends, and "on_multy_touch"
// first when the slide was made with Ctrl held; a Ctrl-held upward slide also
// toggles the scene manager's input-blocked (debug outline) flag.

#include "foundation/SingletoneBase.h"
#include "foundation/SharedPtr.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectHandle.h"

class cCheatManager : public cSingleton<cCheatManager> {
 public:
  // Gesture codes.
  static constexpr int kNone = 0, kLeft = 1, kRight = 2, kUp = 3, kDown = 4;
  // A slide must be longer than this, in scene units.
  static constexpr float kMinSlide = 100.0f;

  cCheatManager() = default;
  // The cheat object stays with the scene tree.
  ~cCheatManager() override = default;

  bool IsCheatMode() const { return m_cheatMode; }
  // The object comes with enable and createObject both true and goes with
  // either false; the message window says the new state when asked.
  void SetCheatMode(bool enable, bool showMessage, bool createObject);
  // Once per frame (from the cheat object): the code of a slide that ended
  // in this frame, else 0; multi says whether Ctrl was seen during it.
  int Update(bool& multi);
  cGameObject* GetCheatObject() const { return m_cheatObject.Get(); }

 private:
  void BeginGesture();
  int ClassifyGesture();
  static bool IsCtrlOrDepth();
  static void PointerPosition(float out[3]);

  float m_gestureStart[3] = {0, 0, 0};
  bool m_tracking = false;
  int m_lastGesture = kNone;
  bool m_multi = false;
  bool m_cheatMode = false;
  cGameObjectHandle m_cheatObject;
};

cCheatManager* GetCheatManager();

// "cheat_manager": no model; each frame fires the events of the slide the
// cheat manager reports. Built outside the tree, it moves under "camera" at
// the next scene update.
class cCheatObject : public cGameObject {
 public:
  cCheatObject();
  void Update(float dt) override;

 private:
  void Fire(const SharedPtr<cObjectHandler>& slot);

  SharedPtr<cObjectHandler>& m_onMultyTouch;
  SharedPtr<cObjectHandler>& m_onSlideLeft;
  SharedPtr<cObjectHandler>& m_onSlideRight;
  SharedPtr<cObjectHandler>& m_onSlideUp;
  SharedPtr<cObjectHandler>& m_onSlideDown;
};
