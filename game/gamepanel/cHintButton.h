#pragma once
// The panel's hint button: its object is the panel's descendant "hint".
// Recharge and the hint search come later; for now it only takes its
// object's interactive state.

class cGameObject;

class cHintButton {
 public:
  explicit cHintButton(cGameObject* panel);
  virtual ~cHintButton() = default;
  virtual void Update(float dt) {}
  virtual bool ProcessInput() { return false; }
  // Null when the panel has no "hint" object.
  cGameObject* GetButtonObject() const { return m_button; }
  void SetInteractive(bool interactive);

 private:
  cGameObject* m_button = nullptr;
};
