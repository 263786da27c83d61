#pragma once
// Form steps shared by the game's simple forms. Each form calls them from its
// own overrides, so they run the base form's step, never the override again.

class cGameForm;

// For forms that hold the modal stack while shown: states 1 to 3 put the
// form on the scene manager's modal stack, 0 and 4 take it off; then the
// base SelectState. Unlike cModalForm it follows the state, not Show/Hide.
void ModalFormSelectState(cGameForm& form, int state);
// For forms without per-frame work of their own: only the base Update.
void PlainFormUpdate(cGameForm& form, float dt);

// Screens over a running minigame (diary, strategy guide): with an active
// minigame, the minigames' parent is paused, the minigame takes no input and
// the panel is brought up to date once (dt 0).
void PauseActiveMinigame();
