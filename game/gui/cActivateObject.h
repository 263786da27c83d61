#pragma once
// The tab control of the bonus section and the diary: pairs of a tab button
// and its page form. A press on another enabled tab's button plays the click
// sound, hides the current page (the button plays "deactivate"), shows the
// new one (its button plays "activate") and tells the owner the new index.
// Made in code, never by the type factory.

#include "foundation/Delegate.h"
#include "scene/cGameGeometry.h"

#include <string>
#include <utility>
#include <vector>

class cGameForm;

class cActivateObject : public cGameGeometry
{
public:
    cActivateObject(const std::string& name, cGameObject* parent);
    ~cActivateObject() override;

    bool OnInput() override;

    // Nothing when either is null: a tab missing from the scene is absent.
    void AddTab(cGameObject* button, cGameForm* page);
    // Index -1 and indices outside the tabs do nothing. Not animated, the
    // page is put straight into working (or idle) and the button's clip at
    // its end.
    void SetTabState(int index, bool active, bool animated);
    // Deactivates the current tab, then activates this one (the current one
    // too). An index outside the tabs changes nothing.
    void Select(int index, bool animated);
    void SetOnChanged(const cDelegate<void(int)>& handler) { m_onChanged = handler; }
    void SetClickSound(const std::string& sound) { m_clickSound = sound; }

    int GetCurrent() const { return m_current; }
    size_t GetTabCount() const { return m_tabs.size(); }
    // Null for an index outside the tabs.
    cGameObject* GetTabButton(size_t index) const { return index < m_tabs.size() ? m_tabs[index].first : nullptr; }

private:
    bool IsTabIndex(int index) const { return index >= 0 && index < static_cast<int>(m_tabs.size()); }
    // The first enabled tab under the pointer other than the current one, or -1.
    int FindClickedTab() const;

    std::vector<std::pair<cGameObject*, cGameForm*>> m_tabs;
    int m_current = -1;
    std::string m_clickSound;
    cDelegate<void(int)> m_onChanged;
};
