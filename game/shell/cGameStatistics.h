#pragma once
// The statistics service: counts game events into the current player's
// statistics record, adds the play time of the running chapter every frame
// while a game is played, and hands the total score to the high-score
// table. It keeps no game state of its own: without a current profile the
// counters go to one default record that is never saved.

#include "foundation/SingletoneBase.h"
#include "shell/cStatsRecord.h"

class cGameStatistics : public cSingleton<cGameStatistics> {
 public:
  // The current profile's record, else the default one.
  cStatsRecord& GetStatsRecord();
  // Counter index 0..5 plus one: the new value (0, nothing counted, for
  // another index).
  int AddCounter(int index);
  // To the bonus chapter's time while "global.ce_mode" is "true".
  void AddPlayTime(float dt);
  // Once a frame: play time only while the game screen shows a location
  // and a profile is current.
  void Update(float dt);
  // The total score of the current player into the high-score table.
  void SubmitHighScore();
  // A chapter was completed (which one changes nothing).
  void FinishChapter(bool bonusChapter);

 private:
  cStatsRecord m_defaultRecord;
};

// Safe from the start-up loading thread and the main thread at once.
cGameStatistics* GetGameStatistics();
