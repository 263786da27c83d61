/*
 * Runs a form through its states: Show enters appearing and Hide enters disappearing, while Update
 * polls OnAppear, OnWork and OnDisappear and moves on when one returns true. Every change goes
 * through SelectState, which sets visibility, starts the clips and then calls the hooks and the
 * state's handler. Without clips, a shown form is working after one Update and stays so; after
 * Hide, one Update finishes it and the next makes it idle. The modal variant adds the scene
 * manager's modal stack around Show and Hide.
 */
#include "scene/cGameForm.h"

#include "foundation/Log.h"
#include "scene/cSceneManager.h"

namespace {

IFormSounds* g_formSounds = nullptr;

// Indexed by state, so the order must match eGameFormState; the idle and finished entries are
// never played.
const char* const kStateClips[5] = {"", "appear", "working", "disappear", ""};

void PlayFormSound(const cFormSoundRef& sound)
{
    if (g_formSounds)
        g_formSounds->PlaySound(sound.Get(), false, 0.0f, 1.0f);
}

}  // namespace

IFormSounds* GetFormSounds()
{
    return g_formSounds;
}

void SetFormSounds(IFormSounds* sounds)
{
    g_formSounds = sounds;
}

cGameForm::cGameForm(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    SetVisible(false);
}

cGameForm::~cGameForm() = default;

void cGameForm::Show()
{
    PlayFormSound(m_openSound);
    if (m_music && g_formSounds)
        g_formSounds->PlayMusic(m_music.Get(), 0.0f, 1.0f, true);
    SelectState(gfsAppear);
}

void cGameForm::Hide()
{
    PlayFormSound(m_closeSound);
    SelectState(gfsDisappear);
}

void cGameForm::HideUnlessDisappearing()
{
    if (GetState() != gfsDisappear)
        Hide();
}

void cGameForm::SelectState(int state)
{
    if (state > gfsFinished || state < gfsIdle)
    {
        LogLine(llInfo, "source\\cGameForm", __LINE__, "cGameForm::SelectState : unknown state %i received", state);
        return;
    }
    // Stored before the hooks and the handler run, so GetState already gives them the new state.
    m_state = state;
    switch (state)
    {
    case gfsIdle:
        SetVisible(false);
        break;
    case gfsAppear:
    case gfsWorking:
    case gfsDisappear:
    {
        SetVisible(true);
        const std::string clip = kStateClips[state];
        GetMotion().Play(clip);
        GetAnimation().Play(clip);
        // When m_animated is false, OnWork never ends the state and the form works until Hide.
        // That also happens when no "working" clip started; if one did, the form begins
        // disappearing by itself once no clip plays.
        if (state == gfsWorking && m_noWorkingAnimation)
            m_animated = false;
        else
            m_animated = GetMotion().IsPlaying(clip) || GetAnimation().IsPlaying(clip);
        break;
    }
    case gfsFinished:
        SetVisible(false);
        if (m_deleteWhenFinished)
            DeleteLater();
        OnFinished();
        break;
    }
    // Recorded after the switch has set the visibility and before OnStateChanged and the handler,
    // so both can read the new value.
    m_visibleAtStateChange = IsVisible();
    OnStateChanged(state);
    // A copy: the handler may replace itself.
    const SharedPtr<cObjectHandler> handler = m_stateHandlers[state];
    if (handler)
        handler->Invoke(this);
}

void cGameForm::Update(float dt)
{
    cGameObject::Update(dt);
    switch (m_state)
    {
    case gfsAppear:
        if (OnAppear(dt))
            SelectState(gfsWorking);
        break;
    case gfsWorking:
        if (OnWork(dt))
            SelectState(gfsDisappear);
        break;
    case gfsDisappear:
        if (OnDisappear(dt))
            SelectState(gfsFinished);
        break;
    case gfsFinished:
        SelectState(gfsIdle);
        break;
    default:
        break;
    }
}

bool cGameForm::StateClipEnded(const std::string& clip)
{
    // A state whose clip never started counts as ended, so a form without clips cannot get stuck
    // appearing or disappearing.
    if (!m_animated)
        return true;
    if (GetMotion().IsPlaying(clip))
        return false;
    return !GetAnimation().IsPlaying(clip);
}

bool cGameForm::OnAppear(float)
{
    return StateClipEnded("appear");
}

bool cGameForm::OnDisappear(float)
{
    return StateClipEnded("disappear");
}

bool cGameForm::OnWork(float)
{
    return m_animated && !GetMotion().IsAnyPlaying() && !GetAnimation().IsAnyPlaying();
}

void cGameForm::SetStateHandler(int state, const SharedPtr<cObjectHandler>& handler)
{
    if (state >= gfsIdle && state <= gfsFinished)
        m_stateHandlers[state] = handler;
}

void cGameForm::BindChildEvent(const std::string& childName, const std::string& eventName,
                               const SharedPtr<cObjectHandler>& handler)
{
    // An unknown name is skipped silently, so bind only after the children have been created.
    if (cGameObject* child = FindChildRecursive(childName))
        child->SetEventHandler(eventName, handler);
}

void cGameForm::BindChildEventByPath(const std::string& path, const std::string& eventName,
                                     const SharedPtr<cObjectHandler>& handler)
{
    if (cGameObject* child = FindChildByPath(path))
        child->SetEventHandler(eventName, handler);
}

void cModalForm::Show()
{
    cGameForm::Show();
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->SetModal(this, true);
}

void cModalForm::Hide()
{
    // The modal hold is released as the disappearing begins, not when it finishes, so input
    // returns to the other objects while the clip still plays.
    cGameForm::Hide();
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->SetModal(this, false);
}
