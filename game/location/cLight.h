#pragma once
// "light": a particle glow over its parent that plays while the cursor is
// over the parent, one light at a time. The current light loops its motion
// "light"; a light that stops being current finishes its running cycle and
// is drawn until that cycle ends. Among overlapping parents the nearer light
// (smaller world z) takes over.

#include <string>

#include "scene/cGameEmitter.h"

class cLight : public cGameEmitter {
 public:
  cLight(const std::string& name, cGameObject* parent);
  ~cLight() override;

  bool OnInput() override;
  const char* GetTypeName() const override { return "light"; }
  void Draw() override;

  // The current light, or one whose last cycle still runs.
  bool IsShown();
  // Sets the object's "emitter" property (the emitter resource it plays).
  static void SetEmitter(cGameObject* object, const std::string& name);
};

// The only way the current light changes: the old one's "light" stops
// looping, the new one's loops (and starts when it does not play).
void SetCurrentLight(cLight* light);
cLight* GetCurrentLight();
