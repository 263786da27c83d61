/*
 * Runs the shared life of a minigame form, from loading its scene through the fade-in and play to
 * closing after a win. Win or Skip records the result and starts the finish; neither closes the
 * form. Update polls that result together with the form state, the finish animations and the panel
 * effect, and calls Hide once they agree. Hide and the destructor both take the form out of the
 * objects manager and clear g_activeMinigame if it still points here.
 */
#include "minigame/cMinigameBase.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cLinearCurve.h"
#include "frontend/cProfileManager.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameStatistics.h"

cMinigameBase* g_activeMinigame = nullptr;

namespace {

// The panel's end effect must be this far through before a won minigame closes.
constexpr float kMinigameCloseEffectProgress = 0.3f;

cGamePanelBase* MinigameScreenPanel() {
  GameMainForm* game = GetGameMainForm();
  return game ? game->GetPanel() : nullptr;
}

// The object or one of its visible descendants is under the mouse.
bool IsMouseOverMinigamePanelTree(cGameObject* object) {
  // The starting object's own visibility is not tested, but a hidden child cuts off its whole
  // branch.
  if (IsMouseOverObject(object)) return true;
  for (cGameObject* child : object->GetChildren())
    if (child->IsVisible() && IsMouseOverMinigamePanelTree(child)) return true;
  return false;
}

}  // namespace

cMinigameBase::cMinigameBase(const std::string& name, cGameObject* parent) : cFadingForm(name, parent) {
  SetLayered(true);
  if (cSceneResource* scene = cSceneResource::Find(name)) {
    if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(scene);
  }
  // Depth shrinks to a hundredth around z = -900: a point at z = 50 in the scene lands at -899.5.
  m_baseTransform.SetScaleTranslation(cVector3(0.0f, 0.0f, -900.0f), cVector3(1.0f, 1.0f, 0.01f));
  GetTransform().m_local = m_baseTransform;
  GetTransform().m_worldDirty = true;
  m_textKey = "minigames\\" + name;
  // The second key is taken without a lookup, so a name with neither text keeps the "ce" key.
  if (GetTextManager()->GetText(m_textKey).empty()) m_textKey = "ce\\minigames\\" + name;
  m_deleteWhenFinished = true;
}

cMinigameBase::~cMinigameBase() {
  // Deleted without Hide (its parent went with the game screen): readers of
  // the pointer must not see a dead form.
  if (g_activeMinigame == this) g_activeMinigame = nullptr;
  // A form closed through Hide has already sent its name there, so the manager can get the same
  // name twice.
  if (GameMainForm* game = GetGameMainForm())
    if (cObjectsManagerBase* objects = game->GetGameObjectsManager()) objects->RemoveMinigame(GetName());
}

void cMinigameBase::Show() {
  g_activeMinigame = this;
  GetCursorSystem()->SetCursor("cursor");
  GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  PlayAnimation(this, "start");
  // A "win" left from an earlier run would make Win return early and let Update close the form as
  // soon as it works.
  m_result.clear();
  cFadingForm::Show();
  PlayAnimation(this, "main");
  GameMainForm* game = GetGameMainForm();
  cGamePanelBase* panel = MinigameScreenPanel();
  if (!game || !panel) return;
  panel->SetPanelType(1, 0.5f, 0.0f);
  panel->SetMinigameTitle(m_textKey);
  if (cHintButtonBase* hint = panel->GetHintButton()) hint->StartRecharge();
  if (cPanelMascotBase* mascot = panel->GetMascot()) mascot->RestartHintCharge();
  panel->SetHouseAndDiaryVisible(false);
  game->SetPanelVisible(true, false);
}

void cMinigameBase::Hide() {
  if (cLocationForm* location = GetGameMainLocation()) {
    location->ResetCamera();
    SetFadeTime(kFadeTime);
  }
  cFadingForm::Hide();
  if (GameMainForm* game = GetGameMainForm()) {
    if (cGamePanelBase* panel = game->GetPanel()) {
      if (m_result == kWin) panel->SetPanelType(0, 0.5f, 0.0f);
      panel->SetHouseAndDiaryVisible(true);
      if (cPanelMascotBase* mascot = panel->GetMascot()) mascot->CompleteHintCharge();
    }
    if (cObjectsManagerBase* objects = game->GetGameObjectsManager()) objects->RemoveMinigame(GetName());
  }
  // The comparison matters when another minigame was shown in the meantime: its pointer must stay.
  if (g_activeMinigame == this) g_activeMinigame = nullptr;
}

void cMinigameBase::Update(float dt) {
  if (cLocationForm* location = GetGameMainLocation()) {
    // Computed afresh on each update so that the form follows the camera. Without a main location
    // the transform set earlier stays.
    GetTransform().m_local = location->GetCameraMatrix() * m_baseTransform;
    GetTransform().m_worldDirty = true;
  }
  // A win during the fade-in waits here until the form reaches gfsWorking. The final sound is not
  // waited for.
  if (!m_result.empty() && GetState() == gfsWorking && IsFinishOver() && IsCompleted() && MayCloseAfterWin())
    Hide();
  cFadingForm::Update(dt);
}

