#include "scene/ControlHooks.h"

#include <new>

#include "scene/cGameButton.h"
#include "scene/cGameButtonAnim.h"
#include "scene/cGameButtonMenuItem.h"
#include "scene/cGameButtonText.h"
#include "scene/cGameCheckBox.h"
#include "scene/cGameClipRect.h"
#include "scene/cGameEditBox.h"
#include "scene/cGameObjectFactory.h"
#include "scene/cGameSlider.h"

namespace
{
IControlHooks* g_controlHooks = nullptr;

template <class T>
cGameObject* CreateControl(const std::string& name, cGameObject* parent)
{
    return new (std::nothrow) T(name, parent);
}
} // namespace

IControlHooks* GetControlHooks()
{
    return g_controlHooks;
}

void SetControlHooks(IControlHooks* hooks)
{
    g_controlHooks = hooks;
}

void PlayControlSound(const cFormSoundRef& sound)
{
    IFormSounds* sounds = GetFormSounds();
    if (sound && sounds)
        sounds->PlaySound(sound.Get(), false, 0.0f, 1.0f);
}

void ReportControlEvent(int token, const std::string& parameter)
{
    if (g_controlHooks)
        g_controlHooks->ReportEvent(token, parameter);
}

void ReportControlToken(int token)
{
    if (g_controlHooks)
        g_controlHooks->Report(token);
}

void RegisterControlTypes(cGameObjectFactory& factory)
{
    factory.RegisterType("button", &CreateControl<cGameButton>);
    factory.RegisterType("api_button", &CreateControl<cGameApiButton>);
    factory.RegisterType("anim_button", &CreateControl<cGameAnimButton>);
    factory.RegisterType("button_text", &CreateControl<cGameButtonText>);
    factory.RegisterType("menu_item", &CreateControl<cGameMenuItem>);
    factory.RegisterType("slider", &CreateControl<cGameSlider>);
    factory.RegisterType("checkbox", &CreateControl<cGameCheckbox>);
    factory.RegisterType("radio", &CreateControl<cGameRadio>);
    factory.RegisterType("editbox", &CreateControl<cGameEditBox>);
    factory.RegisterType("clip_rect", &CreateControl<cGameClipRect>);
}
