#pragma once
// "command": the scripts' general-purpose action. Its "item" names an action
// by keyword; the item's other attributes are the action's values by
// position. Some actions finish at once, some wait (a movie, a popup, a
// form, a tutorial, a called state), "click" and "mouse_over" fire only when
// their condition holds, and "hint", "stop_hint" and "cursor" shape the hint
// tree. Nothing of it is saved beyond the base flag record.

#include <string>
#include <vector>

#include "scenario/cItemListCmd.h"
#include "scene/cGameObjectHandle.h"

class cFakeForm;
class cGameForm;
class cGameLogic;
class cGameObject;

class cCommandCmd : public cItemListCmd {
 public:
  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  void OnAttach() override;
  void OnDetach() override;
  CommandStatus Run(cCommand*& waiting) override;
  bool CanRun() override;
  std::string GetName() const override { return "command"; }
  bool GetCursorName(std::string& name) const override;
  void BuildHints(cHintNode& node) override;

  // "gpanel:a.b" under the game panel, "inventory:name" a held item, "name"
  // or "loc:name" in the location; null for any other prefix.
  cGameObject* ResolveHelpTarget(const std::string& text) const;

  const std::string& GetAction() const { return m_action; }
  int32_t GetHintType() const { return m_hintType; }

 private:
  // The action's n-th value (from 1), empty when missing.
  const std::string& Value(size_t n) const;
  size_t ValueCount() const { return m_params.size(); }
  // The least number of values the action reads.
  size_t RequiredValues() const;
  cLocationForm* Form() const { return m_context ? m_context->form : nullptr; }
  cGameLogic* Logic() const;

  bool StartAction();
  void FinishGame();
  void RaiseActionEvent();
  void ShowFakeWindow();
  CommandStatus UpdateAction();
  CommandStatus UpdateFakeWindow();
  CommandStatus UpdatePlayMovie();
  CommandStatus UpdatePopup();
  CommandStatus UpdateClick();
  CommandStatus UpdateMouseOver();
  CommandStatus UpdateAskNeedHelp();
  CommandStatus UpdateHelp();
  void StepVariable(int delta);
  void SetEventFromValue();
  CommandStatus RunCall(cCommand*& waiting);
  void BuildTakeHints(cHintNode& node);

  std::string m_action;
  std::vector<ItemParam> m_params;
  cGameForm* m_popup = nullptr;
  cFakeForm* m_fakeForm = nullptr;
  bool m_isHint = false;
  bool m_stopHint = false;
  bool m_isCursor = false;
  bool m_hintTransparent = false;
  std::string m_cursorName;
  int32_t m_hintType = -1;
  // The help question deletes itself once answered: held by handle.
  cGameObjectHandle m_difficultyWindow;
  cGameForm* DifficultyWindow() const;
  CommandStatus m_status = CommandStatus::NotTriggered;
  cGameObject* m_hoverObject = nullptr;
  float m_clickInterval = 0.0f;
  double m_lastClickTime = 0.0;
  int32_t m_clickCount = 0;
  bool m_hovering = false;
  bool m_buildingHints = false;
  int32_t m_requiredClicks = 0;
};

// "special": the old name of "command"; it warns each time it starts.
class cSpecialCmd : public cCommandCmd {
 public:
  void Start() override;
  std::string GetName() const override { return "special"; }
};
