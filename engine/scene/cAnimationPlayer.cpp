/*
 * Plays named clips of keyframe tracks onto a transform. Play and SetTime locate the clip's key
 * range and set the cursor, which Update relies on; Update then moves m_time, maps it to a key
 * time, steps the cursor to the two keys around it, and WritePose blends them into the target's
 * local matrix and colour. m_time is measured from the lower key time even for a reversed clip,
 * which normally runs it from the clip's length down to 0.
 */
#include "scene/cAnimationPlayer.h"

#include "foundation/cQuaternion.h"
#include "graphics/GSceneFormat.h"
#include "graphics/cGSceneData.h"
#include "scene/cTransform.h"

#include <algorithm>
#include <cmath>

namespace {

cQuaternion ToQuaternion(const gscene::sQuat& q) { return {q.x, q.y, q.z, q.w}; }

float Lerp(float a, float b, float s) { return a + (b - a) * s; }

cVector3 Lerp(const cVector3& a, const cVector3& b, float s)
{
    return {Lerp(a.x, b.x, s), Lerp(a.y, b.y, s), Lerp(a.z, b.z, s)};
}

float RowLength(const cMatrix4& m, int row)
{
    return std::sqrt(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2));
}

template <class T>
const T* At(const std::vector<T>& table, const gscene::sRange& range, int& count)
{
    count = int(range.Count());
    return table.data() + range.first;
}

}  // namespace

cAnimationPlayer::cAnimationPlayer(cTransform* target, const std::string& motionName) : m_target(target)
{
    // Everything up to the first dot names the resource, the rest the animation: "a.b.c" asks
    // resource "a" for "b.c". Without a match the tracks keep their defaults.
    const size_t dot = motionName.find('.');
    if (dot != std::string::npos && m_resource.SetByName(motionName.substr(0, dot)))
    {
        const cGSceneData* data = m_resource->GetData();
        const gscene::sNodeAnimation* animation = data ? data->FindAnimation(motionName.substr(dot + 1)) : nullptr;
        if (animation)
        {
            m_tracks.times = At(data->m_keyTimes, animation->keyTimes, m_tracks.timeCount);
            m_tracks.positions = At(data->m_vector3, animation->positions, m_tracks.positionCount);
            m_tracks.rotations = At(data->m_quaternions, animation->rotations, m_tracks.rotationCount);
            m_tracks.scales = At(data->m_vector3, animation->scales, m_tracks.scaleCount);
            m_tracks.colors = At(data->m_quaternions, animation->colors, m_tracks.colorCount);
        }
    }
    // The base is taken from the transform as it stands now. WritePose overwrites m_local, so
    // reading it later would mix keyed values into the base.
    CaptureBasePose(target->m_local);
}

// Takes over the pointers, not the keys, so the caller's arrays must outlive the player.
cAnimationPlayer::cAnimationPlayer(cTransform* target, const sKeyTracks& tracks) : m_tracks(tracks), m_target(target)
{
    CaptureBasePose(target->m_local);
}

void cAnimationPlayer::AddClip(const std::string& name, const sAnimationClip& clip)
{
    m_clips[name] = clip;
}

void cAnimationPlayer::Play(const std::string& name)
{
    auto it = m_clips.find(name);
    if (it == m_clips.end() || !HasAnimation())
        return;
    const sAnimationClip* clip = &it->second;
    // A looping clip that is already running goes on undisturbed; a non-looping one starts over on
    // each call.
    if (clip == m_clip && clip->loop && m_playing)
        return;
    m_clip = clip;
    m_playing = true;
    m_forward = true;
    m_currentName = name;
    m_reversed = clip->last < clip->first;
    SetTime(0.0f);
}

void cAnimationPlayer::SetTime(float seconds)
{
    if (!m_clip || !HasAnimation())
        return;
    const float length = m_clip->length;
    // The argument counts from where the clip starts playing. For a reversed clip of length 2, 0.5
    // seconds gives m_time 1.5, and GetTimeNow turns that back into 0.5.
    m_time = m_reversed ? length - seconds : seconds;
    if (m_time > length)
        m_time = m_clip->loop && length > 0.0f ? std::fmod(m_time, length) : length;
    // A time before the start would extrapolate past the first key.
    if (m_time < 0.0f)
        m_time = 0.0f;

    LocateRange();
    const float lower = std::min(m_clip->first, m_clip->last);
    const float upper = std::max(m_clip->first, m_clip->last);
    m_previous = m_next = m_rangeOffset;
    const float u = TargetKeyTime(lower, upper);
    if (m_fullSearch)
        FullSearch(u);
    else
        StepForwards(u);

    // Update returns early when not playing, so the flag is raised for this one call that writes
    // the pose. Afterwards it stays set only if the clip was playing before and Update did not end
    // it.
    const bool wasPlaying = m_playing;
    m_playing = true;
    Update(0.0f);
    m_playing = wasPlaying && m_playing;
}

