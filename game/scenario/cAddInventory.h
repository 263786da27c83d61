#pragma once
// "addinventory": gives the player items. Each item flies to the panel from
// the object the last click hit (or the object its "arg" names), or, with
// "form", the items are presented on the add-inventory form, which adds them
// itself when it closes; the command then waits until the form is gone.

#include <functional>
#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cGameForm;
class cGameObject;

struct AddInventoryEntry {
  std::string name;
  // Object reference the item flies from; may stay empty.
  std::string object;
  int32_t count = 1;
};

// What the add-inventory form offers the command: it shows the items and
// adds them through the context form when it starts to disappear.
class cItemPresenter {
 public:
  virtual ~cItemPresenter() = default;
  virtual void ShowItems(cLocationForm* context, const std::vector<AddInventoryEntry>& items) = 0;
};

class cAddInventory : public cCommand {
 public:
  static constexpr const char* kFormName = "add_inventory_form";
  static constexpr const char* kFormScene = "ispy_complete";
  // Makes the add-inventory form under the owner (the game screen); the
  // default is a simple form of the scene above.
  using FormCreator = std::function<cGameForm*(cGameObject* owner)>;
  static void SetFormCreator(FormCreator creator);

  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  void OnAttach() override;
  bool CanRun() override;
  std::string GetName() const override { return "addinventory"; }
  void BuildHints(cHintNode& node) override;

  const std::vector<AddInventoryEntry>& GetEntries() const { return m_items; }
  const std::string& GetStyle() const { return m_style; }
  bool UsesForm() const { return m_useForm; }

 private:
  void ShowForm();
  void GiveEntry(AddInventoryEntry& entry);
  // The object reference of the nearest enclosing "click", empty without.
  std::string FindEnclosingClickObject() const;

  bool m_startPending = true;
  std::vector<AddInventoryEntry> m_items;
  bool m_useForm = false;
  std::string m_style;
};
