#include "devtools/CheatMode.h"

#include "devtools/cCheatManager.h"

// Neither makes a manager only to say or keep "off" (a test's teardown runs
// after the services are gone).
bool IsCheatMode() {
  const cCheatManager* manager = cCheatManager::Existing();
  return manager && manager->IsCheatMode();
}

void SetCheatMode(bool on) {
  if (!on && !cCheatManager::Existing()) return;
  GetCheatManager()->SetCheatMode(on, false, false);
}

void SwitchCheatMode(bool on, bool showMessage, bool createObject) {
  GetCheatManager()->SetCheatMode(on, showMessage, createObject);
}
