#pragma once
// "editbox": a one-line text input. Shows the text typed so far and a caret
// "_" blinking every half second; takes typed characters, Backspace (held:
// one more every 0.25 s), Enter and, when allowed, Ctrl+V paste; fires
// "on_change" and "on_enter". Every character typed is taken, in the order
// typed; a key held down repeats after 0.25 s (until a frame without input).
// Characters the font cannot show, and "_" unless "allow_any_char", are
// refused.

#include <memory>
#include <string>

#include "foundation/cBox3.h"
#include "scene/cGameForm.h"
#include "scene/cGameObject.h"
#include "scene/cTextComponent.h"

class cGameEditBox : public cGameObject
{
public:
    static constexpr char16_t kCaret = u'_';
    static constexpr float kBlinkTime = 0.5f;
    static constexpr float kRepeatTime = 0.25f;
    // DirectInput scan codes.
    static constexpr int kKeyBackspace = 0x0E, kKeyV = 0x2F, kKeyEnter = 0x1C, kKeyPadEnter = 0x9C;
    static constexpr int kKeyLeftCtrl = 0x1D, kKeyRightCtrl = 0x9D;

    cGameEditBox(const std::string& name, cGameObject* parent);
    ~cGameEditBox() override;

    using cGameObject::GetProperty;
    using cGameObject::SetProperty;

    void OnLoaded() override;
    bool OnInput() override;  // always false
    const char* GetTypeName() const override { return "editbox"; }
    void Draw() override;
    void Update(float dt) override;

    // Replaces the text, fires "on_change" and shows it.
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return m_editText; }
    std::u16string GetTextValue() const { return m_editText; }
    bool IsCaretVisible() const { return m_caretVisible; }
    float GetCaretWidth() const { return m_caretWidth; }
    int GetMaxLength() const { return m_maxLength; }
    void SetSound(const std::string& name) { m_sound.SetByName(name); }
    cTextComponent& GetTextComponent() { return *m_text; }

    // The box right and centre alignment use now: while the caret is hidden
    // the text's box is wider by the caret, so the letters stay where they
    // are when it shows.
    cBox3 GetAlignmentBounds();

private:
    // The clipboard's text through the window layer; empty when there is none.
    static void ReadClipboard(std::u16string& out);
    void Refresh();
    void MeasureCaret();
    void TakeText(const std::u16string& input);
    bool EraseLast();

    cFormSoundRef m_sound;
    float m_blinkTimer = 0.0f;
    float m_repeatTimer = 0.0f;
    int m_maxLength = 22;
    bool m_allowAnyChar = false;
    bool m_allowPaste = false;
    std::unique_ptr<cTextComponent> m_text;
    std::u16string m_editText;
    bool m_caretVisible = false;
    float m_caretWidth = -1.0f;
};
