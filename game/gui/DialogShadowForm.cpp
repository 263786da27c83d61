/*
 * Drives the parts behind a running dialog from the bits in m_mode. OnLoaded looks the parts up
 * and applies the mode, SetMode picks the panel and the text object that SetText writes to, and
 * presses go on to the dialog manager as either a skip or a request for the next phrase. A skip is
 * finished later by Update, which takes the button away once its clip has ended. Parts missing
 * from the scene stay null and are passed over.
 */
#include "gui/DialogShadowForm.h"

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "gui/cDialogManager.h"
#include "scene/AnimationUtils.h"

namespace {
const char kShadowHideSkipClip[] = "hide_skip";

void SetShadowPartVisible(cGameObject* object, bool visible) {
  if (object) object->SetVisible(visible);
}

}  // namespace

DialogShadowForm::DialogShadowForm(const std::string& name, cGameObject* parent) : cSimpleForm(name, parent) {}

void DialogShadowForm::OnLoaded() {
  cSimpleForm::OnLoaded();
  m_skip = FindChildRecursive("skip");
  m_smallPanel = FindChildRecursive("small_panel");
  m_largePanel = FindChildRecursive("large_panel");
  m_continue = FindChildRecursive("ctc");
  m_back = FindChildRecursive("back");
  m_text = m_smallPanel ? m_smallPanel->FindChildRecursive("text") : FindChildRecursive("text");
  // Applies the mode stored so far. The initial 3 contains kModeBack (2) but not kModeLarge (4),
  // so the small panel shows and "back" is allowed.
  SetMode(m_mode);
  DialogShadowForm* self = this;
  if (m_skip)
    m_skip->SetEventHandler("on_mouse_down",
                            SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) { self->OnSkipPressed(); })));
  if (m_continue)
    m_continue->SetEventHandler("on_click",
                                SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) { self->Continue(); })));
}

cGameObject* DialogShadowForm::PanelText(cGameObject* panel) const {
  return panel ? panel->FindChildRecursive("text") : nullptr;
}

void DialogShadowForm::SetMode(int mode) {
  m_mode = mode;
  const bool large = (mode & kModeLarge) != 0;
  SetShadowPartVisible(m_back, (mode & kModeBack) != 0);
  SetShadowPartVisible(m_smallPanel, !large);
  SetShadowPartVisible(m_largePanel, large);
  SetShadowPartVisible(m_continue, large);
  // A panel without its own "text" leaves m_text on the object found before, so SetText still has
  // a target.
  if (cGameObject* text = PanelText(large ? m_largePanel : m_smallPanel)) m_text = text;
}

void DialogShadowForm::SetText(const std::u16string& text) {
  if (!m_text) return;
  SetShadowPartVisible((m_mode & kModeLarge) ? m_largePanel : m_smallPanel, true);
  SetWideStringProperty(m_text, "text", text);
}

void DialogShadowForm::HideTextPanels() {
  // Mode 6 becomes 2 here, which also moves m_text back to the small panel. SetMode shows that
  // panel, so the hiding has to come after it.
  if (m_mode & kModeLarge) SetMode(m_mode & ~kModeLarge);
  SetShadowPartVisible(m_smallPanel, false);
  SetShadowPartVisible(m_largePanel, false);
  SetShadowPartVisible(m_continue, false);
}

void DialogShadowForm::ShowBack(bool show) { SetShadowPartVisible(m_back, (m_mode & kModeBack) != 0 && show); }

void DialogShadowForm::ShowContinue(bool show) {
  if (!m_continue) return;
  m_continue->SetVisible(show);
  m_continue->SetEnabled(show);
}

void DialogShadowForm::SetSkipVisible(bool show) {
  // While the hide clip runs the button is left alone, or the clip would be cut off or undone.
  if (!m_skip || IsAnimationPlaying(this, kShadowHideSkipClip)) return;
  // Once used, the button stays away whatever the caller asks, until ClearSkipUsed.
  const bool visible = show && !m_skipUsed;
  SetShadowPartVisible(m_skip->GetParent(), visible);
  m_skip->SetEnabled(visible);
}

void DialogShadowForm::Show() {
  if (m_skip) m_skip->SetEnabled(true);
  cSimpleForm::Show();
}

void DialogShadowForm::Hide() {
  // Calls cGameForm's step directly, past cSimpleForm, and sets "disappear" to its end instead of
  // playing it.
  cGameForm::Hide();
  m_skipUsed = true;
  SetAnimationToEnd(this, "disappear");
}

void DialogShadowForm::OnSkipPressed() {
  if (cDialogManager* manager = GetDialogManager()) manager->SkipPhrases();
  m_skipUsed = m_skipPending = true;
  if (m_skip) m_skip->SetEnabled(false);
}

void DialogShadowForm::Continue() {
  cDialogManager* manager = GetDialogManager();
  if (!manager || IsAnimationPlaying(this, "appear")) return;
  // Switched off before the manager is told, so a "ctc" shown again during that call stays shown.
  // Being disabled, it also keeps OnInput from continuing twice.
  ShowContinue(false);
  manager->ReadyToNextPhrase();
  DK_LOG("DialogShadowForm: continue");
}

bool DialogShadowForm::OnInput() {
  cSimpleForm::OnInput();
  if (!(m_mode & kModeLarge) || !IsPrimaryButtonPressed()) return false;
  // A scene without "ctc" counts as ready, so a press can still continue there.
  const bool continuable = !m_continue || m_continue->IsEnabled();
  const bool onContinue = !m_continue || m_continue->HitTestRecursive();
  if (m_skip && m_skip->HitTestRecursive() && onContinue) return false;
  if (continuable) Continue();
  return false;
}

void DialogShadowForm::Update(float dt) {
  // Waits for "hide_skip" to run out; if the clip is not playing, the button goes at the next
  // Update.
  if (m_skipPending && !IsAnimationPlaying(this, kShadowHideSkipClip)) {
    SetShadowPartVisible(m_skip ? m_skip->GetParent() : nullptr, false);
    if (m_skip) m_skip->SetEnabled(false);
    m_skipPending = false;
  }
  cSimpleForm::Update(dt);
}
