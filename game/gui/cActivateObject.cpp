/*
 * Switches between page forms through tab buttons, with m_current shared by clicks and by code.
 * OnInput and Select both deactivate the old tab, activate the new one and store its index, but
 * only a click plays the sound and calls the change handler. Indices are positions in the order of
 * the AddTab calls.
 */
#include "gui/cActivateObject.h"

#include "foundation/cInputManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameForm.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

cActivateObject::cActivateObject(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {}

cActivateObject::~cActivateObject() = default;

void cActivateObject::AddTab(cGameObject* button, cGameForm* page)
{
    // A skipped pair takes up no index: if the second of three tabs is missing, the third gets
    // index 1.
    if (button && page)
        m_tabs.emplace_back(button, page);
}

void cActivateObject::SetTabState(int index, bool active, bool animated)
{
    // An index read from a profile may name no tab.
    if (!IsTabIndex(index))
        return;
    auto [button, page] = m_tabs[size_t(index)];
    const char* clip = active ? "activate" : "deactivate";
    if (active)
        page->Show();
    else
        page->Hide();
    PlayAnimation(button, clip);
    if (animated)
        return;
    // Show or Hide and the clip have already been started above; page and button are now moved
    // straight to their final state.
    page->SelectState(active ? gfsWorking : gfsIdle);
    SetAnimationToEnd(button, clip);
}

void cActivateObject::Select(int index, bool animated)
{
    if (!IsTabIndex(index))
        return;
    // Before the first selection m_current is -1, which SetTabState ignores.
    SetTabState(m_current, false, animated);
    SetTabState(index, true, animated);
    m_current = index;
}

int cActivateObject::FindClickedTab() const
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
    {
        cGameObject* button = m_tabs[i].first;
        if (static_cast<int>(i) != m_current && button->IsEnabled() && IsMouseOverObject(button))
            return static_cast<int>(i);
    }
    return -1;
}

bool cActivateObject::OnInput()
{
    const cInputDeviceState& mouse = GetInputManager()->GetState(cInputManager::kMouse);
    const int clicked = mouse.IsPressed(0) ? FindClickedTab() : -1;
    if (clicked >= 0)
    {
        cSoundRef sound;
        sound.SetByName(m_clickSound);
        GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
        SetTabState(m_current, false, true);
        SetTabState(clicked, true, true);
        m_current = clicked;
        // Called last, so an owner that asks GetCurrent from the handler already gets the new
        // index.
        m_onChanged(clicked);
    }
    return cGameGeometry::OnInput();
}
