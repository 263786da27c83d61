/*
 * Edits a line of text from the keyboard or clipboard and shows it with a blinking caret.
 * m_editText holds the real text; Refresh builds the shown copy, with the caret added while it is
 * visible. OnInput sorts a frame's keys into new characters, held ones and control keys, and
 * passes text to TakeText and Backspace to EraseLast. Both arm m_repeatTimer, which Update counts
 * down and OnInput reads to pace held keys.
 */
#include "scene/cGameEditBox.h"

#include "foundation/PropertyBinding.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "graphics/cTextRenderer.h"
#include "graphics/cTextVertexBuffer.h"
#include "scene/ControlHooks.h"
#include "scene/cGameButtonBase.h"

cGameEditBox::cGameEditBox(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), m_text(std::make_unique<cTextComponent>())
{
    SetComponent(m_text.get());
    m_text->SetOwner(this);
    cBindingTable& b = GetProperties().GetBindings();
    BindIntProperty(b, "max_length", m_maxLength);
    BindBoolProperty(b, "allow_any_char", m_allowAnyChar);
    BindBoolProperty(b, "allow_paste", m_allowPaste);
    BindStringPropertyMethods(b, "sound", this, nullptr, &cGameEditBox::SetSound);
    cTextComponent* c = m_text.get();
    BindTextLayoutProperties(b, c);
    BindWidePropertyMethods(b, "text", this, &cGameEditBox::GetTextValue, &cGameEditBox::SetText);
}

cGameEditBox::~cGameEditBox()
{
    // The bindings point into the component; the base must not reach it.
    GetProperties().ClearBindings();
    // The component goes last: the text object is detached from the base before it is freed.
    m_editText.clear();
    m_sound.Reset();
    SetComponent(nullptr);
    m_text.reset();
}

void cGameEditBox::OnLoaded()
{
    MeasureCaret();
}

void cGameEditBox::MeasureCaret()
{
    m_caretWidth = 0.0f;
    // The width then stays 0, which makes GetAlignmentBounds and Draw leave the bounds alone.
    if ((m_text->GetAlignment() & cTextVertexBuffer::kAlignHorizontal) == 0)
        return;
    const cBox3& area = m_text->GetBox();
    const sTextRect rect{0, 0, int(area.max.x - area.min.x), int(area.max.y - area.min.y)};
    cTextVertexBuffer caret;
    caret.SetFont(m_text->GetGeometry().GetFont());
    const char16_t text[2] = {kCaret, 0};
    // The caret is laid out alone in a scratch buffer, so the control's own text geometry is not
    // touched.
    GetTextRenderer()->DrawText(rect, caret, text, 0);
    const cBox3& bounds = caret.GetBounds();
    if (caret.GetVertexCount() != 0 && !bounds.IsEmpty())
        m_caretWidth = bounds.max.x - bounds.min.x;
}

void cGameEditBox::Refresh()
{
    std::u16string shown = m_editText;
    if (m_caretVisible)
        shown += kCaret;
    m_text->SetText(shown);
}

void cGameEditBox::SetText(const std::u16string& text)
{
    // Stored before the event, so a handler that asks for the text gets the new one. Neither
    // max_length nor the character filter of TakeText is applied here.
    m_editText = text;
    FireEvent("on_change");
    Refresh();
}

void cGameEditBox::Update(float dt)
{
    cGameObject::Update(dt);
    m_blinkTimer -= dt;
    m_repeatTimer -= dt;
    if (m_blinkTimer < 0.0f)
    {
        m_blinkTimer = kBlinkTime;
        m_caretVisible = !m_caretVisible;
        Refresh();
    }
}

cBox3 cGameEditBox::GetAlignmentBounds()
{
    m_text->RebuildIfNeeded();
    cBox3 bounds = m_text->GetGeometry().GetBounds();
    // A hidden caret still counts in the width. Otherwise centred or right-aligned text would
    // shift at each blink.
    if (!m_caretVisible && m_caretWidth > 0.0f)
        bounds.max.x += m_caretWidth;
    return bounds;
}

void cGameEditBox::Draw()
{
    if (m_caretVisible || m_caretWidth <= 0.0f)
    {
        cGameObject::Draw();
        return;
    }
    // Laid out first, so the draw does not rebuild the widened box.
    m_text->RebuildIfNeeded();
    // A reference, so the geometry's own box is widened for the draw. The width must come off
    // again below, or the box would grow with each draw.
    cBox3& bounds = m_text->GetGeometry().GetBounds();
    bounds.max.x += m_caretWidth;
    cGameObject::Draw();
    bounds.max.x -= m_caretWidth;
}

