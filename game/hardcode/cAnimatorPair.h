#pragma once
// Two keyframe animators that a puzzle or minigame drives together, as the
// fade-out of an old picture and the fade-in of its new one.

#include "scene/cKeyFrameAnimator.h"

struct cAnimatorPair {
  void Update(float dt) {
    m_first.Update(dt);
    m_second.Update(dt);
  }
  bool IsPlaying() const { return m_first.m_playing || m_second.m_playing; }

  cKeyFrameAnimator m_first;
  cKeyFrameAnimator m_second;
};

// What destroying the pair releases, second then first: each animator's
// finish handler and keys; the pair stays usable, empty and stopped.
void DestroyAnimatorPair(cAnimatorPair& pair);
