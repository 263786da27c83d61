#pragma once
// The dialog table: named, ordered lists of phrases by group key (the
// location whose script plays them, or a fixed word such as "hint") and
// dialog name. Filled from the XML resources "strings" and "dialogs" and
// extended at run time with one-phrase dialogs.

#include <map>
#include <string>
#include <vector>

struct DialogPhrase {
  std::string name;  // the speaker, before replacement
  std::u16string text;
  std::string anim;           // "<anim>_show" / "<anim>_hide" on the speaker
  std::string single_anim;    // comma list played once; its first piece is the window video
  std::string location_anim;  // comma list played on the innermost location
  std::string sound;          // the voice
  std::string scene_object;   // location object that plays scene_movie
  std::string scene_movie;
  std::string scene_static;  // location object made transparent meanwhile
};

struct DialogEntry {
  bool blocking = false;
  std::vector<DialogPhrase> phrases;
};

using DialogTable = std::map<std::string, std::map<std::string, DialogEntry>>;

// Strips bytes that read as signed 8-bit values of 32 or less from both
// ends: blanks, control characters and every byte from 0x80 on.
std::string TrimSpeakerName(const std::string& name);
