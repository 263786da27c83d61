#pragma once
// Whether cheat mode is on: the developer keys and the fast hint recharge
// act only then. The profile manager's cheat-mode query does not exist yet,
// so this stays false; it becomes that query's one call when it lands.

inline bool IsCheatMode() { return false; }
