/*
 * Empties both animators, dropping keys, finish handlers and targets, so neither keeps pointing at
 * a scene object.
 */
#include "hardcode/cAnimatorPair.h"

namespace {

void ReleasePairAnimator(cKeyFrameAnimator& animator) {
  animator.Clear();
  animator.m_onFinish.Reset();
  animator.m_target = nullptr;
}

}  // namespace

void DestroyAnimatorPair(cAnimatorPair& pair) {
  ReleasePairAnimator(pair.m_second);
  ReleasePairAnimator(pair.m_first);
}
