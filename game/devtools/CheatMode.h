#pragma once
// Whether cheat mode is on: the developer keys and the fast hint recharge
// act only then. Until the cheat manager exists this is the stand-in flag
// that GameMain sets from the developer switch "-dev"; the profile manager
// reads the same flag through its cheat-mode query.

bool IsCheatMode();
void SetCheatMode(bool on);
