#pragma once
// The steps of the game's start-up that GameMain and the game test bench
// share, so that a test brings the engine up the way the program does.

#include <string>

// The device in the configured mode, with the game's fixed 1024 x 768 picture;
// the particle library is installed first, so the device registers its types.
bool CreateGameGraphics();
// The game folder's resource folders and packs; `root` is "" for the working
// folder, else a folder path ending in "/".
void MountGameFolders(const std::string& root);
// After mounting: reporting, control hooks, "game_config", the text shader,
// the cursor, the preloaded item-picture models, the scene camera's view and
// the message windows with their sounds "window" and "close_window".
void StartGameEngine();
