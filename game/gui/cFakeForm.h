#pragma once
// The story's one-card window: the scene "fake" faded in over lowered music,
// with one text ("fake_text"), modal until the player presses the primary
// button anywhere. The script makes one per card and deletes it once closed.

#include "gui/cFadingForm.h"

#include <string>

class cFakeForm : public cFadingForm
{
public:
    static constexpr float kMusicFade = 1.0f;

    cFakeForm(const std::string& name, cGameObject* parent);
    ~cFakeForm() override;

    bool OnInput() override;
    // The music fades out, the form takes the modal stack and fades in.
    void Show() override;
    // The music fades back in, the form leaves the modal stack and fades out.
    void Hide() override;
    // The text object shows the text of that id; nothing without "fake_text".
    void SetText(const std::string& textId);

private:
    cGameObject* m_text = nullptr;
};
