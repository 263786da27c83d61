/*
 * Acts on script threads through the scenario held by the form's game logic. Killing and asking
 * happen in Start, while "run" bypasses the base Run and steps the children itself.
 */
#include "scenario/cThreadCmd.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"

void cThreadCmd::ParseItem(const cXmlNode& node) {
  std::string name = XmlGetAttribute(&node, "name", "");
  // An unknown name leaves the mode as it was, kRun at first.
  if (name == "run")
    m_mode = kRun;
  else if (name == "kill")
    m_mode = kKill;
  else if (name == "is_working")
    m_mode = kIsWorking;
  m_threadName = XmlGetAttribute(&node, "arg", "");
}

bool cThreadCmd::IsNamedThreadRunning() const {
  return m_context && m_context->form && m_context->form->GetLogic().GetScenario().IsThreadRunning(m_threadName);
}

void cThreadCmd::Start() {
  if (!m_context || !m_context->form) return;
  if (m_mode == kKill && !m_threadName.empty()) m_context->form->GetLogic().GetScenario().KillThreads(m_threadName);
  if (m_mode == kIsWorking) m_value = BoolToString(IsNamedThreadRunning());
}

CommandStatus cThreadCmd::Run(cCommand*& waiting) {
  if (m_mode != kRun) return cCommand::Run(waiting);
  // A block stops new runs only; a command already processing goes on.
  if (m_blocked && !m_processing) return CommandStatus::NotTriggered;
  cScriptThread* thread =
      m_context && m_context->form ? m_context->form->GetLogic().GetScenario().GetCurrentThread() : nullptr;
  // Set before the children run, so that they already run under the name, and taken back below if
  // none of them triggers.
  if (thread) thread->m_threadCommand = this;
  CommandStatus status = RunChildren(waiting);
  if (status == CommandStatus::NotTriggered && thread) thread->m_threadCommand = nullptr;
  return status;
}

void cThreadCmd::BuildHints(cHintNode& node) {
  if (m_mode != kIsWorking) {
    cCommand::BuildHints(node);
    return;
  }
  // Asks again instead of using m_value, which dates from the last Start.
  BuildAcceptingChildHints(BoolToString(IsNamedThreadRunning()), node);
}
