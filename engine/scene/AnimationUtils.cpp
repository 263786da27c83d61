#include "scene/AnimationUtils.h"

#include "scene/cGameObject.h"

#include <algorithm>

void PlayAnimation(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    object->GetAnimation().Play(name);
    object->GetMotion().Play(name);
}

void SetAnimationToEnd(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    cGameObjectAnimation& animation = object->GetAnimation();
    animation.SetTime(name, animation.GetLength(name));
    cGameObjectMotion& motion = object->GetMotion();
    motion.SetTime(name, motion.GetLength(name));
}

float GetAnimationLength(cGameObject* object, const std::string& name)
{
    if (!object)
        return 0.0f;
    return std::max(object->GetMotion().GetLength(name), object->GetAnimation().GetLength(name));
}

void StopAllAnimations(cGameObject* object)
{
    if (!object)
        return;
    object->GetAnimation().StopAll();
    object->GetMotion().StopAll();
}

void SwitchAnimation(cGameObject* object, const std::string& to, const std::string& from, bool instant)
{
    if (!object)
        return;
    cGameObjectAnimation& animation = object->GetAnimation();
    cGameObjectMotion& motion = object->GetMotion();
    float progress = 1.0f;
    if (animation.IsPlaying(from) || motion.IsPlaying(from))
        progress = std::max(animation.GetProgress(from), motion.GetProgress(from));
    if (animation.IsPlaying(to) || motion.IsPlaying(to))
    {
        if (instant)
            SetAnimationToEnd(object, to);
        return;
    }
    PlayAnimation(object, to);
    if (instant)
    {
        SetAnimationToEnd(object, to);
        return;
    }
    animation.SetProgress(to, 1.0f - progress);
    motion.SetProgress(to, 1.0f - progress);
}
