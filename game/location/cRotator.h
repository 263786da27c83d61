#pragma once
// A knob or dial: the object's turn is the progress of its animation and
// motion "move" (0 to 1 is 0 to one full turn). With a step the knob turns
// one step at a set speed per click; without one the player drags it around
// its centre. "on_aquired" and "on_released" on the object tell the owner
// when a turn starts and ends. Owners embed it as a member, set the object
// and the sound, and call Update (input) and Step (motion) once a frame.

#include "foundation/cVector3.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

class cGameObject;

class cRotator {
 public:
  static constexpr float kFullTurn = 6.2831855f;
  static constexpr float kAngleTolerance = 0.0001f;
  // Holding still this long while dragging stops the turning sound.
  static constexpr float kStallSoundTime = 0.1f;

  // Clears all but the grab data.
  void Reset();
  void SetObject(cGameObject* object) { m_object = object; }
  cGameObject* GetObject() const { return m_object; }
  void SetSound(const cSoundRef& sound) { m_sound = sound; }
  // A step of 0 selects free turning.
  void SetSpeed(float step, float factor);
  float GetAngle() const { return m_current; }
  float GetTarget() const { return m_target; }
  bool IsDragging() const { return m_dragging; }
  // Being dragged, or in step mode still on its way to the target.
  bool IsBusy() const;
  void SetAngle(float angle);
  // Wraps the angle into [0, 2 pi), poses the object there and returns it.
  float ApplyAngle(float angle);
  void Update();
  void Step(float dt);

 private:
  bool IsPressedOnObject() const;
  void UpdateStepMode();
  void UpdateFreeTurning();
  void Drag();

  cGameObject* m_object = nullptr;
  cVector3 m_grabPoint;
  cVector3 m_grabMouse;
  float m_target = 0.0f;
  float m_current = 0.0f;
  float m_step = 0.0f;
  float m_factor = 0.0f;
  bool m_dragging = false;
  bool m_stepMode = false;
  cSoundRef m_sound;
  float m_stallTime = 0.0f;
  bool m_stalled = false;
};
