/*
 * Gives the door's stages null-tolerant access to the door's objects, and wraps sound binding,
 * mouse state and local positions. A stage usually looks up its objects and binds its sounds while
 * it is constructed, then asks for clicks and cursor hits each frame.
 */
#include "minigame/MinigameL2_4DoorStage.h"

#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr int kDoorLeftButton = 0;
constexpr int kDoorRightButton = 1;

}  // namespace

MinigameL2_4DoorStage::MinigameL2_4DoorStage(cGameObject* door) : m_door(door) { BindSound(m_dropSound, "", "drop"); }

cGameObject* MinigameL2_4DoorStage::FindObject(const std::string& name) const {
  return m_door ? m_door->FindChildRecursive(name) : nullptr;
}

// Without a door the list is empty, so callers must cope with finding no objects.
std::vector<cGameObject*> MinigameL2_4DoorStage::FindNumbered(const std::string& prefix) const {
  std::vector<cGameObject*> objects;
  if (m_door) m_door->CollectNumberedDescendants(objects, prefix, 1);
  return objects;
}

// The stage "puzzle" reads its sounds from the section "l2_4_minigames_door.puzzle".
void MinigameL2_4DoorStage::BindSound(cSoundRef& sound, const std::string& stage, const std::string& id) {
  const std::string section = stage.empty() ? std::string(kDoorId) : std::string(kDoorId) + "." + stage;
  BindMinigameSound(sound, section, id);
}

void MinigameL2_4DoorStage::PlaySound(const cSoundRef& sound) { PlayPuzzleSound(sound); }

// Without an input manager this and the other button tests report false.
bool MinigameL2_4DoorStage::IsClick() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsPressed(kDoorLeftButton);
}

bool MinigameL2_4DoorStage::IsRightClick() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsPressed(kDoorRightButton);
}

// Asks IsDown where IsClick asks IsPressed, so it holds for as long as the button stays down.
bool MinigameL2_4DoorStage::IsLeftDown() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsDown(kDoorLeftButton);
}

bool MinigameL2_4DoorStage::IsUnderCursor(cGameObject* object) { return IsPickRayOnObjectShape(object); }

bool MinigameL2_4DoorStage::IsVisibleUnderCursor(cGameObject* object) {
  return object && object->IsVisible() && IsPickRayOnObjectShape(object);
}

cVector3 MinigameL2_4DoorStage::GetLocalPosition(const cGameObject* object) {
  return object ? object->GetTransform().m_local.GetTranslation() : cVector3(0.0f, 0.0f, 0.0f);
}

// Rotation and scale are kept. The dirty flag has to follow the write, or the world matrix could
// stay at the old position.
void MinigameL2_4DoorStage::SetLocalPosition(cGameObject* object, const cVector3& position) {
  if (!object) return;
  object->GetTransform().m_local.SetTranslationRow(position);
  object->GetTransform().m_worldDirty = true;
}
