/*
 * Loads a form from a named scene and passes a click on its "close" button to a replaceable
 * handler.
 */
#include "gui/cPopupForm.h"

#include "foundation/Log.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneResource.h"

cPopupForm::cPopupForm(const std::string& name, cGameObject* parent, const std::string& sceneName)
    : cModalForm(name, parent)
{
    // Returning here also skips the binding of "close", so a derived form that builds its own
    // content has to bind that button to OnClose itself.
    if (sceneName.empty())
        return;
    cSceneResource* scene = cSceneResource::Find(sceneName);
    if (!scene)
    {
        DK_WARNING("cPopupForm \"%s\": scene \"%s\" is missing", name.c_str(), sceneName.c_str());
        return;
    }
    if (const cSceneNode* root = scene->GetRootNode())
        Load(*root);
    BindChildEvent("close", "on_click",
                   SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* clicked) { OnClose(clicked); })));
    // Released last, because Load reads nodes that belong to the scene.
    cResourceManager::ReleaseResource(scene);
}

cPopupForm::~cPopupForm() = default;

void cPopupForm::Show()
{
    if (cGameObject* close = FindChildRecursive("close"))
        close->SetEnabled(true);
    cModalForm::Show();
}

// Without a handler the click still disables the button, which then stays so until the next Show.
void cPopupForm::OnClose(cGameObject* clicked)
{
    if (clicked)
        clicked->SetEnabled(false);
    // A copy: the handler may replace itself.
    const SharedPtr<cObjectHandler> handler = m_onDone;
    if (handler)
        handler->Invoke(this);
}
