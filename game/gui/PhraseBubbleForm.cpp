/*
 * Builds a modal speech bubble from a scene and swaps its text and portrait for each phrase. The
 * constructor loads the scene, wires the close button, collects the portraits and attaches the
 * form to its parent. ShowPhrase then chooses what the bubble says and Show opens it; neither
 * calls the other, so a caller needs both.
 */
#include "gui/PhraseBubbleForm.h"

#include "devtools/AutoPlayerConnector.h"
#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "resources/cResourceManager.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameScreenBases.h"

namespace {
const char kBubblePortraitPrefix[] = "portrait_";
}  // namespace

PhraseBubbleForm::PhraseBubbleForm(const std::string& name, cGameObject* parent) : cModalForm(name, nullptr)
{
    Build(parent);
}

PhraseBubbleForm::~PhraseBubbleForm() = default;

void PhraseBubbleForm::Build(cGameObject* parent)
{
    cSceneResource* scene = cSceneResource::Find("bubble_window");
    // A missing scene is only logged: the form still gets its depth and parent, while m_text and
    // m_close stay null, which ShowPhrase and OnInput check for.
    if (!scene)
        DK_ERROR("PhraseBubbleForm: Can not load model \"bubble_window\"");
    else
    {
        if (const cSceneNode* root = scene->GetRootNode())
            Load(*root);
        m_close = FindChildRecursive("close");
        if (m_close)
            m_close->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                                     [this](cGameObject*) { HideUnlessDisappearing(); })));
        m_text = FindChildRecursive("text");
        if (!m_text)
            DK_ERROR("PhraseBubbleForm: 'text' object not found in model");
        CollectPortraits();
    }
    // On the dialogs' layer, like every line the game shows.
    GetTransform().m_local.SetTranslation(0.0f, 0.0f, cDialogManagerBase::kLayerDepth);
    GetTransform().m_worldDirty = true;
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->PostDeferred(this, parent, SharedPtr<cObjectHandler>());
    else if (parent)
        SetParent(parent, false);
    // Pairs with Find, and comes after Load because the root node read there belongs to the scene.
    if (scene)
        cResourceManager::ReleaseResource(scene);
}

void PhraseBubbleForm::CollectPortraits()
{
    const std::string prefix = kBubblePortraitPrefix;
    if (cGameObject* circle = FindChildRecursive("circle"))
        for (cGameObject* child : circle->GetChildren())
            if (child->GetName().compare(0, prefix.size(), prefix) == 0)
            {
                m_portraits[child->GetName().substr(prefix.size())] = child;
                child->SetVisible(false);
            }
    if (m_portraits.empty())
        DK_LOG("PhraseBubbleForm: Portraits found: %d", static_cast<int>(m_portraits.size()));
}

void PhraseBubbleForm::ShowPhrase(const std::string& speaker, const std::string& textId)
{
    for (auto& [key, portrait] : m_portraits)
        portrait->SetVisible(key == speaker);
    if (m_text)
        SetStringPropertyFromString(m_text, "text_id", textId);
}

void PhraseBubbleForm::Show()
{
    cModalForm::Show();
    GetCursorSystem()->SetCursor("cursor");
    // The test driver reads the line a while, then closes it.
    SendCloseClicks(m_close, kConnectorWaitMs, 0.0f);
}

bool PhraseBubbleForm::OnInput()
{
    // With a close button its own handler does the closing, so presses elsewhere are ignored here.
    if (!m_close && IsOpen())
    {
        cInputManager* input = GetInputManager();
        if (input->GetState(cInputManager::kMouse).IsPressed(0) ||
            input->GetState(cInputManager::kKeyboard).IsPressed(kKeyEscape))
            HideUnlessDisappearing();
    }
    return cModalForm::OnInput();
}
