#pragma once
// The game screen's music, for code outside the screen.

// Resumes the game screen's music; nothing without a game screen.
void ResumeGameMusic();
