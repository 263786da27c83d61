#pragma once
// Two bits of location behaviour made by the puzzle factory: a light beam
// that follows the cursor, and blades that close ("cut_close" on the
// location's scene root) whenever the cursor passes over their danger area
// "click_area". Both act on every input pass; the location logic never
// picks them, they give no hint and keep no state.

#include <string>

#include "hardcode/cHardcodeLogic.h"

class FlashlightHardcode : public cHardcodeLogic {
 public:
  using cHardcodeLogic::cHardcodeLogic;
  const char* GetTypeName() const override { return "flashlight_hardcode"; }
  // x and y of the object follow the cursor in its parent's coordinates.
  bool OnInput() override;
  bool IsMouseOver() override { return false; }
};

class HcL4Blades : public cHardcodeLogic {
 public:
  HcL4Blades(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}
  const char* GetTypeName() const override { return "hc_l4_blades"; }
  bool OnInput() override;
  bool IsMouseOver() override { return false; }
  void OnLocationStart() override;

 private:
  cGameObject* SceneRoot() const;

  cGameObject* m_clickArea = nullptr;
};
