#pragma once
// "button_text": a button made of a text; shows its state by switching the
// text's font and the object's colour (pushed looks like over). A colour of 0
// leaves the colour as it is, so animations may set it.

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/cResourceFont.h"
#include "resources/cResourceRef.h"
#include "scene/cGameButtonBase.h"
#include "scene/cTextComponent.h"

class cGameButtonText : public cGameButtonBase
{
public:
    cGameButtonText(const std::string& name, cGameObject* parent);
    ~cGameButtonText() override;

    const char* GetTypeName() const override { return "button_text"; }
    void UpdateState() override;

    cTextComponent& GetTextComponent() { return *m_text; }

    int GetFontSelected() const { return m_fontSelected; }
    int GetFontNormal() const { return m_fontNormal; }
    int GetFontDisabled() const { return m_fontDisabled; }
    void SetFontSelected(int id) { SetFontId(m_fontSelected, m_fontRefs[0], id); }
    void SetFontNormal(int id) { SetFontId(m_fontNormal, m_fontRefs[1], id); }
    void SetFontDisabled(int id) { SetFontId(m_fontDisabled, m_fontRefs[2], id); }

private:
    using cFontRef = cResourceRef<cResourceFont, &GetFontRegistry>;

    void SetFontId(int& member, cFontRef& ref, int id);
    void Show(int fontId, uint32_t color);

    std::unique_ptr<cTextComponent> m_text;
    int m_fontSelected = -1;
    int m_fontNormal = -1;
    int m_fontDisabled = -1;
    uint32_t m_colorSelected = 0x2000FF00u;
    uint32_t m_colorNormal = 0xFFFFFFFFu;
    uint32_t m_colorDisabled = 0;
    cFontRef m_fontRefs[3];
};
