#pragma once
// One part of a minigame made of several small puzzles on one form. The
// owning minigame makes its stages with the scene object they work on, holds
// them through shared pointers and calls Update and OnInput from its own.

#include <string>

class cGameObject;
struct cVector3;

class MinigameStage {
 public:
  virtual ~MinigameStage() = default;
  virtual void Update(float dt) = 0;
  // The frame's mouse input; may replace the cursor name the owner passes in.
  virtual void OnInput(std::string& cursorName) = 0;
  // Holding an object in the hand: the owner passes input to this stage alone.
  virtual bool IsCapturingInput() { return false; }
};

// Both move an object of the form's scene by rewriting the translation row of
// its local matrix and flagging it; a null argument changes nothing.
// To the target's position in the form: its local translation when it is a
// direct child of the form, else its local matrix times its parent's (one
// level of nesting).
void MoveToObject(cGameObject* form, cGameObject* object, cGameObject* target);
// To (x, y, -500), where the cursor's pick ray meets the form's plane in the
// form's local space. A ray parallel to that plane meets it nowhere: the
// object stays.
void MoveToCursor(cGameObject* form, cGameObject* object);
// Where the cursor's pick ray meets the plane z = 0 of the object's local
// space; false (point unchanged) for a null object or a ray along that plane.
bool GetCursorPointInObject(cGameObject* object, cVector3& point);
