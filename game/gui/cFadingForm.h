#pragma once
// The form base of screens that fade in when shown and out when hidden, over
// 0.2 s. By default the form's own colour alpha fades, so the subtree fades
// with it but half-transparent children show through each other. Layered
// (SetLayered), the subtree is drawn into the form's render target during the
// fades and that picture is tinted once, so the screen fades as one flat
// layer. Working, the form plays "main" and stays until it is hidden.

#include "scene/cGameForm.h"
#include "scene/cRenderTargetComponent.h"

#include <string>

class cFadingForm : public cGameForm
{
public:
    // Captures of up to this many entries allocate nothing.
    static constexpr size_t kReservedEntries = 30000;
    static constexpr float kFadeTime = 0.2f;

    cFadingForm(const std::string& name, cGameObject* parent);
    ~cFadingForm() override;

    void Draw() override;
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
    // Selecting the current state does nothing: no clip restarts, no fade resets.
    void SelectState(int state) override;
    bool OnAppear(float dt) override;
    bool OnDisappear(float dt) override;

    // Set right after construction.
    void SetLayered(bool layered) { m_layered = layered; }
    bool IsLayered() const { return m_layered; }
    float GetFadeLeft() const { return m_fadeLeft; }
    const cRenderTargetComponent& GetTarget() const { return m_target; }
    const cRenderEntryList& GetRenderList() const { return m_renderList; }

protected:
    // For forms that shape the fade-in themselves.
    void SetFadeLeft(float seconds) { m_fadeLeft = seconds; }
    float GetFadeTime() const { return m_fadeTime; }
    void SetFadeTime(float seconds) { m_fadeTime = seconds; }
    // Layered: the target carries the alpha and the object stays opaque;
    // otherwise the object's own colour does.
    void SetFadeAlpha(float alpha);

private:
    bool IsLayeredFading() const;

    cRenderTargetComponent m_target;
    cRenderEntryList m_renderList;
    bool m_layered = false;
    bool m_capturing = false;
    float m_fadeLeft = 0.0f;
    float m_fadeTime = kFadeTime;
};
