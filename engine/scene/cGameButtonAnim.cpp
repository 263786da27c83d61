/*
 * Maps the button's state to a clip name and starts that clip on both the motion and the animation
 * when UpdateState is called.
 */
#include "scene/cGameButtonAnim.h"

#include "foundation/StringUtils.h"

cGameAnimButton::cGameAnimButton(const std::string& name, cGameObject* parent)
    : cGameButtonBase(name, parent), m_model(std::make_unique<cModelComponent>())
{
    SetComponent(m_model.get());
    m_model->SetOwner(this);
    SetSelectSound("button_select");
}

cGameAnimButton::~cGameAnimButton()
{
    GetProperties().ClearBindings();
    SetComponent(nullptr);
    m_model.reset();
}

std::string cGameAnimButton::GetStateClip() const
{
    // Disabled wins over pushed, and pushed over hover. With 3 variants and variant 0, a pushed
    // button gives "pushed_1".
    const char* state = !IsEnabled() ? "disabled" : IsPushed() ? "pushed" : IsOver() ? "mouse_over" : "normal";
    if (GetVariants() == 1)
        return state;
    return std::string(state) + "_" + IntToString(GetVariant() + 1);
}

void cGameAnimButton::UpdateState()
{
    const std::string clip = GetStateClip();
    // The two players are compared separately, since one may already be on the clip while the
    // other is not.
    if (GetMotion().GetCurrentName() != clip)
        GetMotion().Play(clip);
    if (!GetAnimation().IsCurrent(clip))
        GetAnimation().Play(clip);
}
