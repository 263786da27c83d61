#pragma once
// The doll in the panel's hint area ("panel_hint"), child "mascot" of
// "inv_panel". It carries the hint charge (the running time of
// "hint_progress" on the hint area is the recharge time), plays idles while
// the hint is ready, and changes its look with the artifact level 0..4 the
// scripts raise. Its whole state is a short text the panel keeps in the
// profile: 'a'/'n' (doll away), the charge ('f' and the progress, 'r', 'i'
// or 'e'), ':' and the level.

#include <string>
#include <vector>

#include "scene/cGameObject.h"
#include "scene/cGameObjectHandle.h"
#include "shell/GameScreenBases.h"

class GamePanelMascot : public cGameObject, public cPanelMascotBase {
 public:
  enum eChargeState { kStartCharge = 0, kCharging = 1, kChargeComplete = 2, kReady = 3, kSpent = 4 };
  static constexpr int kLevelCount = 5;
  static constexpr float kIdleBaseDelay = 9.0f;
  static constexpr float kIdleDelaySpread = 4.0f;

  GamePanelMascot(const std::string& name, cGameObject* parent, cGameObject* hintArea);
  ~GamePanelMascot() override;
  const char* GetTypeName() const override { return "mascot"; }
  void Update(float dt) override;

  // The hint area is hidden, or the charge is complete.
  bool CanUseHint() const;
  // The doll goes away ("hint") or only points ("just_hint").
  void UseHint(bool sendDollAway);
  void SetChargeDuration(float seconds);
  float GetChargeDuration() const { return m_chargeDuration; }
  void CompleteHintCharge() override;
  void RestartHintCharge() override;
  int GetLevel() const { return m_level; }
  // Clamped to 0..4; quick puts the look on at once, otherwise the artifact
  // animation plays and the look changes near its end.
  virtual void SetLevel(int level, bool quick);
  bool IsArtifactAnimationPlaying() const;

  std::string SaveState() const;
  void LoadState(const std::string& text);

  cGameObject* GetHintArea() const { return m_chargeObject.Get(); }
  int GetChargeState() const { return m_chargeState; }
  bool IsPaused() const { return m_paused; }
  bool IsDollAway() const { return m_dollAway; }
  const std::string& GetCurrentIdle() const { return m_currentIdle; }
  float GetIdleTimer() const { return m_idleTimer; }
  cGameObject* GetArtifactObject() const { return m_artifactObject.Get(); }

 private:
  void CancelIdle();
  void UpdateCharge(float dt);
  void UpdateReady(float dt);
  void UpdateArtifact();
  void ApplyLook();
  void ChangeLook();
  void PlayArtifactAnimation(int level);
  void PlayExchange();
  bool IsPauseRequested() const;

  int m_chargeState = kStartCharge;
  float m_idleTimer = 0.0f;
  float m_chargeDuration = 6.0f;
  bool m_paused = false;
  bool m_dollAway = false;
  int m_level = 0;
  bool m_lookApplied = false;
  cGameObjectHandle m_chargeObject;
  cGameObjectHandle m_doll;
  cGameObjectHandle m_oldDoll;
  cGameObjectHandle m_artifactObject;
  std::vector<std::string> m_idleAnimations{"idle", "idle", "idle", "psora"};
  std::string m_currentIdle;
};
