/*
 * Holds the non-template helpers that puzzles call for cursor tests, saved positions, sounds and
 * hints. Hint calls go through GetPuzzleHintButton, which walks from screen to panel to button and
 * gives null if a link is missing, so callers test its result.
 */
#include "hardcode/PuzzleHelpers.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "foundation/cVector3.h"
#include "hardcode/cHardcodeLogic.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "scene/AnimationUtils.h"
#include "sound/cSoundPlayer.h"

void SetFingerCursor(std::string& name) { name = "finger"; }

void SaveStateOnLeave(cHardcodeLogic& puzzle) { puzzle.SaveState(); }

void HideHintOnLeave() {
  if (cHintButtonBase* hint = GetPuzzleHintButton()) hint->RemovePositionMoveTargets();
}

bool IsMouseOverShape(cGameObject* object) {
  return object && object->GetTransform().m_shape.HitTest(object->GetLocalPickRay());
}

bool HcPiecesInPlace(const std::vector<cHcPiece>& pieces, const std::vector<int>& targets) {
  // The explicit template argument is needed: a plain call would pick this very overload and
  // recurse without end.
  return HcPiecesInPlace<cHcPiece>(pieces, targets);
}

bool HcReadPositions(const std::string& text, std::vector<int>& positions) {
  std::vector<std::string> pieces;
  SplitString(text, ",", pieces);
  const bool solved = !text.empty() && text[0] == '*';
  // Numbers are appended and the vector is not cleared, so pass an empty one. "*,3,1" skips the
  // star, adds 3 and 1 and returns true.
  for (size_t i = solved ? 1 : 0; i < pieces.size(); ++i) positions.push_back(ParseInt(pieces[i]));
  return solved;
}

cHintButtonBase* GetPuzzleHintButton() {
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  return panel ? panel->GetHintButton() : nullptr;
}

cVector3 GetObjectWorldPosition(const cGameObject* object) {
  if (!object) return cVector3(0, 0, 0);
  const cMatrix4& world = object->GetTransform().m_world;
  // Row 3 of the matrix is the translation; the stored world matrix is read as it is, with no
  // refresh here.
  return cVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

void PoseAtClipEnd(cGameObject* object, const std::string& clip) {
  PlayAnimation(object, clip);
  SetAnimationToEnd(object, clip);
}

void PlayPuzzleSound(const cSoundRef& sound) {
  cSoundPlayer* player = GetSoundPlayer();
  if (sound && player) player->PlaySound(sound, false, 0.0f, 1.0f);
}

void ShowPuzzleHintAt(const cGameObject* object) {
  constexpr int kPuzzleHintType = 2;
  // A null object is not refused: the hint then points at the world origin.
  if (cHintButtonBase* hint = GetPuzzleHintButton())
    hint->ShowHintAt(kPuzzleHintType, GetObjectWorldPosition(object), std::string());
}

bool IsSecondaryButtonPressed() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsPressed(1);
}

bool IsPuzzleInputBlocked() {
  GameMainForm* screen = GetGameMainForm();
  // Without a game screen nothing counts as blocking.
  return screen && screen->IsInputBlocked();
}

void FollowCursorAt(cGameObject* object, float depth) {
  if (!object || !object->GetParent()) return;
  // The ray is taken in the parent's space because m_local is relative to the parent; an object
  // without one is left alone.
  const cRay ray = object->GetParent()->GetLocalPickRay();
  cTransform& transform = object->GetTransform();
  transform.m_local.SetTranslationRow(cVector3(ray.origin.x, ray.origin.y, depth));
  transform.m_worldDirty = true;
}
