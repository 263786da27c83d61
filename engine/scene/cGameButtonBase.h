#pragma once
// The clickable base of "button", "api_button", "anim_button" and
// "button_text": follows the mouse over the object's collision shape, tracks
// hover and press, plays a select sound on entering and a click sound on
// pressing, fires "on_mouse_over", "on_mouse_out", "on_mouse_down",
// "on_mouse_up" and "on_click", and counts a release as a click when the
// press started on the button and the mouse was over it in this frame or the
// one before. A click ends the input pass. Each type shows its state in
// UpdateState.

#include <string>

#include "scene/cGameForm.h"
#include "scene/cGameObject.h"

// Plays an effect sound once at full volume (no loop, no fade); nothing for
// an empty reference or without a sound player.
void PlayControlSound(const cFormSoundRef& sound);

// The object's outline mode follows the scene manager's debug-outline flag:
// 0 becomes 2 while it is on, 2 becomes 0 when it is off.
void FollowDebugOutlines(cGameObject* object);
// The left mouse button went down (or up) in this frame.
bool IsLeftButtonPressed();
bool IsLeftButtonReleased();
bool IsLeftButtonDown();

class cGameButtonBase : public cGameObject
{
public:
    static constexpr int kTokenShown = 2000001;
    static constexpr int kTokenClicked = 2000000;

    cGameButtonBase(const std::string& name, cGameObject* parent);
    ~cGameButtonBase() override;

    using cGameObject::GetProperty;
    using cGameObject::SetProperty;

    bool OnInput() override;
    void OnEnabledChanged() override;
    void Update(float dt) override;

    // Fires "on_click"; "api_button" runs its action first.
    virtual void OnClick();
    // Shows over, pushed and disabled; nothing in the base.
    virtual void UpdateState() {}

    bool IsOver() const { return m_over; }
    bool IsPushed() const { return m_pushed; }
    bool IsArmed() const { return m_armed; }
    int GetVariants() const { return m_variants; }
    int GetVariant() const { return m_variant; }
    bool IsCheckModel() const { return m_checkModel; }

    void SetClickSound(const std::string& name) { m_clickSound.SetByName(name); }
    void SetSelectSound(const std::string& name) { m_selectSound.SetByName(name); }

private:
    // The scene's pick ray in local space against the collision shape.
    bool HitTestMouse();
    // The object's name, "_" and the variant: the parameter of its reports.
    std::string ReportParameter() const;
    void ReadVariants();
    void TrackMouse();

    int m_variants = 1;
    int m_variant = 0;
    bool m_over = false;
    bool m_pushed = false;
    bool m_armed = false;
    bool m_variantsRead = false;
    bool m_checkModel = false;
    cFormSoundRef m_clickSound;
    cFormSoundRef m_selectSound;
};