void cAnimationPlayer::LocateRange()
{
    const float lower = std::min(m_clip->first, m_clip->last);
    const float upper = std::max(m_clip->first, m_clip->last);
    const float* begin = m_tracks.times;
    const float* end = begin + m_tracks.timeCount;
    // The range holds the keys inside the clip's bounds: with keys at 0, 10, 20 and 30, a clip
    // from 10 to 25 gets indices 1 to 2. A clip from 12 to 18 contains no key, and the clamps then
    // leave the single index 2.
    m_rangeOffset = int(std::lower_bound(begin, end, lower) - begin);
    m_rangeOffset = std::min(m_rangeOffset, m_tracks.timeCount - 1);
    m_rangeLast = int(std::upper_bound(begin, end, upper) - begin) - 1;
    m_rangeLast = std::max(m_rangeLast, m_rangeOffset);
}

float cAnimationPlayer::TargetKeyTime(float startTime, float endTime) const
{
    // At m_time 0.5 a clip of length 2 is a quarter through, so key times 10 to 30 give 15. A
    // length of 0 yields the end time instead of a division by zero.
    const float fraction = m_clip->length > 0.0f ? m_time / m_clip->length : 1.0f;
    return startTime + (endTime - startTime) * fraction;
}

void cAnimationPlayer::Update(float dt)
{
    if (!m_playing || !m_clip || !HasAnimation())
        return;
    const float length = m_clip->length;
    const bool forwards = m_forward != m_reversed;
    if (forwards)
    {
        m_time += dt;
        if (length <= 0.0f)
        {
            m_playing = false;
            m_time = 0.0f;
        }
        else if (m_time >= length)
        {
            if (m_clip->loop)
            {
                // With length 2, a time of 2.2 goes on at 0.2, so the overshoot is kept. The
                // cursor returns to the first key because StepForwards cannot move back.
                m_time = std::fmod(m_time, length);
                m_previous = m_next = m_rangeOffset;
            }
            else
            {
                m_playing = false;
                m_time = length;
            }
        }
    }
    else
    {
        m_time -= dt;
        if (length <= 0.0f)
        {
            m_playing = false;
            m_time = 0.0f;
        }
        else if (m_time <= 0.0f)
        {
            if (m_clip->loop)
            {
                // With length 2, -0.2 becomes 1.8, and the cursor goes to the last key for
                // StepBackwards to walk down from.
                m_time = length - std::fmod(-m_time, length);
                m_previous = m_next = m_rangeLast;
            }
            else
            {
                m_playing = false;
                m_time = 0.0f;
            }
        }
    }

    // A clip that has just ended still gets here, so its final pose is written.
    const float u = TargetKeyTime(m_tracks.times[m_rangeOffset], m_tracks.times[m_rangeLast]);
    if (m_fullSearch)
        FullSearch(u);
    else if (forwards)
        StepForwards(u);
    else
        StepBackwards(u);
    WritePose(u);
}

// Writes the pose for the present time without advancing it and regardless of m_playing. The
// cursor may lie on either side of that time, so it is stepped both ways.
void cAnimationPlayer::ApplyPose()
{
    if (!m_clip || !HasAnimation())
        return;
    const float u = TargetKeyTime(m_tracks.times[m_rangeOffset], m_tracks.times[m_rangeLast]);
    if (m_fullSearch)
        FullSearch(u);
    else
    {
        StepForwards(u);
        StepBackwards(u);
    }
    WritePose(u);
}

void cAnimationPlayer::StepForwards(float u)
{
    const float* times = m_tracks.times;
    while (m_next < m_rangeLast && times[m_next] < u)
    {
        m_previous = m_next;
        ++m_next;
    }
}

