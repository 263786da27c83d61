#pragma once
// What the puzzles of location scenes share: the bodies of the puzzle base's
// virtual operations that several puzzle types fill alike, the piece check
// and the way to the panel's hint button.

#include <string>
#include <vector>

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

// One piece of a puzzle whose pieces move between places or digits.
struct cHcPiece {
  cGameObject* m_object = nullptr;
  cGameObject* m_shadow = nullptr;
  int m_position = 0;
};
// Every piece stands where its target says; a piece without a target has
// no requirement, so an empty list is in place.
bool HcPiecesInPlace(const std::vector<cHcPiece>& pieces, const std::vector<int>& targets);

// The game panel's hint button; null outside a game or without a panel.
cHintButtonBase* GetPuzzleHintButton();
// The origin for a null object.
cVector3 GetObjectWorldPosition(const cGameObject* object);
