#pragma once
// Whether cheat mode is on: the developer keys and the fast hint recharge
// act only then. Shorthands over the cheat manager; SetCheatMode switches
// silently and without the gesture object (GameMain's "-dev", tests). The
// profile manager reads the same flag through its cheat-mode query.

bool IsCheatMode();
void SetCheatMode(bool on);
// The profile manager's switch: the cheat manager's full form.
void SwitchCheatMode(bool on, bool showMessage, bool createObject);
