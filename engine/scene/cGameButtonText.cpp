/*
 * Shows a text button's state through fonts and colours. The properties fill one font id and one
 * colour for each state, and UpdateState hands the matching pair to Show. The font setters do not
 * redraw by themselves; a new value shows at the next UpdateState.
 */
#include "scene/cGameButtonText.h"

#include "foundation/PropertyBinding.h"
#include "graphics/cTextRenderer.h"

cGameButtonText::cGameButtonText(const std::string& name, cGameObject* parent)
    : cGameButtonBase(name, parent), m_text(std::make_unique<cTextComponent>())
{
    SetComponent(m_text.get());
    m_text->SetOwner(this);
    cBindingTable& b = GetProperties().GetBindings();
    // Fonts go through setters so that the held reference follows the id; colours need no such
    // step and are bound to the fields directly.
    BindIntPropertyMethods(b, "fontid_s", this, &cGameButtonText::GetFontSelected, &cGameButtonText::SetFontSelected);
    BindIntPropertyMethods(b, "fontid_n", this, &cGameButtonText::GetFontNormal, &cGameButtonText::SetFontNormal);
    BindIntPropertyMethods(b, "fontid_d", this, &cGameButtonText::GetFontDisabled, &cGameButtonText::SetFontDisabled);
    BindColorProperty(b, "color_s", m_colorSelected);
    BindColorProperty(b, "color_n", m_colorNormal);
    BindColorProperty(b, "color_d", m_colorDisabled);
    cTextComponent* c = m_text.get();
    BindTextLayoutProperties(b, c);
    BindWidePropertyMethods(b, "text", c, nullptr, &cTextComponent::SetText);
}

cGameButtonText::~cGameButtonText()
{
    // The bindings point into the component; the base must not reach it.
    GetProperties().ClearBindings();
    for (cFontRef& ref : m_fontRefs)
        ref.Reset();
    SetComponent(nullptr);
    m_text.reset();
}

void cGameButtonText::SetFontId(int& member, cFontRef& ref, int id)
{
    member = id;
    // -1 stands for no font. An id without a font is still stored; only the reference is emptied.
    cResourceFont* font = id == -1 ? nullptr : GetTextRenderer()->GetFont(id);
    if (font)
        ref.SetByName(font->GetName());
    else
        ref.Reset();
}

void cGameButtonText::UpdateState()
{
    if (!IsEnabled())
        Show(m_fontDisabled, m_colorDisabled);
    else if (IsOver())
        Show(m_fontSelected, m_colorSelected);
    else
        Show(m_fontNormal, m_colorNormal);
}

void cGameButtonText::Show(int fontId, uint32_t color)
{
    if (fontId != -1)
        m_text->SetFont(fontId);
    if (color == 0)
        return;
    cColorRGBA c;
    // The top byte is alpha, so 0xFF00FF00 is opaque green. As 0 means "no change", black has to
    // be given with its alpha, 0xFF000000.
    ArgbToColor(color, c.a, c.r, c.g, c.b);
    GetTransform().SetColor(c);
}
