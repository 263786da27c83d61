#pragma once
// Whether the diary is open, as the game code asks it. Until the diary form
// lands this reads the current profile's diary-open flag, which the diary
// sets and clears.

class cDiary {
 public:
  static bool IsOpen();
};
