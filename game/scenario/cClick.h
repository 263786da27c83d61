#pragma once
// "click": the script's reaction to a click on a scene object, with or
// without an inventory item on the cursor. Its "name" is the item the player
// must hold ("*" first: no hint nodes; then "+": only the clicked object
// counts); the children's "result" lists name the objects it reacts to. It
// never blocks its ancestors, so it fires again for a later click while an
// earlier reaction still waits. The main source of hlClick and hlUse nodes.

#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cGameObject;
class cGamePanelBase;

class cClick : public cCommand {
 public:
  void Start() override { m_value.clear(); }
  CommandStatus Update() override;
  void OnBeforeChild() override;
  void SetBlocked(bool blocked) override {}
  bool Parse(const cXmlNode& node) override;
  std::string GetName() const override { return "click"; }
  std::string GetRequiredItem() const override { return m_itemName; }
  // The clicked object's reference text ahead of the flag record.
  void Save(cStream& stream) const override;
  bool Load(cStream& stream) override;
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

  const std::string& GetItemName() const { return m_itemName; }
  const std::string& GetClickedObject() const { return m_clickedObject; }
  bool IsNoHint() const { return m_noHint; }
  bool IsExactTarget() const { return m_exactTarget; }
  // The objects its reactions wait for: every value the children's result
  // filters accept now, in child order ("#" filters read their variable).
  std::vector<std::string> GetTargetNames();

 private:
  bool UsesCloseUpRule(cLocationForm& form, cGamePanelBase* panel) const;
  // The first listed object that is there, shown and clickable; empty when
  // none is.
  std::string FindCloseUpTarget();
  void BuildTargetHints(cCommand& child, const std::string& value, cHintNode& node);
  void BuildStoredTargetHints(cCommand& child, const std::string& value, cHintNode& node);
  void AppendTargetNode(cCommand& child, cHintNode& node, bool keepEmpty);

  std::string m_itemName;
  std::string m_clickedObject;
  bool m_noHint = false;
  bool m_exactTarget = false;
};
