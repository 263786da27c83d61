/*
 * Turns the mouse state into hover, press and click, with their sounds, events and reports.
 * OnInput runs TrackMouse first, so the press and release steps work with this frame's hover, and
 * derived classes refresh their look in UpdateState. m_pushed is the state to show, while m_armed
 * remembers that a press began on the button and survives leaving its shape.
 */
#include "scene/cGameButtonBase.h"

#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "scene/ControlHooks.h"
#include "scene/cSceneManager.h"

namespace
{
constexpr float kInvisibleAlpha = 0.0001f;
constexpr int kLeftButton = 0;

const cInputDeviceState& MouseButtons()
{
    return GetInputManager()->GetState(cInputManager::kMouse);
}
} // namespace

void FollowDebugOutlines(cGameObject* object)
{
    // Only modes 0 and 2 are exchanged, so an object with another mode keeps it. Having no manager
    // counts as off.
    cSceneManager* manager = cSceneManager::Existing();
    const bool on = manager && manager->IsDebugOutlines();
    if (on && object->GetOutlineMode() == 0)
        object->SetOutlineMode(2);
    else if (!on && object->GetOutlineMode() == 2)
        object->SetOutlineMode(0);
}

bool IsLeftButtonPressed()
{
    return MouseButtons().IsPressed(kLeftButton);
}

bool IsLeftButtonReleased()
{
    return MouseButtons().IsReleased(kLeftButton);
}

bool IsLeftButtonDown()
{
    return MouseButtons().IsDown(kLeftButton);
}

// No select sound is set here, so a type that sets none, such as "button_text", is silent on hover
// until "select_snd" is given.
cGameButtonBase::cGameButtonBase(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    GetProperties().SetFlag(ofNoBatching, false);
    m_clickSound.SetByName("button_click");
    cBindingTable& bindings = GetProperties().GetBindings();
    BindBoolProperty(bindings, "check_model", m_checkModel);
    BindStringPropertyMethods(bindings, "click_snd", this, nullptr, &cGameButtonBase::SetClickSound);
    BindStringPropertyMethods(bindings, "select_snd", this, nullptr, &cGameButtonBase::SetSelectSound);
}

cGameButtonBase::~cGameButtonBase()
{
    GetProperties().ClearBindings();
    m_clickSound.Reset();
    m_selectSound.Reset();
}

bool cGameButtonBase::HitTestMouse()
{
    return GetTransform().m_shape.HitTest(GetLocalPickRay());
}

void cGameButtonBase::TrackMouse()
{
    const bool over = HitTestMouse();
    if (over == m_over)
        return;
    m_over = over;
    if (over)
    {
        PlayControlSound(m_selectSound);
        FireEvent("on_mouse_over");
    }
    else
    {
        FireEvent("on_mouse_out");
        // Cleared before the test below, so leaving refreshes the look. m_armed stays set: press,
        // drag off, drag back and release is still a click.
        m_pushed = false;
    }
    if (!m_pushed)
        UpdateState();
}

bool cGameButtonBase::OnInput()
{
    if (GetTransform().GetAlpha() <= kInvisibleAlpha)
        return cGameObject::OnInput();
    // Last frame's hover is kept so that a release in the very frame the mouse slips off still
    // clicks.
    const bool wasOver = m_over;
    TrackMouse();
    cGameObject::OnInput();
    if (IsLeftButtonPressed() && m_over)
    {
        if (!m_pushed)
            PlayControlSound(m_clickSound);
        FireEvent("on_mouse_down");
        m_pushed = true;
        m_armed = true;
        UpdateState();
        return false;
    }
    if (!IsLeftButtonReleased())
        return false;
    m_pushed = false;
    UpdateState();
    const bool click = m_armed && (wasOver || m_over);
    m_armed = false;
    // Handlers see "on_click" first and "on_mouse_up" last; the latter also fires for a release
    // that is no click.
    if (click)
    {
        OnClick();
        if (m_variants != 1)
            ReportControlEvent(kTokenClicked, ReportParameter());
        cSceneManager::StopInput();
    }
    FireEvent("on_mouse_up");
    return click;
}

void cGameButtonBase::OnEnabledChanged()
{
    if (!IsEnabled())
    {
        // Clearing m_armed keeps a press made before disabling from becoming a click later. Hover
        // is dropped without "on_mouse_out", so a mouse still over the shape counts as entering
        // again.
        m_over = false;
        m_pushed = false;
        m_armed = false;
    }
    UpdateState();
}

void cGameButtonBase::OnClick()
{
    FireEvent("on_click");
}

void cGameButtonBase::Update(float dt)
{
    cGameObject::Update(dt);
    FollowDebugOutlines(this);
    // Waiting for visibility ties the shown report to the first visible update, and m_variantsRead
    // keeps it from repeating.
    if (!IsVisible() || m_variantsRead)
        return;
    ReadVariants();
    if (m_variants != 1)
        ReportControlEvent(kTokenShown, ReportParameter());
    UpdateState();
}

void cGameButtonBase::ReadVariants()
{
    m_variantsRead = true;
    const std::string text = GetStringProperty(this, "variants");
    if (text.empty())
        return;
    const int value = ParseInt(text);
    // The lower limit of 1 keeps the division by GetVariants in cGameButton::UpdateState valid.
    m_variants = value < 1 ? 1 : value;
}

std::string cGameButtonBase::ReportParameter() const
{
    // A button named "play" with variant 0 reports "play_0".
    return GetName() + "_" + IntToString(m_variant);
}
