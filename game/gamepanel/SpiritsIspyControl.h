#pragma once
// The "spirits" hidden-object list: it lists nothing itself. While open the
// panel shows "spirits_panel" and takes the i-spy location's spirits
// inventory as its active one; the script's "ispy" "disable" ends the game,
// so the list only reports completion once it has been closed.

#include <string>

#include "gamepanel/cIspyControl.h"
#include "scene/cGameObjectHandle.h"

class SpiritsIspyControl : public cIspyControl {
 public:
  SpiritsIspyControl(const std::string& name, cIspyManager* manager);

  const char* GetTypeName() const override { return "spirits"; }
  // Closed since the last Open; strict also waits for units flying in.
  bool IsComplete(bool strict) override;
  // The developer's complete-all leaves a spirits game to its script.
  void CompleteAll() override {}
  void Open() override;
  void Close() override;
  void Bind(cLocationForm* ispyForm) override;

  cLocationForm* GetBoundForm() const;

 private:
  void SwitchPanel(int type);

  // Weak: the bound close-up may go before the list closes.
  cGameObjectHandle m_boundForm;
  bool m_complete = false;
};
