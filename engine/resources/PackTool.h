#pragma once
// The game program doubles as the tool that turns its mounted data folders
// into "RDFZ" packs ("-pack", "-multipack N", "-no_compress", "-reorder",
// "-f mask", "-o folder"; "-loc code" without packing).

#include <cstdint>
#include <string>

// True when no pack switch was given (the game goes on); false after packing.
bool RunPackTool(const char* commandLine, const std::string& defaultOutput,
                 const std::string& prefix);
// The standard set: data (split when limit > 0), SaveSlots, every
// localisation folder, and the audio and wallpaper folders (always stored).
void PackFolders(bool compress, bool byteOrder, const std::string& output,
                 const std::string& prefix, int64_t limit);
// One pack per folder matching the mask, named after the folder.
void PackSelected(bool compress, bool byteOrder, const std::string& output,
                  const std::string& prefix, const std::string& mask);
