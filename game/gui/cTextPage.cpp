#include "gui/cTextPage.h"

#include "foundation/Log.h"
#include "resources/cTextManager.h"
#include "scene/cSceneResource.h"
#include "shell/cGameProfile.h"

cTextPage::cTextPage(const std::string& name, cGameObject* parent) : cFadingForm(name, parent) {
  LoadSceneInto(*this, name);
  m_text = FindChild(kTextName);
  if (!m_text) DK_WARNING("Text page \"%s\": no \"%s\", the goals are not shown", name.c_str(), kTextName);
}

// A goal without a text gives an empty line; with no goals the text object
// keeps what it showed.
void cTextPage::Show() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile && m_text) {
    std::u16string lines;
    for (const std::string& goal : profile->GetDiaryGoals()) lines += GetTextManager()->GetText(goal) + u"\n";
    if (!lines.empty()) {
      lines.pop_back();
      SetWideStringProperty(m_text, "text", lines);
    }
  }
  cFadingForm::Show();
}
