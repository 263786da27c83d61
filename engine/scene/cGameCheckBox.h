#pragma once
// "checkbox" and "radio": a boolean shown by shifting the model's texture in
// a 4 x 2 atlas (unchecked normal, over, pressed; checked normal in the top
// row; checked over, pressed, unchecked disabled and checked disabled below).
// A click toggles a checkbox; a radio is only ever checked by a click, and
// checking it unchecks every other radio under the same parent.

#include <memory>
#include <string>

#include "scene/cGameObject.h"
#include "scene/cModelComponent.h"

class cGameCheckControl : public cGameObject
{
public:
    cGameCheckControl(const std::string& name, cGameObject* parent);
    ~cGameCheckControl() override;

    using cGameObject::GetProperty;
    using cGameObject::SetProperty;

    bool OnInput() override;  // always false
    void OnEnabledChanged() override { UpdateLook(); }

    virtual void SetChecked(bool checked) = 0;
    bool IsChecked() const { return m_checked; }
    bool IsOver() const { return m_over; }
    bool IsPressed() const { return m_pressed; }

    // The atlas offset of a look.
    static void LookOffset(bool checked, bool disabled, bool pressed, bool over, float& u, float& v);

protected:
    void UpdateLook();
    // Whether a press may start a click now.
    virtual bool AcceptsPress() const { return true; }
    // A press on the control ended over it.
    virtual void OnRelease() = 0;

    bool m_checked = false;

private:
    std::unique_ptr<cModelComponent> m_model;
    bool m_over = false;
    bool m_pressed = false;
};

class cGameCheckbox : public cGameCheckControl
{
public:
    cGameCheckbox(const std::string& name, cGameObject* parent);
    const char* GetTypeName() const override { return "checkbox"; }
    void SetChecked(bool checked) override;

protected:
    void OnRelease() override;
};

class cGameRadio : public cGameCheckControl
{
public:
    cGameRadio(const std::string& name, cGameObject* parent);
    const char* GetTypeName() const override { return "radio"; }
    // Checking sets "radio" to "false" on every other child of the parent.
    void SetChecked(bool checked) override;

protected:
    bool AcceptsPress() const override { return !m_checked; }
    void OnRelease() override;
};
