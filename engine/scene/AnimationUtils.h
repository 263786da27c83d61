#pragma once
// Named-animation functions over both facades of an object: its keyframe
// clips and its model motions, each reaching the descendants as the facades
// do. A null object does nothing (or gives 0).

#include <string>

class cGameObject;

void PlayAnimation(cGameObject* object, const std::string& name);
// The clip's loop flag and the motion's play mode of that name; starts nothing.
void SetAnimationLoop(cGameObject* object, const std::string& name, bool loop);
// SetAnimationLoop (mode != 0), then PlayAnimation.
void PlayAnimationEx(cGameObject* object, const std::string& name, int mode);
// The clip plays on the object or a visible descendant, else the motion does;
// the motion is not asked while the clip plays.
bool IsAnimationPlaying(cGameObject* object, const std::string& name);
// Stops the clip and, where it is current, the motion; both keep their time.
void StopAnimation(cGameObject* object, const std::string& name);
// Resumes the clip and restarts the motion, each only where the name is current.
void ResumeAnimation(cGameObject* object, const std::string& name);
// Gives the clip and the motion of that name the length in seconds.
void SetAnimationLength(cGameObject* object, const std::string& name, float seconds);
// Both at the fraction (0..1) of their own lengths.
void SetAnimationProgress(cGameObject* object, const std::string& name, float fraction);
// The further of the clip's and the motion's progress (0..1).
float GetAnimationProgress(cGameObject* object, const std::string& name);
// Each facade at its own end (time = its own length of the clip).
void SetAnimationToEnd(cGameObject* object, const std::string& name);
// The longer of the clip and the motion of that name, in seconds.
float GetAnimationLength(cGameObject* object, const std::string& name);
void StopAllAnimations(cGameObject* object);
// A keyframe clip plays on the object or any descendant, or a motion plays
// on it or a visible descendant.
bool IsObjectAnimating(cGameObject* object);
// Poses the object at the fraction of the clip and the motion of that name
// and leaves both stopped there.
void SetObjectAnimationTime(cGameObject* object, std::string name, float progress);
// Switches from one clip to the other. When "to" already plays, instant jumps
// it to its end and otherwise nothing happens. Else "to" starts; instant puts
// it at its end, otherwise at 1 - p, where p is the further progress of
// "from" when that plays (else 1), so a reversal continues from the mirrored
// point.
void SwitchAnimation(cGameObject* object, const std::string& to, const std::string& from, bool instant);
