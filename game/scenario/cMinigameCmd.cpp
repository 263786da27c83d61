/*
 * Looks a minigame up by name, shows it and holds the script until it leaves its appearing and
 * working states. Start and Update share a handle that can turn null on its own, so each of them
 * asks it for the object again. Update also calls Start again when the command was reattached or
 * the minigame was deleted during play. Its result then becomes the value passed to the children.
 */
#include "scenario/cMinigameCmd.h"

#include "foundation/Log.h"
#include "foundation/TextEncoding.h"
#include "foundation/XmlUtils.h"
#include "frontend/MessageBoxes.h"
#include "music/GameMusicPlayer.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "minigame/cMinigameBase.h"
#include "scenario/cHintNode.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

void cMinigameCmd::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (name == "fullscreen") {
    m_fullscreen = true;
  } else if (name == "with_sound") {
    m_sound = XmlGetAttribute(&node, "arg", "");
  } else {
    m_minigameName = name;
    m_dialogName = XmlGetAttribute(&node, "arg", "");
  }
}

cMinigameBase* cMinigameCmd::GetMinigame() const { return static_cast<cMinigameBase*>(m_minigame.Get()); }

void cMinigameCmd::Start() {
  // Clearing the flag here means Update repeats the start only if the command was attached after
  // its last Start.
  m_reattached = false;
  const std::string sound = m_sound.empty() ? "show_score" : m_sound;
  GameMusicPlayer& player = GetGameMusicPlayer();
  if (sound != "no_sound" && !player.IsSoundPlaying(sound)) player.PlaySound(sound, false, 0.0f, 1.0f);
  GameMainForm* screen = GetGameMainForm();
  cMinigameBase* minigame = GetMinigame();
  // A minigame the handle still reaches is shown again instead of being asked for by name.
  if (!minigame) {
    cObjectsManagerBase* objects = screen ? screen->GetGameObjectsManager() : nullptr;
    minigame = objects ? objects->GetMinigame(m_minigameName) : nullptr;
    m_minigame = minigame ? minigame->GetHandle() : cGameObjectHandle();
  }
  if (!minigame) {
    ShowMessageOkWithCallback(u"Error", u"Minigame not found: " + StringToWide(m_minigameName),
                              SharedPtr<cObjectHandler>());
    DK_ERROR("Bad minigame name: \"%s\"", m_minigameName.c_str());
    return;
  }
  if (screen) screen->ResetCursorText();
  cLocationForm* form = m_context ? m_context->form : nullptr;
  if (m_fullscreen) minigame->SetHostLocation(form);
  minigame->Show();
  if (!m_dialogName.empty() && form) minigame->ShowDialog(form->GetName(), m_dialogName);
}

CommandStatus cMinigameCmd::Update() {
  // Detaching has emptied the handle, so Start fetches the minigame anew, and selecting gfsWorking
  // puts it straight into play.
  if (m_reattached) {
    Start();
    if (cMinigameBase* minigame = GetMinigame()) minigame->SelectState(gfsWorking);
    m_reattached = false;
  }
  // Deleted while it was played (a closed and removed minigame): the player
  // gets it again rather than a win for nothing.
  if (m_minigame.IsSet() && !m_minigame.Get()) {
    // Without the reset a failed lookup aside, the handle would still refer to the deleted object
    // when Start runs.
    m_minigame.Reset();
    Start();
  }
  cMinigameBase* minigame = GetMinigame();
  // Reached when the last Start found no minigame: its handle is empty rather than stale, so the
  // check above does not retry and the script goes on as after a win.
  if (!minigame) {
    m_value = cMinigameBase::kWin;
    return CommandStatus::Done;
  }
  if (minigame->GetState() == gfsAppear || minigame->GetState() == gfsWorking) return CommandStatus::Running;
  m_value = minigame->GetResult();
  // A result other than a win still ends the command; the children filter on it.
  if (m_value != cMinigameBase::kWin)
    DK_WARNING("Minigame \"%s\" exited with result \"%s\"", m_minigameName.c_str(), m_value.c_str());
  if (m_context && m_context->form) m_context->form->GetLogic().SetLastClicked(nullptr);
  return CommandStatus::Done;
}

void cMinigameCmd::BuildHints(cHintNode& node) {
  cHintNode& added = node.children.emplace_back();
  added.Init(hlMinigame, m_minigameName, std::string(), GetHintContext().position);
  BuildChildHints(added);
}
