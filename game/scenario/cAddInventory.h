#pragma once
// "addinventory": gives the player items. Each item flies to the panel from
// the object the last click hit (or the object its "arg" names), or, with
// "form", the items are presented on the add-inventory form, which adds them
// itself when it closes; the command then waits until the form is gone.

#include <string>
#include <vector>

#include "gui/cAddInventoryForm.h"
#include "scenario/cCommand.h"

class cGameForm;
class cGameObject;

class cAddInventory : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  void OnAttach() override;
  bool CanRun() override;
  void OnDetach() override;
  std::string GetName() const override { return "addinventory"; }
  void BuildHints(cHintNode& node) override;

  const std::vector<sAddInventoryEntry>& GetEntries() const { return m_items; }
  const std::string& GetStyle() const { return m_style; }
  bool UsesForm() const { return m_useForm; }

 private:
  void ShowForm();
  void GiveEntry(sAddInventoryEntry& entry);
  // The object reference of the nearest enclosing "click", empty without.
  std::string FindEnclosingClickObject() const;

  bool m_startPending = true;
  std::vector<sAddInventoryEntry> m_items;
  bool m_useForm = false;
  std::string m_style;
};
