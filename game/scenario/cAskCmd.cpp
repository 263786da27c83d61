/*
 * Shows a dialog phrase on the game screen and, when blocking, holds the script until that phrase
 * is over. Start settles the blocking mode and the phrase key, which Update then compares with the
 * dialog manager's current dialog. A leave during processing ends the wait, and a phrase hidden in
 * expert mode is passed over by both Start and Update.
 */
#include "scenario/cAskCmd.h"

#include "foundation/XmlUtils.h"
#include "gui/cDialogManager.h"
#include "location/cLocationForm.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"

void cAskCmd::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (name == "form") {
    const std::string arg = XmlGetAttribute(&node, "arg", "");
    if (arg.empty())
      m_phraseId = name;
    else
      m_speaker = arg;
  } else if (name == "no_block" || name == "block") {
    m_noBlock = name == "no_block";
    m_blockGiven = true;
  } else {
    m_phraseId = name;
    static const std::string kExpertSuffix = "_expert";
    if (name.size() > kExpertSuffix.size() &&
        name.compare(name.size() - kExpertSuffix.size(), kExpertSuffix.size(), kExpertSuffix) == 0)
      m_shownInExpertMode = false;
  }
}

bool cAskCmd::SkippedInExpertMode() const {
  cGameProfile* profile = GetCurrentGameProfile();
  return !m_shownInExpertMode && profile && profile->IsExpertMode();
}

void cAskCmd::Start() {
  if (SkippedInExpertMode()) return;
  // With neither "block" nor "no_block" given, the command waits only if it has child commands.
  if (!m_blockGiven) m_noBlock = m_children.empty();
  m_left = false;
  GameMainForm* screen = GetGameMainForm();
  cLocationForm* location = screen ? screen->GetCurrentLocation() : nullptr;
  std::string group = location ? location->GetName() : std::string();
  std::string id = m_phraseId;
  // An id may name its own group: "kitchen.hello" gives group "kitchen" and phrase "hello", split
  // at the first dot.
  const size_t dot = id.find('.');
  if (dot != std::string::npos) {
    group = id.substr(0, dot);
    id.erase(0, dot + 1);
  }
  m_phraseKey = id;
  if (cDialogManager* dialogs = GetDialogManager()) {
    if (!id.empty())
      dialogs->AddPhrase(group, m_speaker, id);
    else
      dialogs->AddTempPhrase(group, m_speaker, u"<EMPTY ASK>");
  }
  if (!screen) return;
  screen->ShowDialog(group, id.empty() ? cDialogManager::kTempDialog : id);
  screen->ResetCursorText();
}

CommandStatus cAskCmd::Update() {
  if (m_noBlock || m_left || SkippedInExpertMode()) return CommandStatus::Done;
  cDialogManager* dialogs = GetDialogManager();
  if (!dialogs) return CommandStatus::Done;
  if (!m_phraseKey.empty())
    return dialogs->GetCurrentDialog() == m_phraseKey ? CommandStatus::Running : CommandStatus::Done;
  // A temporary phrase has no key to compare, so the heroine's speech is watched instead.
  return dialogs->IsHeroineSpeaking() ? CommandStatus::Running : CommandStatus::Done;
}

void cAskCmd::OnLeave() {
  if (m_processing) m_left = true;
  cCommand::OnLeave();
}
