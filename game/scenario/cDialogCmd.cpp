/*
 * Drives a dialog through the game screen as a small state machine polled by Update. In the normal
 * modes it first waits until MustWait clears, then StartDialog sets up the shadow and the dialog
 * manager, and later updates watch the manager until it has moved on. Mode 2 takes the separate
 * path of UpdateBubble and does not consult MustWait. m_started marks that the dialog was
 * requested, m_shown that the shadow has still to be hidden.
 */
#include "scenario/cDialogCmd.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "gui/DialogShadowForm.h"
#include "gui/PhraseBubbleForm.h"
#include "gui/cDialogManager.h"
#include "gui/cHelpManager.h"
#include "location/cLocationForm.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

void cDialogCmd::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (name == "skip") {
    // A "skip" without "arg" counts as 1, while no "skip" item at all leaves 0.
    m_skipCount = XmlGetIntAttribute(&node, "arg", 1);
  } else if (name == "silent") {
    m_silent = true;
  } else if (name == "ctc") {
    m_mode = 1;
  } else if (name == "no_background") {
    m_noBackground = true;
  } else if (name == "window") {
    const std::string arg = XmlGetAttribute(&node, "arg", "");
    // The first colon divides the argument: "anna: hello" gives speaker "anna" and dialog "hello".
    // Later colons stay in the dialog name.
    const size_t colon = arg.find(':');
    if (colon == std::string::npos) {
      m_dialogName = name;
      return;
    }
    m_speaker = arg.substr(0, colon);
    m_dialogName = arg.substr(colon + 1);
    TrimBlanks(m_speaker);
    TrimBlanks(m_dialogName);
    m_mode = 2;
  } else {
    m_dialogName = name;
  }
}

bool cDialogCmd::MustWait() const {
  GameMainForm* screen = GetGameMainForm();
  // Without a game screen nothing can hold the dialog back, so the command does not hang here.
  if (!screen) return false;
  cDialogManagerBase* dialogs = screen->GetDialogManager();
  // Pending phrases do not block while the heroine is the one speaking.
  if (dialogs && dialogs->HasPendingPhrases() && !dialogs->IsHeroineSpeaking()) return true;
  FormsManager* forms = GetFormsManager();
  if (forms && forms->IsStrategyGuideOverlay()) return true;
  if (screen->GetDiary() && screen->GetDiary()->IsOpen()) return true;
  return screen->GetHelpManager() && screen->GetHelpManager()->IsTutorialActive();
}

CommandStatus cDialogCmd::StartDialog() {
  GameMainForm* screen = GetGameMainForm();
  cDialogManager* dialogs = GetDialogManager();
  DialogShadowForm* shadow = dialogs ? dialogs->GetShadow() : nullptr;
  if (shadow) shadow->SetMode(GetShadowMode());
  DK_LOG("Command to show dialog \"%s\"", m_dialogName.c_str());
  if (screen) screen->ShowDialog(GetContextLocation(), m_dialogName);
  if (dialogs) {
    dialogs->SetSkipKeepCount(m_skipCount);
    // Only mode 0 lets a click continue; "ctc" sets mode 1 and so turns this off.
    dialogs->SetClickContinues(m_mode == 0);
  }
  if (screen) screen->ResetCursorText();
  m_shown = true;
  // Read after ShowDialog, so the test sees the state that call left behind. The fly-out sound is
  // skipped while the shadow is anywhere from appearing to disappearing.
  const int shadowState = shadow ? shadow->GetState() : gfsIdle;
  const bool shadowUp = shadowState >= gfsAppear && shadowState <= gfsDisappear;
  if (!m_silent && !shadowUp) {
    cSoundRef sound;
    sound.SetByName(kFlyOutSound);
    if (cSoundPlayer* player = GetSoundPlayer()) player->PlaySound(sound, false, 0.0f, 1.0f);
  }
  m_started = true;
  // Stays Running even if the dialog is already over; the end is first judged on the next update.
  return CommandStatus::Running;
}

CommandStatus cDialogCmd::UpdateBubble() {
  GameMainForm* screen = GetGameMainForm();
  if (!m_started) {
    if (screen) {
      screen->ResetCursorText();
      screen->ShowPhraseBubble(m_speaker, m_dialogName);
    }
    m_started = true;
    return CommandStatus::Running;
  }
  PhraseBubbleForm* bubble = screen ? screen->GetPhraseBubble() : nullptr;
  // A missing screen or bubble counts as closed, so the command ends on its second update instead
  // of waiting for ever.
  return bubble && bubble->IsOpen() ? CommandStatus::Running : CommandStatus::Done;
}

CommandStatus cDialogCmd::Update() {
  if (m_mode == 2) return UpdateBubble();
  if (!m_started) return MustWait() ? CommandStatus::Running : StartDialog();
  cDialogManager* dialogs = GetDialogManager();
  const bool same = dialogs && dialogs->GetCurrentDialog() == m_dialogName;
  if (m_shown) {
    // Two stages: once the last phrase is done the shadow is hidden a single time, then the
    // command keeps running until the manager's current dialog is no longer this one. If another
    // dialog has taken over, both happen in the same update.
    if (same && !dialogs->IsLastPhraseDone()) return CommandStatus::Running;
    if (dialogs && dialogs->GetShadow()) dialogs->GetShadow()->Hide();
    m_shown = false;
  }
  return same ? CommandStatus::Running : CommandStatus::Done;
}
