/*
 * Pushes a named state onto the current script thread, runs it at once and then lets this
 * command's children follow. If the state ends in the same step, its frame is popped before the
 * children run. If it waits, the caller's frame remembers this command, and the next Run goes
 * straight to the children.
 */
#include "scenario/cCallCmd.h"

#include "foundation/Log.h"
#include "foundation/XmlUtils.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/cStateDeclarationCmd.h"

void cCallCmd::ParseItem(const cXmlNode& node) { m_stateName = XmlGetAttribute(&node, "name", ""); }

CommandStatus cCallCmd::Run(cCommand*& waiting) {
  if (m_processing) return cCommand::Run(waiting);
  cGameLogic* logic = m_context && m_context->form ? &m_context->form->GetLogic() : nullptr;
  cScriptThread* thread = logic ? logic->GetScenario().GetCurrentThread() : nullptr;
  // Index of the caller's frame: with one frame it is 0, and a successful CallState must leave
  // exactly two.
  size_t caller = thread ? thread->m_frames.size() - 1 : 0;
  if (logic) logic->CallState(m_stateName);
  // Nothing pushed: the state is missing. The caller's state must not run
  // again, nor may a return pop the caller's own frame.
  if (!thread || thread->m_frames.size() != caller + 2) {
    DK_ERROR("call: script \"%s\" has no state \"%s\"", GetContextLocation().c_str(), m_stateName.c_str());
    return cCommand::Run(waiting);
  }
  CommandStatus status = logic->GetState(std::string())->Run(waiting);
  if (status != CommandStatus::Running) {
    logic->ReturnFromState();
    return cCommand::Run(waiting);
  }
  m_processing = true;
  // The caller's frame resumes here, so the children run once the called state has ended.
  thread->m_frames[caller].command = this;
  return CommandStatus::Running;
}

void cCallCmd::BuildHints(cHintNode& node) {
  if (m_buildingHints || !m_context || !m_context->form) return;
  cStateDeclarationCmd* state = m_context->form->GetLogic().GetState(m_stateName);
  if (!state) return;
  m_buildingHints = true;
  state->BuildHints(node);
  m_buildingHints = false;
}
