#pragma once
// Drives the motions of components (model clips, texture animations, particle
// runs) on a scene object and its descendants by motion name. Scopes: "own" is
// the owner's component; "visible" the owner and every descendant reached
// through visible children; "all" the whole subtree. Objects without a
// component count as not playing and length 0.

#include <string>

class cGameObject;
class cGameComponent;

namespace subtree {

// Pre-order walk of root and its descendants (only through visible children when
// visibleOnly); stops and returns true as soon as fn returns true.
template <class Object, class Fn>
bool Any(Object* root, bool visibleOnly, Fn&& fn)
{
    if (fn(root))
        return true;
    for (Object* child : root->GetChildren())
        if ((!visibleOnly || child->IsVisible()) && Any(child, visibleOnly, fn))
            return true;
    return false;
}

}  // namespace subtree

class cGameObjectMotion
{
public:
    explicit cGameObjectMotion(cGameObject* owner) : m_owner(owner) {}
    cGameObject* GetOwner() const { return m_owner; }

    // Own.
    const std::string& GetCurrentName() const;
    bool IsPlayingOwn(const std::string& name) const;
    void SetTimeIfCurrent(const std::string& name, float seconds);

    // Visible.
    bool IsPlaying(const std::string& name) const;
    // Some component plays the name and loops.
    bool IsLooping(const std::string& name) const;
    bool IsAnyPlaying() const;

    // All.
    float GetMaxLength() const;
    float GetLength(const std::string& name) const;
    float GetMaxTime() const;
    float GetTime(const std::string& name) const;
    // 0 when the length is 0.
    float GetProgress(const std::string& name) const;
    void Play(const std::string& name);
    void SetLoop(const std::string& name, bool loop);
    void SetSpeed(const std::string& name, float speed);
    void StopAll();
    void StopIfCurrent(const std::string& name);
    void RestartIfCurrent(const std::string& name);
    void SetProgressAll(float fraction);
    void SetProgress(const std::string& name, float fraction);
    void SetForward(bool forward);
    void SetForwardIfCurrent(const std::string& name, bool forward);
    // Through the progress; nothing for a motion of length 0.
    void SetTime(const std::string& name, float seconds);

private:
    cGameComponent* OwnComponent() const;

    cGameObject* m_owner;
};
