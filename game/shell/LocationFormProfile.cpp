#include "shell/LocationFormProfile.h"

void LocationFormProfile::AddCommand(int type, const std::string& path, const std::string& first,
                                     const std::string& second) {
  cLocationCommand command;
  command.path = path;
  command.type = type;
  command.time = m_runningTime;
  if (!first.empty()) {
    command.args.push_back(first);
    if (!second.empty()) command.args.push_back(second);
  }
  m_commands.push_back(std::move(command));
}