void cGameEditBox::ReadClipboard(std::u16string& out)
{
    out.clear();
    if (cWin32Application* app = cWin32Application::Existing())
        app->GetClipboardText(out);
}

bool cGameEditBox::EraseLast()
{
    if (m_editText.empty())
        return false;
    PlayControlSound(m_sound);
    m_editText.pop_back();
    Refresh();
    // The next erase by a held key waits until this has run out.
    m_repeatTimer = kRepeatTime;
    FireEvent("on_change");
    return true;
}

void cGameEditBox::TakeText(const std::u16string& input)
{
    cGraphicsTextBase* renderer = GetTextRenderer();
    const int font = m_text->GetFontId();
    bool appended = false;
    for (char16_t ch : input)
    {
        // A typed caret character would look like the control's own caret, so it is refused unless
        // allow_any_char is set. Characters the font has no glyph for are dropped too.
        if ((!m_allowAnyChar && ch == kCaret) || !renderer->HasGlyph(font, ch))
            continue;
        m_editText += ch;
        appended = true;
    }
    const size_t limit = m_maxLength > 0 ? static_cast<size_t>(m_maxLength) : 0;
    // With a limit of 5, "abcd" plus "xyz" becomes "abcdx". A max_length of 0 or less gives a
    // limit of 0 and empties the text.
    if (m_editText.size() > limit)
        m_editText.resize(limit);
    if (appended)
        PlayControlSound(m_sound);
    Refresh();
    m_repeatTimer = kRepeatTime;
    // Fires even if no character was accepted, while the sound needs at least one.
    FireEvent("on_change");
}

bool cGameEditBox::OnInput()
{
    cInputManager* input = GetInputManager();
    const cInputDeviceState& keys = input->GetState(cInputManager::kKeyboard);
    // Read before the keys below act: what was typed in this frame is taken
    // whatever else its frame holds (a typist's keys overlap).
    std::u16string text;
    size_t fresh = 0;
    const bool ctrl = keys.IsDown(kKeyLeftCtrl) || keys.IsDown(kKeyRightCtrl);
    if (m_allowPaste && ctrl && keys.IsPressed(kKeyV))
    {
        ReadClipboard(text);
        // The whole clipboard text counts as new, so it is taken at once, whatever the repeat
        // timer says.
        fresh = text.size();
    }
    else
    {
        input->GetTypedText(text, &fresh);
    }

    const bool backspaceHeld = keys.IsDown(kKeyBackspace);
    bool repeatHeld = !backspaceHeld;
    // The first press erases at once; holding the key erases again each time the timer has dropped
    // below zero.
    if (keys.IsPressed(kKeyBackspace) || (backspaceHeld && m_repeatTimer < 0.0f))
    {
        EraseLast();
        repeatHeld = false;
    }
    else if (keys.IsReleased(kKeyBackspace))
    {
        // Ends Backspace's own hold; a key still held keeps the hold it has.
        if (text.size() == fresh)
            m_repeatTimer = 0.0f;
        repeatHeld = false;
    }
    const bool enterPressed = keys.IsPressed(kKeyEnter) || keys.IsPressed(kKeyPadEnter);
    // A held Enter keeps other held characters from repeating.
    if (keys.IsDown(kKeyEnter) || keys.IsDown(kKeyPadEnter))
        repeatHeld = false;

    if (fresh > 0)
    {
        // A new key is never held back, and it ends the repeat of one held before.
        text.resize(fresh);
        // New characters come first in the text, and the held ones after them were cut off: "ba"
        // with one new character adds just "b".
        TakeText(text);
    }
    else if (repeatHeld)
    {
        // A key held down repeats after the hold; a frame without any key
        // ends the hold.
        if (m_repeatTimer > 0.0f)
        {
            if (text.empty())
                m_repeatTimer = 0.0f;
        }
        else if (!text.empty())
        {
            // The hold has run out with a key still down; TakeText adds the character and arms the
            // timer for the next repeat.
            TakeText(text);
        }
    }
    // Fired last, so a handler sees the text with this frame's typing already in it.
    if (enterPressed)
        FireEvent("on_enter");
    return false;
}
