#include "scenario/cSublocationCmd.h"

#include "foundation/XmlUtils.h"
#include "music/GameMusicPlayer.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "scenario/cDelayManager.h"
#include "scenario/cHintNode.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

namespace {

void PlaySublocationSound(const std::string& sound) { GetGameMusicPlayer().PlaySound(sound, false, 0.0f, 1.0f); }

}  // namespace

void cSublocationCmd::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (name == "instant_close") {
    m_instantClose = true;
  } else if (name == "no_fade") {
    m_noFade = true;
  } else if (name == "fullscreen") {
    m_fullscreen = true;
  } else if (!name.empty()) {
    m_closeUpName = name;
    m_sound = XmlGetAttribute(&node, "arg", "window");
  }
}

void cSublocationCmd::OnAttach() {
  // A close waiting on the old form's timer waits again from Update.
  m_closePending = false;
  m_missing = false;
}

// Made on the first opening, not when the script is attached: a close-up
// made in advance runs its own script while hidden (an i-spy close-up would
// fill the panel's list before the player opens it).
cLocationForm* cSublocationCmd::GetCloseUp(cLocationForm& owner) {
  if (m_form || m_missing) return m_form;
  // Its models share one material controller per subset.
  cSharedMaterialsScope shared;
  m_form = owner.GetSublocations().GetOrCreate(m_closeUpName);
  m_missing = !m_form;
  return m_form;
}

bool cSublocationCmd::ClosesLater() const {
  return m_closeUpName.empty() && m_parent && m_parent->GetName() != "delay";
}

void cSublocationCmd::Start() {
  cLocationForm* owner = ContextForm();
  if (!owner) return;
  if (!IsClose()) {
    GameMainForm* screen = GetGameMainForm();
    m_skipped = screen && !screen->IsPanelVisible();
    if (!m_skipped) Open(*owner);
    return;
  }
  if (m_closePending) return;
  if (ClosesLater()) {
    m_closePending = true;
    m_closeTimer = owner->GetDelays().AddTimer(kCloseDelay);
    return;
  }
  CloseNow(*owner);
}

void cSublocationCmd::Open(cLocationForm& owner) {
  if (!owner.IsLeaving()) {
    cLocationForm* form = GetCloseUp(owner);
    m_opened = true;
    if (form && !form->GetChildren().empty()) {
      form->PrepareMaterials();
      form->SetFullscreen(m_fullscreen);
      cLocationForm* opened = owner.GetSublocations().Open(form);
      if (m_noFade && opened) opened->SelectState(gfsWorking);
      const bool ispy = form->IsIspyName();
      if (!m_fullscreen || !ispy) PlaySublocationSound(m_sound);
      if (ispy && !owner.IsIspyName()) PlaySublocationSound("i_spy_begin");
    }
  }
  owner.SetLeaving(false);
}

// Without the fade the form that closes goes straight to its end: the flag
// goes only to a form that is about to hide, since it acts on the form's
// next state change.
void cSublocationCmd::CloseNow(cLocationForm& owner) {
  cLocationForm* closing = owner.GetOpenCloseUp();
  if (!closing || closing->GetState() != gfsWorking) closing = owner.GetParentLocation() ? &owner : nullptr;
  if (m_noFade && closing && closing->GetState() == gfsWorking) closing->SetSkipAppear(true);
  owner.GetSublocations().CloseActive(false);
}

CommandStatus cSublocationCmd::Update() {
  if (m_skipped) return CommandStatus::NotTriggered;
  cLocationForm* owner = ContextForm();
  if (!owner) return CommandStatus::Done;
  if (m_closePending) {
    if (!owner->GetDelays().IsTimerExpired(m_closeTimer)) return CommandStatus::Running;
    m_closePending = false;
    CloseNow(*owner);
    return CommandStatus::Done;
  }
  if (ClosesLater()) {
    // A close that waited when the location was saved: Start is not called
    // again after the reload.
    m_closePending = true;
    m_closeTimer = owner->GetDelays().AddTimer(kResumedCloseDelay);
    return CommandStatus::Running;
  }
  cLocationForm* form = m_opened ? owner->GetSublocations().FindByName(m_closeUpName) : owner->GetOpenCloseUp();
  if (m_instantClose || !form || !form->IsVisible()) return CommandStatus::Done;
  return CommandStatus::Running;
}

void cSublocationCmd::CollectProcessing(std::vector<cCommand*>& list) {
  if (m_processing && m_form) list.push_back(this);
  for (const std::unique_ptr<cCommand>& child : m_children) child->CollectProcessing(list);
}

void cSublocationCmd::BuildHints(cHintNode& node) {
  if (IsClose()) {
    cCommand::BuildHints(node);
    return;
  }
  const HintContext& context = GetHintContext();
  cLocationForm* owner = ContextForm();
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  const bool listed =
      owner && owner->IsIspyName() && m_form && panel && panel->IsIspyObject(m_form->GetSceneRoot());
  if (listed) node.children.emplace_back().Init(hlOpenSubLocAny, m_closeUpName, std::string(), context.position);
  cHintNode& added = node.children.emplace_back();
  added.Init(listed ? hlAction : hlOpenSubLocAny, m_closeUpName, std::string(), context.position);
  BuildChildHints(added);
}
