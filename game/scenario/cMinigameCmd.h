#pragma once
// "game": shows a minigame and waits while it appears or works; its result
// ("win", or what else it left) is the value its children filter on. A name
// the minigame factory does not know shows an error window and counts as
// won, so the story goes on.

#include <string>

#include "scenario/cCommand.h"
#include "scene/cGameObjectHandle.h"

class cMinigameBase;

class cMinigameCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  // A waiting command shows its minigame again once the location is rebuilt.
  void OnAttach() override { m_reattached = true; }
  void OnDetach() override { m_minigame.Reset(); }
  std::string GetName() const override { return "game"; }
  void BuildHints(cHintNode& node) override;

  const std::string& GetMinigameName() const { return m_minigameName; }
  const std::string& GetDialogName() const { return m_dialogName; }
  const std::string& GetSound() const { return m_sound; }
  bool IsFullscreen() const { return m_fullscreen; }
  // Null once the minigame is gone.
  cMinigameBase* GetMinigame() const;

 private:
  std::string m_minigameName;
  std::string m_dialogName;
  std::string m_sound;
  // Not owned: a rebuilt location or a closed minigame may delete it.
  cGameObjectHandle m_minigame;
  bool m_fullscreen = false;
  bool m_reattached = false;
};
