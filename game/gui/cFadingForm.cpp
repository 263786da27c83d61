/*
 * Turns a form's state changes into a fade. SelectState sets the time left and the starting alpha;
 * OnAppear and OnDisappear then count that time down each frame and derive the alpha from it,
 * handing over to the base form once it has run out. In layered mode CollectRenderables and Draw
 * go through the render target during the two fades only, and in the other states the subtree is
 * drawn directly.
 */
#include "gui/cFadingForm.h"

#include "scene/AnimationUtils.h"
#include "scene/cGameRenderTarget.h"

#include <algorithm>

cFadingForm::cFadingForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent)
{
    m_target.SetOwner(this);
    SetComponent(&m_target);
    m_renderList.reserve(kReservedEntries);
}

cFadingForm::~cFadingForm()
{
    // The target is a member and is destroyed before the base destructor runs, so the base must
    // not still point to it.
    SetComponent(nullptr);
}

bool cFadingForm::IsLayeredFading() const
{
    const int state = GetState();
    return m_layered && (state == gfsAppear || state == gfsDisappear);
}

void cFadingForm::SetFadeAlpha(float alpha)
{
    if (m_layered)
    {
        m_target.SetColour(1.0f, 1.0f, 1.0f, alpha);
        GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    else
        GetTransform().SetColor(1.0f, 1.0f, 1.0f, alpha);
}

void cFadingForm::SelectState(int state)
{
    if (state == GetState())
        return;
    cGameForm::SelectState(state);
    switch (state)
    {
    case gfsAppear:
        // With "skip_fade" there is no time left, so the form starts at full alpha instead of
        // transparent.
        m_fadeLeft = GetStringProperty(this, "skip_fade") == "true" ? 0.0f : m_fadeTime;
        SetFadeAlpha(m_fadeLeft == 0.0f ? 1.0f : 0.0f);
        break;
    case gfsWorking:
        SetFadeAlpha(1.0f);
        PlayAnimation(this, "main");
        // "main" may end: the form still works until it is hidden.
        SetAnimated(false);
        break;
    case gfsDisappear:
        m_fadeLeft = m_fadeTime;
        SetFadeAlpha(1.0f);
        break;
    case gfsIdle:
    case gfsFinished:
        // The next appearing starts transparent.
        if (!m_layered)
            GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.0f);
        break;
    }
}

bool cFadingForm::OnAppear(float dt)
{
    m_fadeLeft -= dt;
    // With 0.2 s in all and 0.05 s left this gives 1 - 0.25 = 0.75. The clamp holds it at 1 when a
    // long frame takes the time below zero.
    const float alpha = 1.0f - std::clamp(m_fadeLeft / m_fadeTime, 0.0f, 1.0f);
    if (m_layered)
    {
        if (m_fadeLeft > 0.0f)
        {
            SetFadeAlpha(alpha);
            return false;
        }
        SetFadeAlpha(1.0f);
        return cGameForm::OnAppear(dt);
    }
    SetFadeAlpha(alpha);
    return m_fadeLeft < 0.0f && cGameForm::OnAppear(dt);
}

bool cFadingForm::OnDisappear(float dt)
{
    m_fadeLeft -= dt;
    SetFadeAlpha(std::clamp(m_fadeLeft / m_fadeTime, 0.0f, 1.0f));
    return m_fadeLeft < 0.0f && cGameForm::OnDisappear(dt);
}

void cFadingForm::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    if (IsLayeredFading())
        render_target::CollectThroughTarget(*this, m_capturing, entries, camera);
    else
        cGameObject::CollectRenderables(entries, camera);
}

void cFadingForm::Draw()
{
    if (m_capturing)
        return;
    if (IsLayeredFading())
        render_target::DrawSubtreeThroughTarget(*this, m_target, m_renderList, m_capturing, {});
    else
        cGameObject::Draw();
}
