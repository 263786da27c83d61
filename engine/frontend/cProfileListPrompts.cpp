// The name prompts of cProfileListForm: create and rename on the shared edit
// window, with the name checks, the conflict message and, while the list is
// empty, the quit question.
#include <algorithm>

#include "foundation/TextEncoding.h"
#include "foundation/cWin32Application.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cEditBoxWindow.h"
#include "frontend/cProfileList.h"
#include "resources/cTextManager.h"

namespace {

const std::u16string& ProfilePromptText(const char* id) { return GetTextManager()->GetText(id); }

}  // namespace

void cProfileList::OpenCreatePrompt(cGameObject* argument) {
  const std::string initial = argument ? std::string() : GetEditBoxText();
  ShowEditBox(ProfilePromptText("enter_title"), ProfilePromptText("enter_your_name"), initial,
              MakeListHandler(&cProfileList::AcceptCreate), MakeListHandler(&cProfileList::CancelCreate),
              SharedPtr<cObjectHandler>());
  // Set on each opening, since the edit window is shared. With no names and cancelling not
  // allowed, the player has to enter a name.
  if (cEditBoxWindow* edit = GetMessageWindows().edit)
    if (cGameObject* cancel = edit->FindChildRecursive("cancel"))
      cancel->SetEnabled(m_cancelAllowedWithoutProfiles || !m_names.empty());
}

void cProfileList::AcceptCreate(cGameObject*) {
  std::u16string name = StringToWide(GetEditBoxText());
  if (name.empty()) {
    // An empty entry is dropped while other names exist. The first player gets a default name
    // instead, and the literal stands in when the text itself is empty.
    if (!m_names.empty()) return;
    name = ProfilePromptText("player");
    if (name.empty()) name = u"Player";
  }
  if (IsNameFree(name)) {
    // List, selection and fields are up to date before the form is told, so OnNameCreated sees the
    // final state.
    m_selected = name;
    m_names.push_back(name);
    Refresh();
    OnNameCreated(name);
    return;
  }
  // Closing the message opens the prompt again, so the player can try another name.
  ShowMessageOkWithCallback(ProfilePromptText("name_conflict_title"), ProfilePromptText("name_conflict_text"),
                            MakeListHandler(&cProfileList::OpenCreatePrompt));
}

// With an empty list, "No" leads back to the prompt, so cancelling alone never leaves the player
// on a list without names.
void cProfileList::CancelCreate(cGameObject*) {
  if (!m_names.empty()) return;
  ShowMessageYesNo(ProfilePromptText("exit_title"), ProfilePromptText("quit_game"),
                   SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) { GetWin32Application()->Stop(); })),
                   MakeListHandler(&cProfileList::OpenCreatePrompt));
}

void cProfileList::OpenRenamePrompt(cGameObject* argument) {
  const std::string initial = argument ? WideToString(m_selected) : GetEditBoxText();
  ShowEditBox(ProfilePromptText("enter_title"), ProfilePromptText("enter_your_name"), initial,
              MakeListHandler(&cProfileList::AcceptRename), SharedPtr<cObjectHandler>(),
              SharedPtr<cObjectHandler>());
}

void cProfileList::AcceptRename(cGameObject*) {
  const std::u16string renamed = StringToWide(GetEditBoxText());
  // Must come before CanRename, which would find the unchanged name taken and report a conflict.
  if (renamed == m_selected) return;
  // An empty name fails this check too and gets the same conflict message.
  if (!CanRename(m_selected, renamed)) {
    ShowMessageOkWithCallback(ProfilePromptText("name_conflict_title"), ProfilePromptText("name_conflict_text"),
                              MakeListHandler(&cProfileList::OpenRenamePrompt));
    return;
  }
  // A derived CanRename may not look into this list, so the entry is searched for here again.
  const auto at = std::find(m_names.begin(), m_names.end(), m_selected);
  if (at == m_names.end()) return;
  *at = renamed;
  // During this call the list already holds the new name while the selection is still the old one;
  // the selection follows afterwards.
  OnNameRenamed(std::u16string(m_selected), renamed);
  m_selected = renamed;
  Refresh();
}
