#pragma once
// What every producer of inventory items fills: found objects, script
// commands, the profile on reload.

#include <string>

#include "foundation/cMatrix4.h"

struct cItemRecord {
  // May end in "!" and the number of parts to collect ("gem!3").
  std::string name;
  // "center": the item shows enlarged mid-screen before it flies.
  std::string style;
  // Units to add; negative removes.
  int count = 0;
  // The flight starts at full colour instead of fading in.
  bool noFadeIn = false;
  // World matrix where the flight starts.
  cMatrix4 startMatrix;
  // False: the item shows in its slot at once.
  bool fly = false;
};
