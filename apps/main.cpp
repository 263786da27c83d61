#include <string>

#include "foundation/CommandLine.h"
#include "foundation/FileSystem.h"
#include "foundation/ProgramEntry.h"
#include "shell/GameMain.h"

int main(int argc, char** argv) {
  // GameMain and SplitCommandLine expect one command line without the program
  // name, as the original entry point received it.
  std::string commandLine = JoinCommandLine(argc, argv);
  return ProgramEntry(commandLine.c_str(), 1, GetModuleFolder(), GameMain);
}
