#pragma once
// The script command "ispy": starts a hidden-object list ("enable" with the
// control type), lists items in it ("add_item", "add_interactive") or only
// reveals them ("item"), and finishes it ("disable") once the panel's effect
// has passed 30 per cent. The list itself belongs to the panel's manager.

#include <string>

#include "scenario/cItemListCmd.h"

class cIspyCmd : public cItemListCmd {
 public:
  // The share of the panel effect a finishing "ispy" waits for.
  static constexpr float kFinishEffectProgress = 0.3f;

  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "ispy"; }
  void BuildHints(cHintNode& node) override;

  bool IsEnabled() const { return m_enabled; }
  const std::string& GetControlType() const { return m_controlType; }

 private:
  bool HasDisable() const;
  void RevealItem(const std::string& value, bool listed, bool interactive, struct cIspyState* record);

  bool m_enabled = false;
  CommandStatus m_status = CommandStatus::NotTriggered;
  std::string m_controlType;
  // The hidden-object form the last Start found (its list is the one
  // "disable" finishes).
  std::string m_ispyName;
};
