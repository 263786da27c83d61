/*
 * Holds the installed front-end hooks and forwards reports to them, and plays control sounds
 * through the forms.
 */
#include "scene/ControlHooks.h"

#include "scene/cGameForm.h"


namespace
{
IControlHooks* g_controlHooks = nullptr;
} // namespace

IControlHooks* GetControlHooks()
{
    return g_controlHooks;
}

void SetControlHooks(IControlHooks* hooks)
{
    // Only the pointer is stored, so the hooks must outlive their use; passing null uninstalls
    // them.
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
