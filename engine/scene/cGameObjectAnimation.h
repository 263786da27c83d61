#pragma once
// The keyframe-clip facade of a scene object: owns the object's optional
// animation player and applies clip operations by name to the object and its
// descendants, with the scopes of the motion facade ("own", "visible", "all").
// Objects without a player count as not playing and length 0.

#include <memory>
#include <string>

class cGameObject;
class cAnimationPlayer;

class cGameObjectAnimation
{
public:
    explicit cGameObjectAnimation(cGameObject* owner);
    ~cGameObjectAnimation();
    cGameObjectAnimation(const cGameObjectAnimation&) = delete;
    cGameObjectAnimation& operator=(const cGameObjectAnimation&) = delete;
    cGameObject* GetOwner() const { return m_owner; }

    // Own. A new player for the owner's transform replaces the old one.
    void SetAnimation(const std::string& motionName);
    float GetTimeNow() const;
    void SetTimeIfCurrent(const std::string& name, float seconds);

    // Visible.
    bool IsAnyPlaying() const;
    bool IsPlaying(const std::string& name) const;
    bool IsLooping(const std::string& name) const;

    // All.
    bool IsCurrent(const std::string& name) const;
    float GetMaxLength() const;
    float GetLength(const std::string& name) const;
    float GetMaxTime() const;
    float GetTime(const std::string& name) const;
    // 0 when the length is 0.
    float GetProgress(const std::string& name) const;
    void Play(const std::string& name);
    void StopAll();
    void Stop(const std::string& name);
    void ResumeIfCurrent(const std::string& name);
    void SetLoop(const std::string& name, bool loop);
    void SetLength(const std::string& name, float seconds);
    void SetForward(bool forward);
    void SetForwardIfCurrent(const std::string& name, bool forward);
    void SetTime(const std::string& name, float seconds);
    void SetProgress(const std::string& name, float fraction);

    // The current local matrix becomes the base pose (own, or all when recursive).
    void CaptureBasePose(bool recursive);
    // Writes the current pose into the transform without advancing time or
    // changing the playing state.
    void ApplyToTransform(bool withDescendants);

    // The object's own player, as scene loading and the object update use it.
    cAnimationPlayer* GetPlayer() const { return m_player.get(); }
    bool IsPlayerPlaying() const;
    void UpdatePlayer(float dt);
    void CreatePlayer(const std::string& motionName) { SetAnimation(motionName); }
    void AddClip(const std::string& name, float first, float last, float length, bool loop);
    void ReleasePlayer();

private:
    cGameObject* m_owner;
    std::unique_ptr<cAnimationPlayer> m_player;
};
