#pragma once
// What the puzzles of location scenes share: the bodies of the puzzle base's
// virtual operations that several puzzle types fill alike, the piece check
// and the way to the panel's hint button.

#include <string>
#include <vector>

#include "resources/cResourceRef.h"

class cGameObject;
class cHardcodeLogic;
class cHintButtonBase;
struct cVector3;

// GetCursorName: the finger whenever the input pass picked the puzzle.
void SetFingerCursor(std::string& name);
// OnLocationLeave: the state is saved (the logic saves once more after).
void SaveStateOnLeave(cHardcodeLogic& puzzle);
// OnLocationLeave: the hint button drops its pending effects at plain
// positions.
void HideHintOnLeave();

// The pick ray meets the collision shape of the object (never a null one).
bool IsMouseOverShape(cGameObject* object);
// IsMouseOver of puzzles with a part list: false while busy, else whether
// the cursor is over the shape of any part's object, in list order.
template <class Parts>
bool IsMouseOverParts(bool busy, const Parts& parts) {
  if (busy) return false;
  for (const auto& part : parts)
    if (IsMouseOverShape(part.m_object)) return true;
  return false;
}

// The index of the first part whose object (part.*member) is under the
// cursor, or -1.
template <class Parts, class Member>
int FindPartUnderCursor(const Parts& parts, Member member) {
  for (size_t i = 0; i < parts.size(); ++i)
    if (IsMouseOverShape(parts[i].*member)) return static_cast<int>(i);
  return -1;
}

// One piece of a puzzle whose pieces move between places or digits.
struct cHcPiece {
  cGameObject* m_object = nullptr;
  cGameObject* m_shadow = nullptr;
  int m_position = 0;
};
// Every piece stands where its target says; a piece without a target has
// no requirement, so an empty list is in place. Any piece type with an
// m_position (those derived from cHcPiece) will do.
template <class Piece>
bool HcPiecesInPlace(const std::vector<Piece>& pieces, const std::vector<int>& targets) {
  const size_t count = pieces.size() < targets.size() ? pieces.size() : targets.size();
  for (size_t i = 0; i < count; ++i)
    if (pieces[i].m_position != targets[i]) return false;
  return true;
}
bool HcPiecesInPlace(const std::vector<cHcPiece>& pieces, const std::vector<int>& targets);

// The state text of a row of number wheels: "*," when solved, then each
// piece's position and a comma.
template <class Piece>
std::string HcPositionsText(bool solved, const std::vector<Piece>& pieces) {
  std::string text = solved ? "*," : "";
  for (const auto& piece : pieces) text += std::to_string(piece.m_position) + ",";
  return text;
}
// Reads such a text back: true when it begins with "*" (that first piece is
// skipped). Each further piece gives the next piece its position and is
// shown by pose(index); a number outside low..high (saved data) leaves its
// piece as it is, pieces beyond the list are ignored.
bool HcReadPositions(const std::string& text, std::vector<int>& positions);
template <class Piece, class Pose>
bool HcApplyPositionsText(const std::string& text, std::vector<Piece>& pieces, int low, int high, Pose pose) {
  std::vector<int> positions;
  const bool solved = HcReadPositions(text, positions);
  for (size_t i = 0; i < positions.size() && i < pieces.size(); ++i) {
    if (positions[i] < low || positions[i] > high) continue;
    pieces[i].m_position = positions[i];
    pose(i);
  }
  return solved;
}

// The clip started on the object's animation and motion, both at its end
// (they show its last frame at once); nothing for a null object.
void PoseAtClipEnd(cGameObject* object, const std::string& clip);
// The sound, when bound, once at full volume without fade-in.
void PlayPuzzleSound(const cSoundRef& sound);

// The game panel's hint button; null outside a game or without a panel.
cHintButtonBase* GetPuzzleHintButton();
// The origin for a null object.
cVector3 GetObjectWorldPosition(const cGameObject* object);
// The panel's hint pointer (type 2, no item) at the object's world position;
// nothing without a hint button.
void ShowPuzzleHintAt(const cGameObject* object);

// The secondary (right) mouse button went down in this frame.
bool IsSecondaryButtonPressed();
// The game screen holds the input (a dialog, the panel, a hint, a form).
bool IsPuzzleInputBlocked();
// The object follows the cursor: its x and y go to the pick ray's origin in
// its parent's space, its z to `depth`; rotation and scale stay.
void FollowCursorAt(cGameObject* object, float depth);
