#include "gui/cDiary.h"

#include "shell/cGameProfile.h"

bool cDiary::IsOpen() {
  const cGameProfile* profile = GetCurrentGameProfile();
  return profile && profile->IsDiaryOpen();
}
