#pragma once
// "help_manager": the game screen's tutorial messages. A tutorial shows the
// window "help" (the scene "arrow_help") with one of its four arrows at a
// target object, lights the target's children and may lock the input on one
// object: until the player presses that object (or anywhere, without one)
// only the tutorial takes input. Each tutorial id is shown once per profile,
// never in expert mode, and only while the profile's tutorials switch is on
// (unless forced). The arrow's "skiptutor" box switches tutorials off.
//
// Built detached (on the game screen's loader thread); posts its own
// attachment under the layer it is given. Everything else on the main thread.

#include <map>
#include <string>

#include "scene/cGameObjectHandle.h"
#include "shell/GameScreenBases.h"

class cHelpManager : public cHelpManagerBase {
 public:
  static constexpr const char* kName = "help_manager";
  static constexpr const char* kModelName = "arrow_help";
  static constexpr const char* kSound = "tutor";
  // Presses are taken only once this much time has passed since the start.
  static constexpr float kInputGuardSeconds = 0.3f;

  explicit cHelpManager(cGameObject* layer);

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  // The target turns white and is forgotten, the window hides, the manager
  // leaves the modal stack and disappears with its close sound.
  void Hide() override;

  // Shows the tutorial unless expert mode, the switch (without force) or an
  // earlier close by a press forbids it. Target and lock may be null.
  void ShowTutorial(const std::string& direction, const std::string& id, cGameObject* target,
                    cGameObject* lockObject, bool force) override;
  bool IsActive() const { return m_active; }
  // Ends the tutorial at once without recording it as shown: the window
  // goes invisible, the lock object turns white and is forgotten.
  void ResetTutorial() override;
  // ResetTutorial when `id` is the tutorial last shown (the diary ends its
  // map tutorial so when it closes).
  void ResetTutorialFor(const std::string& id) override;

  // cHelpManagerBase.
  bool IsTutorialActive() override { return m_active; }
  cGameObject* GetTutorialTarget() override { return m_lockObject.Get(); }

  cGameForm* GetHelpForm() const { return m_helpForm; }
  // Null for a direction without an arrow.
  cGameObject* GetArrow(const std::string& direction) const;
  const std::string& GetTutorialId() const { return m_tutorialId; }
  bool IsTargetInLocation() const { return m_inLocation; }
  // Seconds until presses count; below 0 they do.
  float GetInputGuard() const { return m_inputGuard; }

 private:
  void BuildHelpForm();
  void BindSkipBox(cGameObject* arrow);
  void PlaceHelpFormAt(cGameObject* target);
  void OnSkipTutorialClick(cGameObject* box);
  bool IsPressLocked(cGameObject* lock);
  void CloseByPress();
  void RequestHeldArrowCursor();
  void HideArrows();
  void PulseLockObject(float dt);
  void ReleaseLockObject();

  std::map<std::string, cGameObject*> m_arrows;
  cGameForm* m_helpForm = nullptr;
  // A handle: the location that holds the object may go first.
  cGameObjectHandle m_lockObject;
  std::string m_tutorialId;
  std::string m_direction;
  float m_inputGuard = 0.0f;
  bool m_active = false;
  bool m_pulseRising = false;
  bool m_inLocation = false;
};

// The game screen's help manager, or null.
cHelpManager* FindHelpManager();
// Makes the game screen build cHelpManager (keeps the other creators).
void InstallHelpManagerCreator();
