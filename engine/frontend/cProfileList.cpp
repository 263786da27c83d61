/*
 * Keeps the numbered name fields and the buttons of a window in step with a list of names and one
 * selected name. Attach binds the window and sets the click handlers; changes to the names or the
 * selection are then written to the window by Refresh. Derived forms learn of the user's actions
 * through the virtual operations. While Refresh writes the fields, a flag makes their clicks count
 * for nothing.
 */
#include "frontend/cProfileList.h"

#include <algorithm>
#include <utility>

#include "frontend/MessageBoxes.h"
#include "frontend/VisualOrder.h"
#include "resources/cTextManager.h"

cProfileList::cProfileList(cGameObject& owner) : m_owner(owner) {}

// The handler holds a plain pointer to this list, so the list must not die while a button, field
// or open message can still call it.
SharedPtr<cObjectHandler> cProfileList::MakeListHandler(void (cProfileList::*method)(cGameObject*)) {
  return SharedPtr<cObjectHandler>(MakeObjectHandler([this, method](cGameObject* sender) { (this->*method)(sender); }));
}

void cProfileList::Attach(cGameObject* usersWindow, const std::vector<std::u16string>& names,
                              const std::u16string& selected, bool createMode) {
  // A second call changes nothing, not even the names. After a null window a later call can still
  // attach, because m_usersWindow stayed null.
  if (m_usersWindow) return;
  m_usersWindow = usersWindow;
  m_createMode = createMode;
  if (!usersWindow) return;
  m_createButton = usersWindow->FindChild("create");
  m_renameButton = usersWindow->FindChild("rename");
  m_deleteButton = usersWindow->FindChild("delete");
  cGameObject* ok = usersWindow->FindChild("ok");
  if (m_createMode && m_createButton) {
    m_createButton->SetEventHandler("on_click", MakeListHandler(&cProfileList::OpenCreatePrompt));
  } else if (!m_createMode && !m_renameButton && m_createButton) {
    // Without a create action the create button serves as the rename button.
    m_renameButton = m_createButton;
    if (!m_renameButton->GetChildren().empty())
      m_renameButton->GetChildren().front()->SetProperty("text_id", "rename");
  }
  // Has to follow the fallback above, so that a create button serving as the rename button gets
  // this handler.
  if (m_renameButton) m_renameButton->SetEventHandler("on_click", MakeListHandler(&cProfileList::OpenRenamePrompt));
  if (m_deleteButton) m_deleteButton->SetEventHandler("on_click", MakeListHandler(&cProfileList::AskDelete));
  // OnNameChosen gets a copy, so a form may change the selection inside it without changing its
  // own argument. With nothing selected the name is empty.
  if (ok)
    ok->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                        [this](cGameObject*) { OnNameChosen(std::u16string(m_selected)); })));
  CollectNameFields(int(names.size()));
  SetNames(names, selected);
  // Set after SetNames, so the first writing of "checked" finds no list handler on the fields.
  for (cGameObject* field : m_nameFields)
    field->SetEventHandler("on_click", MakeListHandler(&cProfileList::OnFieldClick));
}

void cProfileList::SetNames(const std::vector<std::u16string>& names, const std::u16string& selected) {
  m_names = names;
  m_selected = selected;
  Refresh();
}

// A field that is a checkbox may report the "checked" written here as a
// click: such clicks are ignored while the fields are written.
void cProfileList::Refresh() {
  // The old value is put back at the end: a Refresh nested in this one must not lift the guard
  // while the outer one still writes.
  const bool wasRefreshing = std::exchange(m_refreshing, true);
  // Seven names in five fields show the first five; three names leave two fields blank and
  // disabled.
  const size_t shown = std::min(m_names.size(), m_nameFields.size());
  for (size_t i = 0; i < m_nameFields.size(); ++i) {
    cGameObject* field = m_nameFields[i];
    const std::u16string name = i < shown ? m_names[i] : std::u16string();
    // Called for the unused fields too, with an empty name, so a form can clear what it shows
    // beside them.
    OnFieldShown(name, field);
    SetWideStringProperty(field, "text", ToVisualOrder(name));
    field->SetEnabled(i < shown);
    if (i < shown) field->SetProperty("checked", !m_selected.empty() && m_selected == name ? "true" : "false");
  }
  // Five names in five fields switch creation off. Outside create mode this button may serve as
  // the rename button, so it is left to the loop below.
  if (m_createButton && m_createMode) m_createButton->SetEnabled(m_names.size() < m_nameFields.size());
  for (cGameObject* button : {m_deleteButton, m_renameButton})
    if (button) button->SetEnabled(!m_names.empty());
  m_refreshing = wasRefreshing;
}

// The comparison is exact: "Anna" is free beside "anna" unless a derived form checks more
// strictly.
bool cProfileList::IsNameFree(const std::u16string& name) {
  return !name.empty() && std::find(m_names.begin(), m_names.end(), name) == m_names.end();
}

bool cProfileList::CanRename(const std::u16string& oldName, const std::u16string& newName) {
  return std::find(m_names.begin(), m_names.end(), oldName) != m_names.end() && IsNameFree(newName);
}

void cProfileList::CollectNameFields(int) {
  m_nameFields.clear();
  if (m_usersWindow) m_usersWindow->CollectNumberedChildren(m_nameFields, "user_text_", 0);
}

void cProfileList::OnFieldClick(cGameObject* field) {
  if (m_refreshing) return;
  const auto at = std::find(m_nameFields.begin(), m_nameFields.end(), field);
  if (at == m_nameFields.end()) return;
  // Field i shows name i, so the position of the field is the position of the name.
  const size_t index = size_t(at - m_nameFields.begin());
  if (index >= m_names.size()) return;
  m_selected = m_names[index];
  Refresh();
}

// The handler carries no name: "Yes" deletes whatever is selected at that moment.
void cProfileList::AskDelete(cGameObject*) {
  cTextManager* texts = GetTextManager();
  ShowMessageYesNo(texts->GetText("delete_profile_title"),
                   texts->GetText("delete_profile_text_0") + ToVisualOrder(m_selected) +
                       texts->GetText("delete_profile_text_1"),
                   MakeListHandler(&cProfileList::DeleteSelected), SharedPtr<cObjectHandler>());
}

void cProfileList::DeleteSelected(cGameObject*) {
  const auto at = std::find(m_names.begin(), m_names.end(), m_selected);
  if (at == m_names.end()) return;
  // The form gets a copy, and is told while m_names still holds the name.
  const std::u16string deleted = m_selected;
  OnNameDeleted(deleted);
  // The entry after the deleted one, else the one before, else nothing.
  const auto index = size_t(at - m_names.begin());
  // Deleting B from A, B, C selects C; deleting C selects B. The neighbour is copied before the
  // erase shifts the entries.
  std::u16string next;
  if (index + 1 < m_names.size())
    next = m_names[index + 1];
  else if (index > 0)
    next = m_names[index - 1];
  m_names.erase(m_names.begin() + std::ptrdiff_t(index));
  m_selected = next;
  // Comes after the erase, because the prompt looks at the empty list to decide whether it may be
  // cancelled. The owner serves as a non-null argument, which makes the prompt start empty.
  if (m_names.empty() && m_createMode) OpenCreatePrompt(&m_owner);
  Refresh();
}
