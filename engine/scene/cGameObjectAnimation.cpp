/*
 * Controls keyframe animation for an object and its subtree. Each object holds at most one player,
 * which is bound to that object's transform, and most calls here walk the tree from the owner and
 * apply one operation to the players they meet. Queries either stop at the first player that
 * matches or take the largest value over all of them. A few calls touch the owner's player alone;
 * Update relies on these, because it visits the children itself.
 */
#include "scene/cGameObjectAnimation.h"

#include "scene/cAnimationPlayer.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectMotion.h"

#include <algorithm>

namespace {

// Passes over objects without a player, so the callbacks never see null. A true result ends the
// walk, and visibleOnly restricts it to visible objects.
template <class Fn>
bool AnyPlayer(cGameObject* root, bool visibleOnly, Fn&& fn)
{
    return subtree::Any(root, visibleOnly, [&](cGameObject* object) {
        cAnimationPlayer* player = object->GetAnimation().GetPlayer();
        return player && fn(player);
    });
}

// Returning false each time keeps the walk going, so every player is reached, those of invisible
// objects included.
template <class Fn>
void EachPlayer(cGameObject* root, Fn&& fn)
{
    AnyPlayer(root, false, [&](cAnimationPlayer* player) {
        fn(player);
        return false;
    });
}

// Starts from 0, so a subtree without players gives 0, and so does one where all values are
// negative.
template <class Fn>
float MaxOverPlayers(cGameObject* root, Fn&& fn)
{
    float best = 0.0f;
    EachPlayer(root, [&](cAnimationPlayer* player) { best = std::max(best, fn(player)); });
    return best;
}

}  // namespace

cGameObjectAnimation::cGameObjectAnimation(cGameObject* owner) : m_owner(owner) {}

cGameObjectAnimation::~cGameObjectAnimation() = default;

void cGameObjectAnimation::SetAnimation(const std::string& motionName)
{
    // Any earlier player is destroyed along with the clips added to it, so clips have to be added
    // again. The new one keeps a pointer to the owner's transform and must not outlive it.
    m_player = std::make_unique<cAnimationPlayer>(&m_owner->GetTransform(), motionName);
}

float cGameObjectAnimation::GetTimeNow() const
{
    return m_player ? m_player->GetTimeNow() : 0.0f;
}

// Affects the owner's player only, where SetTime reaches the whole subtree.
void cGameObjectAnimation::SetTimeIfCurrent(const std::string& name, float seconds)
{
    if (m_player && m_player->IsCurrent(name))
        m_player->SetTime(seconds);
}

// Players of invisible objects do not count here, so a hidden animation does not keep a waiting
// caller busy.
bool cGameObjectAnimation::IsAnyPlaying() const
{
    return AnyPlayer(m_owner, true, [](cAnimationPlayer* p) { return p->IsPlaying(); });
}

bool cGameObjectAnimation::IsPlaying(const std::string& name) const
{
    // Both conditions must hold for the same player; one playing another clip while a second has
    // this one stopped is not enough.
    return AnyPlayer(m_owner, true, [&](cAnimationPlayer* p) { return p->IsPlaying() && p->IsCurrent(name); });
}

// Does not ask whether the player is running: a stopped player whose current clip loops still
// counts.
bool cGameObjectAnimation::IsLooping(const std::string& name) const
{
    return AnyPlayer(m_owner, true, [&](cAnimationPlayer* p) { return p->IsCurrent(name) && p->IsCurrentLooping(); });
}

bool cGameObjectAnimation::IsCurrent(const std::string& name) const
{
    // Unlike the playing and looping queries, this one includes invisible objects.
    return AnyPlayer(m_owner, false, [&](cAnimationPlayer* p) { return p->IsCurrent(name); });
}

float cGameObjectAnimation::GetMaxLength() const
{
    // Looks at the current clips only; a player without one counts as 0.
    return MaxOverPlayers(m_owner, [](cAnimationPlayer* p) {
        const sAnimationClip* clip = p->GetCurrentClip();
        return clip ? clip->length : 0.0f;
    });
}

float cGameObjectAnimation::GetLength(const std::string& name) const
{
    return MaxOverPlayers(m_owner, [&](cAnimationPlayer* p) { return p->GetClipLength(name); });
}

float cGameObjectAnimation::GetMaxTime() const
{
    return MaxOverPlayers(m_owner, [](cAnimationPlayer* p) { return p->GetTimeNow(); });
}

float cGameObjectAnimation::GetTime(const std::string& name) const
{
    return MaxOverPlayers(m_owner, [&](cAnimationPlayer* p) { return p->GetTime(name); });
}

