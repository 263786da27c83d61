/*
 * Loads a scene into a fading form and keeps its text child for SetText. Show and Hide are a pair:
 * the first stops the music and makes the form modal, the second undoes both.
 */
#include "gui/cFakeForm.h"

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "sound/cSoundPlayer.h"

cFakeForm::cFakeForm(const std::string& name, cGameObject* parent) : cFadingForm(name, parent)
{
    cSceneResource* scene = cSceneResource::Find("fake");
    if (!scene)
    {
        DK_ERROR("cFakeForm: Can not load model \"fake\"");
        // Without the scene m_text stays null, and SetText then does nothing.
        return;
    }
    if (const cSceneNode* root = scene->GetRootNode())
        Load(*root);
    // The scene found above is released whether or not it had a root node to load.
    cResourceManager::ReleaseResource(scene);
    m_text = FindChildRecursive("fake_text");
}

cFakeForm::~cFakeForm() = default;

void cFakeForm::SetText(const std::string& textId)
{
    if (m_text)
        SetStringPropertyFromString(m_text, "text_id", textId);
}

void cFakeForm::Show()
{
    GetSoundPlayer()->StopCurrentMusic(kMusicFade);
    // Without a scene manager the form still shows, only not as modal.
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->SetModal(this, true);
    cFadingForm::Show();
}

void cFakeForm::Hide()
{
    GetSoundPlayer()->StartCurrentMusic(kMusicFade);
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->SetModal(this, false);
    cGameForm::Hide();
}

bool cFakeForm::OnInput()
{
    // Once on the way out a further press changes nothing.
    if (GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0))
        HideUnlessDisappearing();
    return false;
}
