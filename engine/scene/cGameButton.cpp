/*
 * Builds a model button that picks its state picture by texture offset, and a derived button whose
 * name selects an action. The base class tracks the mouse and calls UpdateState and OnClick. The
 * model is owned here, while the game object is given only a raw pointer to it.
 */
#include "scene/cGameButton.h"

#include "resources/cTextManager.h"
#include "scene/ControlHooks.h"

cGameButton::cGameButton(const std::string& name, cGameObject* parent)
    : cGameButtonBase(name, parent), m_model(std::make_unique<cModelComponent>())
{
    SetComponent(m_model.get());
    m_model->SetOwner(this);
    SetSelectSound("button_select");
}

cGameButton::~cGameButton()
{
    // This order leaves no binding and no component pointer referring to the model when it is
    // freed.
    GetProperties().ClearBindings();
    SetComponent(nullptr);
    m_model.reset();
}

void cGameButton::UpdateState()
{
    if (!m_textureStates || !m_model)
        return;
    const bool single = GetVariants() == 1;
    // The casts avoid an integer division, which would give 0 for a variant below the count:
    // variant 1 of 4 gives 0.25. With one variant the row is 0, so the last two branches serve the
    // 2 x 2 atlas as well.
    const float row = static_cast<float>(GetVariant()) / static_cast<float>(GetVariants());
    // Only the one-variant atlas has disabled and pushed pictures; with more variants these states
    // show as over or normal.
    if (single && !IsEnabled())
        m_model->SetTextureOffset(0.5f, 0.5f);
    else if (single && IsPushed())
        m_model->SetTextureOffset(0.0f, 0.5f);
    else if (IsOver())
        m_model->SetTextureOffset(0.5f, row);
    else
        m_model->SetTextureOffset(0.0f, row);
}

// ---------------------------------------------------------------- api_button

cGameApiButton::cGameApiButton(const std::string& name, cGameObject* parent)
    : cGameButton(name, parent), m_self(std::make_shared<cGameApiButton*>(this))
{
}

cGameApiButton::~cGameApiButton()
{
    *m_self = nullptr;
}

void cGameApiButton::OnClick()
{
    const std::string& name = GetName();
    IControlHooks* hooks = GetControlHooks();
    if (name == "subscribe")
    {
        ReportControlToken(kTokenSubscribe);
    }
    else if (name == "more_games")
    {
        // Only the link needs the hooks; the mark is hidden and the token reported without them
        // too.
        if (hooks)
            hooks->OpenLink(0);
        if (cGameObject* mark = FindChildByPath("mark"))
            mark->SetVisible(false);
        ReportControlToken(kTokenMoreGames);
    }
    else if (name == "rate")
    {
        ShowRatePrompt();
    }
    else if (name == "invite_friend")
    {
        if (!GetTextManager()->GetText(GetStringProperty(this, "text_id")).empty())
            ReportControlToken(kTokenInvite);
    }
    cGameButton::OnClick();
}

void cGameApiButton::ShowRatePrompt()
{
    IControlHooks* hooks = GetControlHooks();
    if (!hooks)
        return;
    // The callback holds a weak pointer and so does not prolong the shared cell's life. An answer
    // of true hides the button, false shows it.
    std::weak_ptr<cGameApiButton*> self = m_self;
    hooks->ShowRatePrompt(std::u16string(), [self](bool done) {
        const std::shared_ptr<cGameApiButton*> button = self.lock();
        if (button && *button)
            (*button)->SetVisible(!done);
        return !done;
    }, -1);
}
