#pragma once
// Advances the animation of a cursor's model instance.

class cModelInstance;

class cCursorAnimation {
 public:
  // A playing controller advances by dt. A stopped one with a clip whose
  // own vertex copy lost its contents (device reset) runs once with 0 so
  // that its pose is written again. Otherwise, and without a controller,
  // nothing happens.
  static void Update(cModelInstance* instance, float dt);
};