void cAnimationPlayer::StepBackwards(float u)
{
    const float* times = m_tracks.times;
    while (m_previous > m_rangeOffset && times[m_previous] > u)
    {
        m_next = m_previous;
        --m_previous;
    }
}

void cAnimationPlayer::FullSearch(float u)
{
    const float* begin = m_tracks.times + m_rangeOffset;
    const float* end = m_tracks.times + m_rangeLast + 1;
    // The search gives the first key after u, so a key exactly at u becomes m_previous. At the end
    // of the range both indices meet on the last key, which WritePose takes unblended.
    const int above = int(std::upper_bound(begin, end, u) - m_tracks.times);
    m_previous = std::max(m_rangeOffset, above - 1);
    m_next = std::min(m_previous + 1, m_rangeLast);
}

void cAnimationPlayer::WritePose(float u)
{
    const int p = m_previous;
    const int n = m_next;
    const float span = m_tracks.times[n] - m_tracks.times[p];
    const float s = (p == n || span == 0.0f) ? 0.0f : (u - m_tracks.times[p]) / span;

    cMatrix4 pose;
    bool applied = false;
    // A track is used only if it has a key at index n; p is never above n, so both keys then
    // exist.
    if (n < m_tracks.rotationCount)
    {
        cQuaternion q;
        ToQuaternion(m_tracks.rotations[p]).Slerp(q, ToQuaternion(m_tracks.rotations[n]), s);
        pose.FromQuaternion(q);
        applied = true;
    }
    cVector3 scale = m_baseScale;
    if (n < m_tracks.scaleCount)
    {
        const cVector3 keyed = Lerp(m_tracks.scales[p], m_tracks.scales[n], s);
        // Keyed scale is added to the base, not multiplied: base 1 with key 0.5 gives 1.5.
        scale = {scale.x + keyed.x, scale.y + keyed.y, scale.z + keyed.z};
        applied = true;
    }
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            pose(row, col) *= factors[row];
    if (n < m_tracks.positionCount)
    {
        pose.SetTranslationRow(Lerp(m_tracks.positions[p], m_tracks.positions[n], s));
        applied = true;
    }
    if (applied)
    {
        pose.Multiply(m_target->m_local, m_baseRotation);
        m_target->m_worldDirty = true;
    }
    if (n < m_tracks.colorCount)
    {
        const gscene::sQuat& a = m_tracks.colors[p];
        const gscene::sQuat& b = m_tracks.colors[n];
        m_target->SetColor(Lerp(a.x, b.x, s), Lerp(a.y, b.y, s), Lerp(a.z, b.z, s), Lerp(a.w, b.w, s));
    }
}

// m_clip points at the stored entry, so a change here reaches a clip that is already playing.
void cAnimationPlayer::SetClipLoop(const std::string& name, bool loop)
{
    auto it = m_clips.find(name);
    if (it != m_clips.end())
        it->second.loop = loop;
}

void cAnimationPlayer::SetClipLength(const std::string& name, float seconds)
{
    auto it = m_clips.find(name);
    if (it != m_clips.end())
        it->second.length = seconds;
}

float cAnimationPlayer::GetClipLength(const std::string& name) const
{
    auto it = m_clips.find(name);
    return it != m_clips.end() ? it->second.length : 0.0f;
}

float cAnimationPlayer::GetTime(const std::string& name) const
{
    return IsCurrent(name) ? GetTimeNow() : 0.0f;
}

float cAnimationPlayer::GetTimeNow() const
{
    if (!m_clip)
        return 0.0f;
    return m_reversed ? m_clip->length - m_time : m_time;
}

void cAnimationPlayer::CaptureBasePose(const cMatrix4& m)
{
    // The length of a row is the scale along that axis. If one is 0, the rotation cannot be
    // recovered and stays identity, while the scale is kept.
    const float lengths[3] = {RowLength(m, 0), RowLength(m, 1), RowLength(m, 2)};
    m_baseScale = {lengths[0], lengths[1], lengths[2]};
    m_baseRotation.SetIdentity();
    if (lengths[0] == 0.0f || lengths[1] == 0.0f || lengths[2] == 0.0f)
        return;
    cMatrix4 rotation;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            rotation(row, col) = m(row, col) / lengths[row];
    cQuaternion q;
    rotation.ToQuaternion(q);
    const float norm = std::sqrt(q.Dot(q));
    if (norm > 0.0f)
        q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    m_baseRotation.FromQuaternion(q);
}
