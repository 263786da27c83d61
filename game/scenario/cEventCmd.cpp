/*
 * Polls the profile for a named event of the command's own location and reports NotTriggered until
 * it is there.
 */
#include "scenario/cEventCmd.h"

#include "foundation/XmlUtils.h"
#include "scenario/IScriptProfile.h"

CommandStatus cEventCmd::Update() {
  IScriptProfile* profile = GetScriptProfile();
  const std::string& location = GetContextLocation();
  if (!profile || !profile->HasEvent(location, m_eventName)) return CommandStatus::NotTriggered;
  // Removed before reporting Done, so one pending event triggers one command.
  profile->RemoveEvent(location, m_eventName);
  return CommandStatus::Done;
}

bool cEventCmd::Parse(const cXmlNode& node) {
  m_eventName = XmlGetAttribute(&node, "name", "");
  return cCommand::Parse(node);
}

void cEventCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(" + m_eventName + ")";
}
