#pragma once
// The panel's particle effects: kept, advanced and drawn by the panel. For
// now there are none.

class cPanelEffects {
 public:
  virtual ~cPanelEffects() = default;
  virtual void Update(float dt) {}
  virtual void Draw() {}
};
