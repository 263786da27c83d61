#pragma once
// The game screen's full-screen minigames (made by name, once, under one
// common parent) and the named popups scripts show. Neither kind is deleted
// here: minigames remove their own entry when they close, popups are forms
// of the scene.

#include <functional>
#include <map>
#include <string>

#include "shell/GameScreenBases.h"

class MinigamesParentObject;
class cGameForm;
class cGameObject;
class cMinigameBase;

class cGameObjectsManager : public cObjectsManagerBase {
 public:
  // Makes a popup form by name over the current location; the game shell
  // installs the text and window popups (the location layer cannot see them).
  using PopupCreator = std::function<cGameForm*(const std::string& name)>;
  static void SetPopupCreators(PopupCreator text, PopupCreator window);

  // The minigames' parent is built detached and attached under "camera" by
  // the scene (the game screen may be built on a loader thread).
  cGameObjectsManager();
  ~cGameObjectsManager() override;

  void Clear() override;
  void SetPaused(bool paused) override;
  bool IsMinigameActive() override;
  bool IsMinigameOpen() override;
  void HideMinigames() override;

  // The minigame of that id, made by the minigame factory on first use; an
  // id that failed is tried again on the next call.
  cMinigameBase* GetMinigame(const std::string& id) override;
  void RemoveMinigame(const std::string& name) override;
  MinigamesParentObject* GetMinigamesParent() const override { return m_minigamesParent; }

  void AddTextPopup(const std::string& name) override;
  void AddWindowPopup(const std::string& name) override;
  cGameForm* ShowTextPopup(const std::string& name) override;
  // The first call for a popup other than the three quick effects prepares
  // the materials of every window popup once.
  cGameForm* ShowWindowPopup(const std::string& name) override;

 private:
  static cGameForm* ShowPopupOf(std::map<std::string, cGameForm*>& popups, const std::string& name);

  std::map<std::string, cGameForm*> m_textPopups;
  std::map<std::string, cGameForm*> m_windowPopups;
  std::map<std::string, cMinigameBase*> m_minigames;
  bool m_windowPopupsPrepared = false;
  MinigamesParentObject* m_minigamesParent = nullptr;
};
