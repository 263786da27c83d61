#pragma once
// The game code's small tweening engine: moves, turns, scales and tints one
// scene object along timed keys. The owner fills the keys, sets m_playing
// with m_time 0 and calls Update once per frame (usually once with 0 at the
// start, so the first key shows in the same frame); owners wait on m_playing.
// A value type: a copy shares the finish handler.

#include "foundation/SharedPtr.h"
#include "foundation/cColorRGBA.h"
#include "foundation/cMatrix4.h"

#include <utility>
#include <vector>

class cGameObject;
class cKeyFrameAnimator;

struct cKeyFrame
{
    cKeyFrame(float time, const cMatrix4& matrix) : m_time(time), m_matrix(matrix) {}
    cKeyFrame(float time, const cMatrix4& matrix, const cColorRGBA& color)
        : m_time(time), m_matrix(matrix), m_color(color)
    {
    }

    float m_time;
    cMatrix4 m_matrix;
    cColorRGBA m_color;
};

// Called with the animator when it reaches its last key.
class cKeyFrameHandler
{
public:
    virtual ~cKeyFrameHandler() = default;
    virtual void Invoke(cKeyFrameAnimator& animator) = 0;
};

template <class F>
class cCallableKeyFrameHandler : public cKeyFrameHandler
{
public:
    explicit cCallableKeyFrameHandler(F f) : m_function(std::move(f)) {}
    void Invoke(cKeyFrameAnimator& animator) override { m_function(animator); }

private:
    F m_function;
};

template <class F>
SharedPtr<cKeyFrameHandler> MakeKeyFrameHandler(F f)
{
    return SharedPtr<cKeyFrameHandler>(new cCallableKeyFrameHandler<F>(std::move(f)));
}

class cKeyFrameAnimator
{
public:
    enum eTransformMode
    {
        kTransformNone = 0,
        kTransformApply = 1,
    };
    enum eColorMode
    {
        kColorNone = 0,
        kColorSet = 1,
        // The packed effective colour times the packed key colour, as integers.
        kColorMultiplyPacked = 2,
    };

    cKeyFrameAnimator() = default;
    explicit cKeyFrameAnimator(cGameObject* target) : m_target(target) {}

    // Interpolates at m_time, applies the result to the target and advances
    // m_time by dt. Reaching the end stops, invokes the finish handler, then
    // applies the last key. Allocates nothing.
    void Update(float dt);
    void Stop();
    void Clear();

    int m_transformMode = kTransformApply;
    int m_colorMode = kColorNone;
    std::vector<cKeyFrame> m_keys; // ascending time, the first at 0
    float m_time = 0.0f;
    bool m_playing = false;
    bool m_useWorldMatrix = false;
    SharedPtr<cKeyFrameHandler> m_onFinish;
    cGameObject* m_target = nullptr; // not owned
    cMatrix4 m_matrix;
    cColorRGBA m_color;

private:
    void Interpolate(const cKeyFrame& k0, const cKeyFrame& k1);
    void Finish();
    void ApplyToTarget();
};

// Colour-only fade from transparent to opaque over the seconds, at the
// object's present local matrix; starts at once (the object is transparent
// after the call).
void BuildFadeInAnimation(cKeyFrameAnimator& animator, cGameObject* object, float seconds);
// A colour-only fade in (transparent to opaque) or out (the reverse) from
// `start` over the seconds, at the object's present local matrix; the first
// key (time 0) applies at once.
void BuildFadeAnimation(cKeyFrameAnimator& animator, cGameObject* object, float start, float seconds, bool fadeIn);
// The same fade over `fade` seconds, then opaque for `hold` more.
void BuildFadeInHold(cKeyFrameAnimator& animator, cGameObject* object, float fade, float hold);
