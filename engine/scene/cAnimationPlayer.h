#pragma once
// Plays named clips of one keyframe node animation of a "gscene" resource and
// writes the pose into a scene object's local matrix and colour. All key kinds
// share one key-time array; a clip covers the key times between its first and
// last (last < first plays the keys backwards). Keys are found incrementally
// from those of the previous update.

#include "foundation/cMatrix4.h"
#include "foundation/cVector3.h"
#include "graphics/cResourceGScene.h"

#include <map>
#include <string>

class cTransform;
namespace gscene { struct sQuat; }

struct sAnimationClip
{
    float first = 0.0f;
    float last = 0.0f;
    float length = 0.0f;  // seconds
    bool loop = false;
};

// Key arrays of one animation; index i of each kind belongs to key time i. A kind
// with fewer keys than key times applies only while the index is below its count.
struct sKeyTracks
{
    const float* times = nullptr;
    int timeCount = 0;
    const cVector3* positions = nullptr;
    int positionCount = 0;
    const gscene::sQuat* rotations = nullptr;  // x y z w
    int rotationCount = 0;
    const cVector3* scales = nullptr;
    int scaleCount = 0;
    const gscene::sQuat* colors = nullptr;  // r g b a
    int colorCount = 0;
};

class cAnimationPlayer
{
public:
    // motionName = "resource.animation"; without a dot, resource or animation the
    // player has no animation and never plays.
    cAnimationPlayer(cTransform* target, const std::string& motionName);
    // Over key arrays the caller keeps alive (tests, tools).
    cAnimationPlayer(cTransform* target, const sKeyTracks& tracks);
    cAnimationPlayer(const cAnimationPlayer&) = delete;
    cAnimationPlayer& operator=(const cAnimationPlayer&) = delete;

    // An existing clip of the same name is overwritten.
    void AddClip(const std::string& name, const sAnimationClip& clip);
    void Play(const std::string& name);
    void SetTime(float seconds);
    void Update(float dt);
    void Stop() { m_playing = false; }
    void Resume() { m_playing = !m_currentName.empty(); }
    void SetClipLoop(const std::string& name, bool loop);
    void SetClipLength(const std::string& name, float seconds);
    float GetClipLength(const std::string& name) const;
    // Elapsed time when the name is current, else 0.
    float GetTime(const std::string& name) const;
    // Elapsed time of the current clip (0 without one).
    float GetTimeNow() const;
    void CaptureBasePose(const cMatrix4& m);
    // Writes the pose of the current time; time, keys and playing state stay.
    void ApplyPose();

    bool HasAnimation() const { return m_tracks.timeCount > 0; }
    bool IsPlaying() const { return m_playing; }
    bool IsCurrent(const std::string& name) const { return m_clip && m_currentName == name; }
    bool IsCurrentLooping() const { return m_clip && m_clip->loop; }
    const std::string& GetCurrentName() const { return m_currentName; }
    const sAnimationClip* GetCurrentClip() const { return m_clip; }
    void SetForward(bool forward) { m_forward = forward; }
    bool IsForward() const { return m_forward; }
    // Searches the whole key range on every update instead of stepping from the
    // last keys: the reference the incremental search is measured against.
    void SetFullSearch(bool full) { m_fullSearch = full; }
    int GetPreviousKey() const { return m_previous; }
    int GetNextKey() const { return m_next; }

private:
    void LocateRange();
    float TargetKeyTime(float startTime, float endTime) const;
    void StepForwards(float u);
    void StepBackwards(float u);
    void FullSearch(float u);
    void WritePose(float u);

    sKeyTracks m_tracks;
    cTransform* m_target;
    const sAnimationClip* m_clip = nullptr;
    cGSceneRef m_resource;
    std::map<std::string, sAnimationClip> m_clips;
    std::string m_currentName;
    cMatrix4 m_baseRotation;
    cVector3 m_baseScale{1.0f, 1.0f, 1.0f};
    float m_time = 0.0f;
    int m_rangeOffset = 0;
    int m_next = 0;
    int m_previous = 0;
    int m_rangeLast = 0;
    bool m_playing = false;
    bool m_forward = true;
    bool m_reversed = false;
    bool m_fullSearch = false;
};
