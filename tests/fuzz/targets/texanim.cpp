// Texture animations: every animation's steps and the frames they name.

#include "FuzzTarget.h"
#include "graphics/cResourceTextureAnimation.h"

MV_FUZZ_TARGET(texanim) {
  fuzz::cInputResource input("texanim", data, size);
  auto* animation = input.As<cResourceTextureAnimation>();
  if (!animation) return;
  float box = 0;
  for (const auto& [name, run] : animation->GetAnimations())
    for (const sTextureAnimationStep& step : run.steps)
      if (const sTextureAnimationFrame* frame = animation->GetFrame(step.frame)) box += frame->box[0];
  (void)box;
}
