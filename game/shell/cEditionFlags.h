#pragma once
// The edition of the build: with the collector's-edition flag set, the bonus
// chapter and its extras (the strategy guide among them) are available.
// Set once at start-up, read wherever edition-dependent content is shown.

#include "foundation/SingletoneBase.h"

class cEditionFlags : public cSingleton<cEditionFlags> {
 public:
  // The flag is bit 0 of the value.
  void Set(int value) { collectorsEdition = (value & 1) != 0; }

  bool collectorsEdition = false;
};

cEditionFlags* GetEditionFlags();
