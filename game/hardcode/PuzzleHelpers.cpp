#include "hardcode/PuzzleHelpers.h"

#include "foundation/cVector3.h"
#include "hardcode/cHardcodeLogic.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

void SetFingerCursor(std::string& name) { name = "finger"; }

void SaveStateOnLeave(cHardcodeLogic& puzzle) { puzzle.SaveState(); }

void HideHintOnLeave() {
  if (cHintButtonBase* hint = GetPuzzleHintButton()) hint->RemovePositionMoveTargets();
}

bool IsMouseOverShape(cGameObject* object) {
  return object && object->GetTransform().m_shape.HitTest(object->GetLocalPickRay());
}

bool HcPiecesInPlace(const std::vector<cHcPiece>& pieces, const std::vector<int>& targets) {
  const size_t count = pieces.size() < targets.size() ? pieces.size() : targets.size();
  for (size_t i = 0; i < count; ++i)
    if (pieces[i].m_position != targets[i]) return false;
  return true;
}

cHintButtonBase* GetPuzzleHintButton() {
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  return panel ? panel->GetHintButton() : nullptr;
}

cVector3 GetObjectWorldPosition(const cGameObject* object) {
  if (!object) return cVector3(0, 0, 0);
  const cMatrix4& world = object->GetTransform().m_world;
  return cVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}
