#include "scene/cKeyFrameAnimator.h"

#include "scene/cGameObject.h"

namespace
{
// Rows shorter than this keep the blended values: rescaling them would divide
// by (almost) zero.
constexpr float kKeyFrameMinRowLength = 1e-6f;

cColorRGBA LerpKeyFrameColor(const cColorRGBA& c0, const cColorRGBA& c1, float u)
{
    return {c0.r + (c1.r - c0.r) * u, c0.g + (c1.g - c0.g) * u, c0.b + (c1.b - c0.b) * u,
            c0.a + (c1.a - c0.a) * u};
}

// The fade ramp shared by the fade builders: the first alpha at 0, then 99
// keys from `start` whose times are summed in single precision (alpha i / 100
// rising, or (99 - i) / 100 falling), then the last alpha at start + seconds.
void AddFadeKeys(cKeyFrameAnimator& animator, cGameObject* object, float start, float seconds, bool fadeIn)
{
    animator.Clear();
    animator.m_target = object;
    animator.m_useWorldMatrix = false;
    animator.m_colorMode = cKeyFrameAnimator::kColorSet;
    const cMatrix4 matrix = object ? object->GetTransform().m_local : cMatrix4();
    const float first = fadeIn ? 0.0f : 1.0f;
    animator.m_keys.emplace_back(0.0f, matrix, cColorRGBA{1, 1, 1, first});
    float time = start;
    for (int i = 0; i < 99; ++i)
    {
        const float alpha = fadeIn ? i / 100.0f : (99 - i) / 100.0f;
        animator.m_keys.emplace_back(time, matrix, cColorRGBA{1, 1, 1, alpha});
        time += seconds / 100.0f;
    }
    animator.m_keys.emplace_back(start + seconds, matrix, cColorRGBA{1, 1, 1, 1.0f - first});
}

void AddFadeInKeys(cKeyFrameAnimator& animator, cGameObject* object, float seconds)
{
    AddFadeKeys(animator, object, 0.0f, seconds, true);
}

void StartKeyFrames(cKeyFrameAnimator& animator)
{
    animator.m_playing = true;
    animator.Update(0.0f);
}
} // namespace

void cKeyFrameAnimator::Update(float dt)
{
    if (!m_playing)
        return;
    size_t next = 0;
    while (next < m_keys.size() && m_keys[next].m_time <= m_time)
        ++next;
    if (next == 0)
    {
        // No keys, or the first one lies ahead of the time: nothing to show.
        Stop();
        return;
    }
    if (next == m_keys.size())
        Finish();
    else
        Interpolate(m_keys[next - 1], m_keys[next]);
    ApplyToTarget();
    m_time += dt;
}

void cKeyFrameAnimator::Interpolate(const cKeyFrame& k0, const cKeyFrame& k1)
{
    const float u = (m_time - k0.m_time) / (k1.m_time - k0.m_time);
    const cVector3 s0 = k0.m_matrix.GetScale();
    const cVector3 wanted = s0 + (k1.m_matrix.GetScale() - s0) * u;
    cMatrix4 delta;
    k1.m_matrix.Subtract(delta, k0.m_matrix);
    delta.Scale(u);
    k0.m_matrix.Add(m_matrix, delta);
    // An element-wise blend shortens rows that turn; bring each back to the
    // blended scale.
    const cVector3 present = m_matrix.GetScale();
    cVector3 factor(1.0f, 1.0f, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        if (present[axis] >= kKeyFrameMinRowLength)
            factor[axis] = wanted[axis] / present[axis];
    m_matrix.ScaleAxes(factor);
    m_color = LerpKeyFrameColor(k0.m_color, k1.m_color, u);
}

void cKeyFrameAnimator::Finish()
{
    const cKeyFrame& last = m_keys.back();
    m_time = last.m_time;
    m_playing = false;
    m_matrix = last.m_matrix;
    m_color = last.m_color;
    // Held for the call: the handler may replace itself.
    const SharedPtr<cKeyFrameHandler> handler = m_onFinish;
    if (handler)
        handler->Invoke(*this);
}

void cKeyFrameAnimator::ApplyToTarget()
{
    if (!m_target)
        return;
    cTransform& transform = m_target->GetTransform();
    if (m_transformMode == kTransformApply)
    {
        if (m_useWorldMatrix)
        {
            transform.SetWorldMatrix(m_matrix);
        }
        else
        {
            transform.m_local = m_matrix;
            transform.m_worldDirty = true;
        }
    }
    if (m_colorMode == kColorSet)
    {
        transform.SetColor(m_color);
    }
    else if (m_colorMode == kColorMultiplyPacked)
    {
        const uint32_t product = transform.m_effectiveColor.ToArgb() * m_color.ToArgb();
        cColorRGBA mixed;
        ArgbToColor(product, mixed.a, mixed.r, mixed.g, mixed.b);
        transform.SetColor(mixed);
    }
}

void cKeyFrameAnimator::Stop()
{
    m_playing = false;
    m_time = 0.0f;
}

void cKeyFrameAnimator::Clear()
{
    Stop();
    m_keys.clear();
}

void BuildFadeInAnimation(cKeyFrameAnimator& animator, cGameObject* object, float seconds)
{
    AddFadeInKeys(animator, object, seconds);
    StartKeyFrames(animator);
}

void BuildFadeInHold(cKeyFrameAnimator& animator, cGameObject* object, float fade, float hold)
{
    AddFadeInKeys(animator, object, fade);
    animator.m_keys.emplace_back(fade + hold, animator.m_keys.back().m_matrix, cColorRGBA{1, 1, 1, 1});
    StartKeyFrames(animator);
}

void BuildFadeAnimation(cKeyFrameAnimator& animator, cGameObject* object, float start, float seconds, bool fadeIn)
{
    AddFadeKeys(animator, object, start, seconds, fadeIn);
    StartKeyFrames(animator);
}
