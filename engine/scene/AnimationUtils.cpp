/*
 * Drives an object's keyframe clips and model motions as if they were one animation, by passing
 * each call to both facades under the same name. Commands go to the two in turn, and queries
 * combine the answers with a logical or, or with the larger value. The functions keep no state of
 * their own; what plays and how far it has come is held by the facades.
 */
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

void SetAnimationLoop(cGameObject* object, const std::string& name, bool loop)
{
    if (!object)
        return;
    object->GetAnimation().SetLoop(name, loop);
    object->GetMotion().SetLoop(name, loop);
}

void PlayAnimationEx(cGameObject* object, const std::string& name, int mode)
{
    // The loop mode is set first so that it is already in place when the clip and the motion
    // start.
    SetAnimationLoop(object, name, mode != 0);
    PlayAnimation(object, name);
}

bool IsAnimationPlaying(cGameObject* object, const std::string& name)
{
    if (!object)
        return false;
    return object->GetAnimation().IsPlaying(name) || object->GetMotion().IsPlaying(name);
}

void StopAnimation(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    object->GetAnimation().Stop(name);
    object->GetMotion().StopIfCurrent(name);
}

void ResumeAnimation(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    object->GetAnimation().ResumeIfCurrent(name);
    object->GetMotion().RestartIfCurrent(name);
}

void SetAnimationLength(cGameObject* object, const std::string& name, float seconds)
{
    if (!object)
        return;
    object->GetAnimation().SetLength(name, seconds);
    object->GetMotion().SetSpeed(name, seconds);
}

void SetAnimationProgress(cGameObject* object, const std::string& name, float fraction)
{
    if (!object)
        return;
    object->GetAnimation().SetProgress(name, fraction);
    object->GetMotion().SetProgress(name, fraction);
}

float GetAnimationProgress(cGameObject* object, const std::string& name)
{
    if (!object)
        return 0.0f;
    return std::max(object->GetMotion().GetProgress(name), object->GetAnimation().GetProgress(name));
}

void SetAnimationToEnd(cGameObject* object, const std::string& name)
{
    if (!object)
        return;
    cGameObjectAnimation& animation = object->GetAnimation();
    // Each side is moved by its own length, so a clip of 2 seconds and a motion of 3 seconds stop
    // at 2 and 3, not at a shared time.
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
    // With "from" not playing, p stays 1 and "to" starts at 1 - 1 = 0, its beginning.
    float progress = 1.0f;
    // The progress is read before "to" starts, because starting it may change what is current on
    // the facades.
    if (animation.IsPlaying(from) || motion.IsPlaying(from))
        progress = GetAnimationProgress(object, from);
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
    // If "from" had come to 0.3, "to" begins at 0.7. A door turned back while opening thus closes
    // from about where it stands.
    SetAnimationProgress(object, to, 1.0f - progress);
}

bool IsObjectAnimating(cGameObject* object)
{
    if (!object)
        return false;
    // The clip facade asks visible descendants only; hidden ones count here.
    const bool clip = subtree::Any(object, false, [](cGameObject* node) {
        return node->GetAnimation().IsPlayerPlaying();
    });
    return clip || object->GetMotion().IsAnyPlaying();
}

void SetObjectAnimationTime(cGameObject* object, std::string name, float progress)
{
    if (!object)
        return;
    cGameObjectAnimation& animation = object->GetAnimation();
    // Play comes first to make the name current, as the motion's StopIfCurrent acts only on the
    // current one. The progress is set before the stop, which keeps the time reached, so the pose
    // remains.
    animation.Play(name);
    animation.SetProgress(name, progress);
    animation.Stop(name);
    cGameObjectMotion& motion = object->GetMotion();
    motion.Play(name);
    motion.SetProgress(name, progress);
    motion.StopIfCurrent(name);
}
