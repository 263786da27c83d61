/*
 * Tracks the mouse over a two-state control and shows the result as a texture offset. OnInput
 * turns a press and a release over the control into OnRelease, where the checkbox toggles and the
 * radio checks itself. A change of state is stored first, then shown by UpdateLook, then reported
 * as "on_click".
 */
#include "scene/cGameCheckBox.h"

#include "foundation/PropertyBinding.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameButtonBase.h"

cGameCheckControl::cGameCheckControl(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), m_model(std::make_unique<cModelComponent>())
{
    SetComponent(m_model.get());
    m_model->SetOwner(this);
}

cGameCheckControl::~cGameCheckControl()
{
    // The bindings and the object's component pointer go before the model is freed, so neither is
    // left pointing at it.
    GetProperties().ClearBindings();
    SetComponent(nullptr);
    m_model.reset();
}

void cGameCheckControl::LookOffset(bool checked, bool disabled, bool pressed, bool over, float& u, float& v)
{
    // Columns of the two rows, by state: normal, over, pressed, disabled.
    static const float kLooks[2][4][2] = {
        {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}},
        {{0.75f, 0.0f}, {0.0f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}},
    };
    // Disabled wins over pressed, and pressed over hover. A checked control that is pressed uses
    // row 1, column 2: offset 0.25, 0.5.
    const int state = disabled ? 3 : pressed ? 2 : over ? 1 : 0;
    u = kLooks[checked ? 1 : 0][state][0];
    v = kLooks[checked ? 1 : 0][state][1];
}

void cGameCheckControl::UpdateLook()
{
    if (!m_model)
        return;
    float u = 0.0f, v = 0.0f;
    LookOffset(m_checked, !IsEnabled(), m_pressed, m_over, u, v);
    m_model->SetTextureOffset(u, v);
}

bool cGameCheckControl::OnInput()
{
    const bool over = IsMouseOverObject(this);
    if (over != m_over)
    {
        m_over = over;
        // Leaving the control cancels the press, so coming back and releasing there is not a
        // click.
        if (!over)
            m_pressed = false;
        if (!m_pressed)
            UpdateLook();
    }
    if (m_over && IsLeftButtonPressed() && AcceptsPress())
    {
        m_pressed = true;
        UpdateLook();
        return false;
    }
    if (!IsLeftButtonReleased())
        return false;
    // Cleared first, so the new look is not a pressed one.
    const bool pressed = m_pressed;
    m_pressed = false;
    if (pressed)
        OnRelease();
    return false;
}

// ---------------------------------------------------------------- checkbox

cGameCheckbox::cGameCheckbox(const std::string& name, cGameObject* parent) : cGameCheckControl(name, parent)
{
    BindBoolPropertyMethods(GetProperties().GetBindings(), "checked", this, &cGameCheckbox::IsChecked,
                            &cGameCheckbox::SetChecked);
}

void cGameCheckbox::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    UpdateLook();
    // Fires for a change made through the property too, not just for a mouse click; setting the
    // same value returns above without an event.
    FireEvent("on_click");
}

void cGameCheckbox::OnRelease()
{
    m_checked = !m_checked;
    UpdateLook();
    FireEvent("on_click");
}

// ---------------------------------------------------------------- radio

cGameRadio::cGameRadio(const std::string& name, cGameObject* parent) : cGameCheckControl(name, parent)
{
    cBindingTable& b = GetProperties().GetBindings();
    BindBoolPropertyMethods(b, "checked", this, &cGameRadio::IsChecked, &cGameRadio::SetChecked);
    BindBoolPropertyMethods(b, "radio", this, &cGameRadio::IsChecked, &cGameRadio::SetChecked);
}

void cGameRadio::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    // Unchecking a sibling enters its SetChecked with false, which skips this step, so the calls
    // do not run back and forth. The "radio" name is bound by radios and not by checkboxes, so a
    // checkbox beside them keeps its state. A sibling that was checked fires its own "on_click"
    // before this one does.
    if (checked)
        SetSiblingsStringProperty(this, "radio", "false");
    UpdateLook();
    FireEvent("on_click");
}

void cGameRadio::OnRelease()
{
    if (!m_checked)
        SetChecked(true);
}
