#pragma once
// The base of every screen, window and panel: a scene object that appears,
// works and disappears by playing the clips and motions "appear", "working"
// and "disappear" on its subtree, with an open sound, a close sound and
// optional music. Created hidden in state 0; game code binds one handler per
// state, invoked when the form enters it.

#include "foundation/SharedPtr.h"
#include "resources/cResource.h"
#include "resources/cResourceRef.h"
#include "scene/cGameObject.h"

#include <atomic>
#include <string>

enum eGameFormState
{
    gfsIdle = 0,
    gfsAppear = 1,
    gfsWorking = 2,
    gfsDisappear = 3,
    gfsFinished = 4,
};

// A counted reference to a sound resource, held by its base type: the sound
// types live in a higher layer.
using cFormSoundRef = cResourceRef<cResource, &GetSoundRegistry>;

// How forms reach the sound player, which lives in a higher layer and
// installs itself here. Without it forms are silent. `sound` is null for a
// form without that sound.
class IFormSounds
{
public:
    virtual ~IFormSounds() = default;
    virtual void PlaySound(cResource* sound, bool loop, float fadeIn, float volume) = 0;
    virtual void PlayMusic(cResource* sound, float fade, float volume, bool loop) = 0;
};
IFormSounds* GetFormSounds();
void SetFormSounds(IFormSounds* sounds);

class cGameForm : public cGameObject
{
public:
    cGameForm(const std::string& name, cGameObject* parent);
    ~cGameForm() override;

    void Update(float dt) override;

    virtual void Show();
    virtual void Hide();
    // Hide, unless the form is already on its way out (a second close click
    // must not restart the disappearing).
    void HideUnlessDisappearing();
    // Logs and ignores a state above 4.
    virtual void SelectState(int state);
    virtual bool OnAppear(float dt);
    virtual bool OnWork(float dt);
    virtual bool OnDisappear(float dt);
    virtual void OnFinished() {}
    virtual void OnStateChanged(int state) {}

    void SetStateHandler(int state, const SharedPtr<cObjectHandler>& handler);
    void BindChildEvent(const std::string& childName, const std::string& eventName,
                        const SharedPtr<cObjectHandler>& handler);
    void BindChildEventByPath(const std::string& path, const std::string& eventName,
                              const SharedPtr<cObjectHandler>& handler);

    // The state and, below, the visible flag as of the last state change are
    // atomic: a loader thread waits on the working form's appearing.
    int GetState() const { return m_state.load(); }
    bool IsVisibleAtLastStateChange() const { return m_visibleAtStateChange.load(); }
    // States 1 to 3.
    bool IsShowing() const { return m_state >= gfsAppear && m_state <= gfsDisappear; }
    // Neither idle nor finished.
    bool IsOpen() const { return m_state != gfsIdle && m_state != gfsFinished; }
    bool IsAnimated() const { return m_animated; }

    // Set by sound name (SetByName) directly by derived forms and game code.
    cFormSoundRef m_openSound;
    cFormSoundRef m_closeSound;
    cFormSoundRef m_music;
    bool m_deleteWhenFinished = false;
    bool m_noWorkingAnimation = false;

protected:
    // Cleared by forms that stay working until Hide whatever their clips do.
    void SetAnimated(bool animated) { m_animated = animated; }

private:
    bool StateClipEnded(const std::string& clip);

    SharedPtr<cObjectHandler> m_stateHandlers[5];
    std::atomic<int> m_state{gfsIdle};
    std::atomic<bool> m_visibleAtStateChange{false};
    bool m_animated = false;
};

// A form that takes the input away from the rest of the tree while shown: it
// tops the scene manager's modal stack from Show until Hide.
class cModalForm : public cGameForm
{
public:
    cModalForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {}
    void Show() override;
    void Hide() override;
};
