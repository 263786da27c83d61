#pragma once
// "menu_item": a text item of a menu whose items form a radio group among
// their siblings. Clicking an item checks it, unchecks its siblings and shows
// its selection object: its child "selection", or the parent's child named
// after the item with "_selection".

#include <memory>
#include <string>

#include "scene/cGameObject.h"
#include "scene/cTextComponent.h"

class cGameMenuItem : public cGameObject
{
public:
    cGameMenuItem(const std::string& name, cGameObject* parent);
    ~cGameMenuItem() override;

    using cGameObject::GetProperty;
    using cGameObject::SetProperty;

    void OnLoaded() override;
    bool OnInput() override;
    const char* GetTypeName() const override { return "menu_item"; }
    void Update(float dt) override;

    bool IsChecked() const { return m_checked; }
    // Checking unchecks every sibling through its "menu_select".
    void SetChecked(bool checked);
    bool IsOver() const { return m_over; }
    bool IsPressed() const { return m_pressed; }
    cGameObject* GetSelection() const { return m_selection; }
    cTextComponent& GetTextComponent() { return *m_text; }

private:
    void ShowSelection();

    std::unique_ptr<cTextComponent> m_text;
    cGameObject* m_selection = nullptr;
    bool m_over = false;
    bool m_pressed = false;
    bool m_checked = false;
};
