#pragma once
// The base of every puzzle that lives inside a location scene: it registers
// with the logic of the location form it sits in, which drives it through
// the virtual operations below (click, cursor, hover, hint, start, leave,
// skip, state text). An optional skip button charges over its "progress"
// clip and lets the player skip the puzzle. The puzzle's state is kept in
// the location variable "__" + type + "_state": the skip stage letter
// ("p" with the progress), a TAB, then the puzzle's own text.

#include <string>

#include "scene/cGameGeometry.h"
#include "scene/cGameObjectHandle.h"

class cLocationForm;

class cHardcodeLogic : public cGameGeometry {
 public:
  enum eSkipStage { kSkipHidden = 0, kSkipArmed = 1, kSkipCharging = 2, kSkipCharged = 3, kSkipUsed = 4 };
  static constexpr float kSkipFadeSeconds = 0.001f;

  cHardcodeLogic(const std::string& name, cGameObject* parent);
  ~cHardcodeLogic() override;

  void Update(float dt) override;

  // Driven by the location logic: every input pass while hovered.
  virtual void OnClick() {}
  // A non-empty text requests that cursor while hovered.
  virtual void GetCursorName(std::string& name) {}
  virtual bool IsMouseOver();
  // True when the puzzle showed a hint itself.
  virtual bool TryHint() { return false; }
  virtual void OnLocationLeave() {}
  // The location is shown: puzzles find their parts and call LoadState.
  virtual void OnLocationStart() {}
  // The puzzle finishes itself.
  virtual void Skip() {}
  virtual void GetState(std::string& state) {}
  virtual void SetState(const std::string& state) {}
  // The type part of the saved variable's name.
  virtual std::string GetType() const { return GetTypeName(); }

  // Binds the button (its "on_click" skips) and shows it for the stage.
  void SetSkipButton(cGameObject* button);
  cGameObject* GetSkipButton() const { return m_skipButton.Get(); }
  void RefreshSkipButton();
  // Hidden <-> armed, on the puzzle's request.
  void ArmSkipButton();
  void DisarmSkipButton();
  // The puzzle is solved: a shown button fades out; the stage is "used".
  void EndSkipButton();
  int GetSkipStage() const { return m_skipStage; }
  float GetSkipProgress() const { return m_progress; }

  // The variable in the owner location's record; without one a scratch text
  // emptied at every call.
  std::string& GetLocationVariable(const std::string& name);
  std::string GetStateVariableName() const { return "__" + GetType() + "_state"; }
  void SaveState();
  void LoadState();

  cLocationForm* GetOwner() const { return m_owner; }
  // The owner's logic is going; nothing may reach it any more.
  void ForgetOwner() { m_owner = nullptr; }

 private:
  void OnSkipClick(cGameObject* clicked);
  void FadeOutSkipButton();
  void ShowSkipButtonParent();
  void ApplySkipPrefix(const std::string& prefix);

  cLocationForm* m_owner = nullptr;
  cGameObjectHandle m_skipButton;
  int m_skipStage = kSkipArmed;
  float m_progress = 0.0f;
};
