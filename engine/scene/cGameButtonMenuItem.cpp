/*
 * Implements a text item that acts as a radio choice among its siblings. A release over the item
 * and both bound properties lead to SetChecked, which stores the state, unchecks the siblings
 * through their properties and updates the selection object that OnLoaded found.
 */
#include "scene/cGameButtonMenuItem.h"

#include "foundation/PropertyBinding.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameButtonBase.h"

cGameMenuItem::cGameMenuItem(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), m_text(std::make_unique<cTextComponent>())
{
    SetComponent(m_text.get());
    m_text->SetOwner(this);
    cBindingTable& b = GetProperties().GetBindings();
    cTextComponent* c = m_text.get();
    BindTextLayoutProperties(b, c);
    BindWidePropertyMethods(b, "text", c, nullptr, &cTextComponent::SetText);
    BindPropertyMethods(b, "replaceMissingCharacters", c, nullptr, &cTextComponent::SetReplaceMissing);
    BindBoolPropertyMethods(b, "checked", this, &cGameMenuItem::IsChecked, &cGameMenuItem::SetChecked);
    BindBoolPropertyMethods(b, "menu_select", this, &cGameMenuItem::IsChecked, &cGameMenuItem::SetChecked);
}

cGameMenuItem::~cGameMenuItem()
{
    GetProperties().ClearBindings();
    SetComponent(nullptr);
    m_text.reset();
}

void cGameMenuItem::OnLoaded()
{
    // An item "easy" without a child "selection" uses its parent's child "easy_selection"; with
    // neither it works without a marker. The closing ShowSelection applies a checked state that
    // was set before the marker was known.
    m_selection = FindChild("selection");
    if (!m_selection && GetParent())
        m_selection = GetParent()->FindChild(GetName() + "_selection");
    ShowSelection();
}

void cGameMenuItem::ShowSelection()
{
    if (m_selection)
        m_selection->SetVisible(m_checked);
}

void cGameMenuItem::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    // Only checking is passed on. The siblings receive "false", so their SetChecked does not
    // broadcast in turn and the exchange ends there.
    if (checked)
        SetSiblingsStringProperty(this, "menu_select", "false");
    ShowSelection();
}

bool cGameMenuItem::OnInput()
{
    const bool over = IsMouseOverObject(this);
    if (over != m_over)
    {
        m_over = over;
        if (!over)
            m_pressed = false;
    }
    if (m_over && IsLeftButtonPressed())
    {
        m_pressed = true;
        return false;
    }
    if (!IsLeftButtonReleased())
        return false;
    m_pressed = false;
    // "on_click" fires for an item that is already checked too, because only SetChecked returns
    // early.
    if (m_over)
    {
        SetChecked(true);
        FireEvent("on_click");
    }
    return false;
}

void cGameMenuItem::Update(float dt)
{
    cGameObject::Update(dt);
    FollowDebugOutlines(this);
}
