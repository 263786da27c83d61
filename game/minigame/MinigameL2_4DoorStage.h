#pragma once
// What the mechanisms of the door minigame share: the door they work on,
// its objects by name, their sounds from the door's settings sections, the
// frame's clicks and the read-only state text each adds to the door's.

#include <string>
#include <vector>

#include "minigame/MinigameStage.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class cGameObject;

class MinigameL2_4DoorStage : public MinigameStage {
 public:
  // The id of the door: its settings section; a stage's own section is the
  // id, a full stop and the stage's name.
  static constexpr const char* kDoorId = "l2_4_minigames_door";

  explicit MinigameL2_4DoorStage(cGameObject* door);
  // The stage's part of the door's state text.
  virtual std::string DescribeState() const = 0;

 protected:
  // The door's first descendant of that name, or null.
  cGameObject* FindObject(const std::string& name) const;
  // prefix + 1, prefix + 2, ... among the door's descendants, up to the first gap.
  std::vector<cGameObject*> FindNumbered(const std::string& prefix) const;
  // The sound of that id in the section kDoorId + "." + stage ("" for the
  // door's own section); an id the settings lack binds nothing.
  static void BindSound(cSoundRef& sound, const std::string& stage, const std::string& id);
  // Played once, no fade, full volume; nothing when not bound.
  static void PlaySound(const cSoundRef& sound);
  // Primary or secondary button down in this frame and up in the one before.
  static bool IsClick();
  static bool IsRightClick();
  static bool IsLeftDown();
  // The cursor's pick ray meets the object's collision shape.
  static bool IsUnderCursor(cGameObject* object);
  // Also shown.
  static bool IsVisibleUnderCursor(cGameObject* object);
  // The object's local translation; the origin for a null one.
  static cVector3 GetLocalPosition(const cGameObject* object);
  static void SetLocalPosition(cGameObject* object, const cVector3& position);

  cGameObject* m_door;
  cSoundRef m_dropSound;  // every stage's, when a taken object goes back
};