bool cMinigameBase::IsFinishOver() {
  // With no finish animations none_of gives true, so such a minigame counts as finished at once.
  return std::none_of(m_finishAnimations.begin(), m_finishAnimations.end(),
                      [this](const std::string& name) { return IsAnimationPlaying(this, name); });
}

bool cMinigameBase::MayCloseAfterWin() {
  cGamePanelBase* panel = MinigameScreenPanel();
  // A missing panel or an effect that is not playing holds nothing up. While it plays, progress
  // 0.29 still waits and 0.3 lets the form close.
  return !panel || !panel->IsEffectPlaying() || panel->GetEffectProgress() >= kMinigameCloseEffectProgress;
}

void cMinigameBase::SelectState(int state) {
  // GetState still gives the old state because the base call comes last, so selecting the same
  // state again leaves the location alone. Dropping the pointer after the objects return makes
  // that step happen once.
  if (m_hostLocation && state != GetState()) {
    if (state == gfsWorking) {
      m_hostLocation->HideSceneObjects(true, {this});
    } else if (state == gfsDisappear) {
      m_hostLocation->HideAllSceneObjects(false);
      m_hostLocation = nullptr;
    }
  }
  cFadingForm::SelectState(state);
}

bool cMinigameBase::OnAppear(float dt) {
  if (!GetGameMainLocation()) return cFadingForm::OnAppear(dt);
  SetFadeLeft(GetFadeLeft() - dt);
  const float fadeTime = GetFadeTime();
  const float elapsed = fadeTime - GetFadeLeft();
  // The curve takes elapsed seconds and its result is divided by the fade time. With a fade of 0.5
  // s and 0.3 s left, elapsed is 0.2; a curve value of 0.25 there gives alpha 0.5.
  const float alpha = std::clamp(GetSharedFadeCurve().Evaluate(elapsed) / fadeTime, 0.0f, 1.0f);
  if (IsLayered()) {
    // The layered form, which the constructor selects, ends at zero or below without setting alpha
    // again. The other path sets alpha first and needs the time left to be below zero.
    if (GetFadeLeft() <= 0.0f) return cGameForm::OnAppear(dt);
    SetFadeAlpha(alpha);
    return false;
  }
  SetFadeAlpha(alpha);
  return GetFadeLeft() < 0.0f && cGameForm::OnAppear(dt);
}

void cMinigameBase::OnFinished() {
  if (cGamePanelBase* panel = MinigameScreenPanel())
    if (cHintButtonBase* hint = panel->GetHintButton()) hint->SetEnabled(true);
}

void cMinigameBase::PlayEndEffect() {
  if (cGamePanelBase* panel = MinigameScreenPanel()) panel->PlayEndEffect();
}

void cMinigameBase::Win() {
  // Makes repeated calls harmless, so a minigame may report its win on several frames without a
  // second effect or count.
  if (m_result == kWin) return;
  m_result = kWin;
  PlayEndEffect();
  PlayFinish();
  if (cProfileManager::GetCurrentProfile()) GetGameStatistics()->AddCounter(kWonCounter);
}

void cMinigameBase::Skip() {
  if (m_result == kWin) return;
  FinishNow();
  // FinishNow may itself have called Win; the second test then keeps the effect and finish from
  // starting twice. A puzzle still not completed keeps its empty result and stays open.
  if (!IsCompleted() || m_result == kWin) return;
  m_result = kWin;
  PlayEndEffect();
  PlayFinish();
}

void cMinigameBase::PlayFinish() {
  for (const std::string& name : m_finishAnimations) PlayAnimation(this, name);
  if (m_finalSound)
    if (IFormSounds* sounds = GetFormSounds()) sounds->PlaySound(m_finalSound.Get(), false, 0.0f, 1.0f);
}

void cMinigameBase::SetFinishAnimation(const std::string& name) {
  m_finishAnimations.assign(1, name);
}

void cMinigameBase::SetCursor(const std::string& name) {
  GameMainForm* game = GetGameMainForm();
  // Outside a working game screen the cursor is set directly and an empty name becomes "cursor".
  // Otherwise the name is a request to the game's cursor manager, dropped while the mouse is over
  // the panel or the cursor is locked.
  if (!game || game->GetState() != gfsWorking) {
    GetCursorSystem()->SetCursor(name.empty() ? "cursor" : name);
    return;
  }
  if (cGamePanelBase* panel = game->GetPanel())
    if (IsMouseOverMinigamePanelTree(panel)) return;
  if (name.empty()) return;
  cCursorManagerBase* cursor = game->GetCursorManager();
  if (cursor && !cursor->IsLocked()) cursor->RequestCursorName(name);
}

void cMinigameBase::ShowDialog(const std::string& locationName, const std::string& dialogName) {
  GameMainForm* game = GetGameMainForm();
  if (!game) return;
  game->ShowDialog(locationName, dialogName);
  SetEnabled(false);
  GetSceneManager()->SetModal(this, false);
}
