#pragma once
// The box i-spy minigame: loose things in a box that the player drags about
// inside the box's outline ("mg_game_box"); a press on a wanted item collects
// it at once (its sound, two pulses and a fade, the shared "found" effect).
// Once the last find has finished animating the result is "win" and the
// base closes the form. Movable objects carry the string property
// "drag" = "true", wanted items "goal" = "true" as well; the minigame names
// no item itself. Main thread only.

#include <string>
#include <vector>

#include "foundation/cBox3.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"
#include "scene/cKeyFrameAnimator.h"

class MinigameL1_1Base : public cMinigameBase {
 public:
  MinigameL1_1Base(const std::string& name, cGameObject* parent);
  ~MinigameL1_1Base() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  // Binds the take and victory sounds of the section named by the type name.
  virtual void LoadSounds();

  // The object takes the front z; those in front of it each move one place back.
  void BringToFront(cGameObject* object);
  // Sound, pulse-and-fade and the found effect of a collected item.
  void OnItemFound(cGameObject* item);

  std::string DescribeState() const override;

  // Largest local z first: the last one is the front object.
  const std::vector<cGameObject*>& GetMovableObjects() const { return m_movable; }
  const std::vector<cGameObject*>& GetWantedItems() const { return m_wanted; }
  cGameObject* GetDraggedObject() const { return m_dragged; }
  cGameObject* GetFoundEffect() const { return m_foundEffect; }
  const cBox3& GetBoxBounds() const { return m_boxBounds; }

 private:
  cGameObject* PickMovableObject();
  void DragToCursor();

  cGameObject* m_foundEffect = nullptr;  // a child: goes with the minigame
  cGameObject* m_dragged = nullptr;
  cBox3 m_boxBounds;
  cVector3 m_dragOffset;
  cKeyFrameAnimator m_foundAnimator;
  std::vector<cGameObject*> m_movable;
  std::vector<cGameObject*> m_wanted;
  cSoundRef m_takeSound;
  cSoundRef m_victorySound;
};

// The registered minigame; its type name names its settings section.
class MinigameL1_1 : public MinigameL1_1Base {
 public:
  using MinigameL1_1Base::MinigameL1_1Base;
  const char* GetTypeName() const override { return "l1_1_minigame"; }
};
