#pragma once
// "button": a button that shows its state by shifting its model's texture
// inside an atlas: with one variant a 2 x 2 atlas (normal top left, over top
// right, pushed bottom left, disabled bottom right); with n variants n rows
// of normal and over pictures. "api_button" is a button whose name selects a
// front-end action that runs before "on_click".

#include <memory>
#include <string>

#include "scene/cGameButtonBase.h"
#include "scene/cModelComponent.h"

class cGameButton : public cGameButtonBase
{
public:
    cGameButton(const std::string& name, cGameObject* parent);
    ~cGameButton() override;

    const char* GetTypeName() const override { return "button"; }
    void UpdateState() override;

    cModelComponent& GetModelComponent() { return *m_model; }

private:
    std::unique_ptr<cModelComponent> m_model;
    bool m_textureStates = true;
};

class cGameApiButton : public cGameButton
{
public:
    static constexpr int kTokenMoreGames = 1000010;
    static constexpr int kTokenSubscribe = 1000011;
    static constexpr int kTokenInvite = 1000033;

    cGameApiButton(const std::string& name, cGameObject* parent);
    ~cGameApiButton() override;

    const char* GetTypeName() const override { return "api_button"; }
    void OnClick() override;

private:
    void ShowRatePrompt();

    // Cleared by the destructor, so that a rate answer arriving after the
    // button is gone touches nothing.
    std::shared_ptr<cGameApiButton*> m_self;
};
