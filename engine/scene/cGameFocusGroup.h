#pragma once
// "focus_group": moves a keyboard or controller focus among its direct
// children and presses the focused one. List mode steps through the children
// in order with a previous and a next key (or the stick); free mode picks the
// nearest child on screen in the pressed direction. Focus shows as the clips
// "focused" and "normal" on the children; pressing plays "pushed" and fires
// the child's "on_click". A child can take the focus when it is visible,
// enabled and its "not_focused" is not "true".

#include <string>

#include "scene/cGameObject.h"

class cInputManager;

class cGameFocusGroup : public cGameObject {
 public:
  static constexpr int kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208;
  static constexpr int kAcceptEnter = 256;  // keyboard summary slot, Enter
  static constexpr int kNoControlSlot = 15;
  static constexpr float kRepeatDelay = 0.5f;
  // Free-mode directions (y grows upwards).
  enum eDirection { fdLeft = 0, fdUp = 1, fdDown = 2, fdRight = 3 };

  cGameFocusGroup(const std::string& name, cGameObject* parent);

  using cGameObject::GetProperty;
  using cGameObject::SetProperty;

  void OnLoaded() override;
  bool OnInput() override;  // always false: the children get their input too
  void OnEnabledChanged() override;
  const char* GetTypeName() const override { return "focus_group"; }
  void Update(float dt) override;

  // False (and the focus dropped when it was this child) for a null child or
  // one that cannot take the focus.
  bool SetFocus(cGameObject* child);
  void FocusNext();
  void FocusPrevious();
  bool FocusDirection(int direction);

  static bool CanFocus(const cGameObject* child);
  // Null once the focused child has left the group.
  cGameObject* GetFocused() const { return IndexOf(m_focused) >= 0 ? m_focused : nullptr; }

  void SetFocusName(const std::string& name);
  // Any value turns the keys and the accept control back on; true selects
  // up/down, false left/right.
  void SetVertical(const bool& vertical);
  void SetKeysEnabled(bool enabled) { m_keysEnabled = enabled; }
  void SetAcceptEnabled(bool enabled) { m_acceptEnabled = enabled; }
  // slot * 256 + index; slot 15 turns accepting off.
  void SetAcceptControl(int control) { m_acceptControl = control; }
  void SetKeys(int previousKey, int nextKey);

 protected:
  // Plays the motion and then the keyframe clip of that name on the object.
  virtual void PlayState(cGameObject* object, const char* name);
  // Whether any motion or keyframe clip plays on the object.
  virtual bool IsAnimating(cGameObject* object);

 private:
  void ListInput(cInputManager& input);
  void FreeInput(cInputManager& input);
  void AcceptInput(cInputManager& input);
  bool StickToward(cInputManager& input, int key) const;
  void FocusFrom(int start, int step);
  void CheckFocusedChild();
  int IndexOf(const cGameObject* child) const;

  float m_repeatTimer = 0.0f;
  std::string m_focusName;
  cGameObject* m_focused = nullptr;
  int m_focusedIndex = -1;  // where the focused child sat, for its removal
  bool m_loop = false;
  bool m_lastEnabled = true;
  bool m_keysEnabled = true;
  bool m_acceptEnabled = true;
  bool m_freeControl = false;
  bool m_pressPending = false;
  float m_maxDist = 60.0f;
  int m_previousKey = kKeyLeft;
  int m_nextKey = kKeyRight;
  int m_acceptControl = kAcceptEnter;
};
