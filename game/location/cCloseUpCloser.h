#pragma once
// Closes a close-up when the player asks: a click on its close button, or a
// press outside its background picture. Finds the button and the background
// by fixed names and properties (a "fake background" without a shape stands
// in when the scene has none), disables the button while a nested close-up
// is open and tells the logic whether the cursor is outside. In main
// locations it closes nothing.

class cGameObject;
class cLocationForm;

class cCloseUpCloser {
 public:
  explicit cCloseUpCloser(cLocationForm* form);
  cCloseUpCloser(const cCloseUpCloser&) = delete;
  cCloseUpCloser& operator=(const cCloseUpCloser&) = delete;

  // The first update after a show does nothing.
  void Reset() { m_updated = false; }
  // Before the logic's input; never consumes it.
  bool ProcessInput();
  // The close button's click; false when something nearer was clicked.
  bool OnCloseClicked(cGameObject* object);
  // True when it closed the close-up.
  bool Update(float dt);

  cGameObject* GetBackground() const { return m_background; }
  cGameObject* GetCloseButton() const { return m_closeButton; }
  // False while the cursor is outside the background during an armed press.
  bool IsInside() const { return m_inside; }
  bool IsArmed() const { return m_armed; }

 private:
  void FindBackground(cGameObject* frame);
  void RefreshCloseButtonState();
  bool IsOutsidePressDue(bool pressed);

  cLocationForm* m_form;
  cGameObject* m_background = nullptr;
  cGameObject* m_closeButton = nullptr;
  bool m_updated = false;
  bool m_hasHandler = false;
  bool m_closeClicked = false;
  bool m_armed = false;
  bool m_inside = true;
};
