#pragma once
// One moving piece of a puzzle: the piece, its glow and click shape, the
// place it sits on, and the keyframe animator that plays its moves and the
// glow's pulses. Destroying it releases the animator's finish handler and
// keys.

#include "scene/cKeyFrameAnimator.h"

class cGameObject;

struct cAnimatedPiece {
  cGameObject* m_symbol = nullptr;
  cGameObject* m_light = nullptr;       // may be missing
  cGameObject* m_clickShape = nullptr;  // may be missing
  int m_ring = 0;                       // the index of the place it sits on
  cKeyFrameAnimator m_animator;
  bool m_home = false;                  // it sits on its own place, locked
  bool m_moving = false;                // a move is being played
};