// Divides the largest time by the largest length, which may come from different players: with
// lengths 2 and 4 and both times at 2, the result is 0.5. A zero length, as for an unknown clip,
// gives 0.
float cGameObjectAnimation::GetProgress(const std::string& name) const
{
    const float length = GetLength(name);
    return length != 0.0f ? GetTime(name) / length : 0.0f;
}

void cGameObjectAnimation::Play(const std::string& name)
{
    EachPlayer(m_owner, [&](cAnimationPlayer* p) { p->Play(name); });
}

void cGameObjectAnimation::StopAll()
{
    EachPlayer(m_owner, [](cAnimationPlayer* p) { p->Stop(); });
}

// Players that are on another clip keep running, in contrast to StopAll.
void cGameObjectAnimation::Stop(const std::string& name)
{
    EachPlayer(m_owner, [&](cAnimationPlayer* p) {
        if (p->IsCurrent(name))
            p->Stop();
    });
}

void cGameObjectAnimation::ResumeIfCurrent(const std::string& name)
{
    EachPlayer(m_owner, [&](cAnimationPlayer* p) {
        if (p->IsCurrent(name))
            p->Resume();
    });
}

void cGameObjectAnimation::SetLoop(const std::string& name, bool loop)
{
    // Changes the named clip's setting whether or not it is the current one.
    EachPlayer(m_owner, [&](cAnimationPlayer* p) { p->SetClipLoop(name, loop); });
}

void cGameObjectAnimation::SetLength(const std::string& name, float seconds)
{
    EachPlayer(m_owner, [&](cAnimationPlayer* p) { p->SetClipLength(name, seconds); });
}

void cGameObjectAnimation::SetForward(bool forward)
{
    EachPlayer(m_owner, [&](cAnimationPlayer* p) { p->SetForward(forward); });
}

void cGameObjectAnimation::SetForwardIfCurrent(const std::string& name, bool forward)
{
    EachPlayer(m_owner, [&](cAnimationPlayer* p) {
        if (p->IsCurrent(name))
            p->SetForward(forward);
    });
}

void cGameObjectAnimation::SetTime(const std::string& name, float seconds)
{
    EachPlayer(m_owner, [&](cAnimationPlayer* p) {
        if (p->IsCurrent(name))
            p->SetTime(seconds);
    });
}

// Every matching player gets the same time in seconds, taken from the longest clip. With lengths 2
// and 4, a fraction of 0.5 sets both to 2 seconds, which is already the end of the shorter one.
void cGameObjectAnimation::SetProgress(const std::string& name, float fraction)
{
    SetTime(name, fraction * GetLength(name));
}

// Hands each player its object's present local matrix as the base pose, so call it after the
// object has been placed.
void cGameObjectAnimation::CaptureBasePose(bool recursive)
{
    if (!recursive)
    {
        if (m_player)
            m_player->CaptureBasePose(m_owner->GetTransform().m_local);
        return;
    }
    // Walks the objects rather than using EachPlayer, because each player needs the matrix of its
    // own object.
    subtree::Any(m_owner, false, [](cGameObject* object) {
        if (cAnimationPlayer* p = object->GetAnimation().GetPlayer())
            p->CaptureBasePose(object->GetTransform().m_local);
        return false;
    });
}

// Writes the players' current poses without advancing time, for the owner alone or for the whole
// subtree.
void cGameObjectAnimation::ApplyToTransform(bool withDescendants)
{
    if (!withDescendants)
    {
        if (m_player)
            m_player->ApplyPose();
        return;
    }
    EachPlayer(m_owner, [](cAnimationPlayer* p) { p->ApplyPose(); });
}

bool cGameObjectAnimation::IsPlayerPlaying() const
{
    return m_player && m_player->IsPlaying();
}

// Advances the owner's player only. Going through the subtree here would advance descendants
// twice, since cGameObject::Update already calls each visible child.
void cGameObjectAnimation::UpdatePlayer(float dt)
{
    if (m_player)
        m_player->Update(dt);
}

// Without a player the clip is dropped, so the player has to be created first.
void cGameObjectAnimation::AddClip(const std::string& name, float first, float last, float length, bool loop)
{
    if (m_player)
        m_player->AddClip(name, sAnimationClip{first, last, length, loop});
}

// Afterwards this object counts as having no animation: its own queries give 0 or false, and
// subtree walks pass over it.
void cGameObjectAnimation::ReleasePlayer()
{
    m_player.reset();
}
