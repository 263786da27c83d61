#pragma once
// Minimal motion and keyframe-animation facades of a scene object, until the
// animation player exists: no player is ever created, so Update has nothing to
// advance and Load's motion name is ignored.

#include <string>

class cGameObject;
class cAnimationPlayer;

class cGameObjectMotion
{
public:
    explicit cGameObjectMotion(cGameObject* owner) : m_owner(owner) {}
    cGameObject* GetOwner() const { return m_owner; }

private:
    cGameObject* m_owner;
};

class cGameObjectAnimation
{
public:
    explicit cGameObjectAnimation(cGameObject* owner) : m_owner(owner) {}
    cGameObject* GetOwner() const { return m_owner; }

    cAnimationPlayer* GetPlayer() const { return nullptr; }
    bool IsPlayerPlaying() const { return false; }
    void UpdatePlayer(float dt) {}
    // Would create the player for the motion; none exists yet.
    void CreatePlayer(const std::string& motionName) {}
    void AddClip(const std::string& name, float first, float last, float length, bool loop) {}
    void ReleasePlayer() {}

private:
    cGameObject* m_owner;
};
