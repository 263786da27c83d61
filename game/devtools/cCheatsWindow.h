#pragma once
// "Cheat": the developer console of cheat mode, built from the model
// "cheats_window". A one-line "edit_box", the entries "item_text_0",
// "item_text_1", ... that complete what is typed, "ok" and "cancel". The
// accepted text is a command:
//   "#scope.name" shows a profile variable ("#name": the current location's),
//   "#scope.name=value" sets it;
//   "*path" shows whether a scene object is visible, "*path=visible" and
//   "*path=hidden" fade it in or out (logged in the location's record);
//   any other text names an inventory item, which flies into the strip.
// Enter copies the selected entry or accepts, Escape drops the selection or
// cancels, Up and Down move the selection, a click on an entry copies it
// (an item entry adds the item at once).
//
// It reads and writes only profile variables, object visibility and the
// inventory: names are looked up in the scene tree, the profile and the
// model cache, never used as file names or commands.
//
// The game panel builds it on the screen loader thread (CPU work only:
// the model under the resource lock, the item names of the model cache that
// start-up filled); everything else runs on the main thread.

#include <map>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "scene/cGameForm.h"
#include "scene/cObjectHandler.h"

class cCheatsWindow : public cModalForm {
 public:
  static constexpr const char* kModelName = "cheats_window";
  static constexpr const char* kFormName = "Cheat";
  // DirectInput scan codes.
  static constexpr int kKeyEnter = 0x1C, kKeyPadEnter = 0x9C, kKeyEscape = 0x01, kKeyUp = 0xC8, kKeyDown = 0xD0;
  // Longer candidates show as ".." and their last kShownTail bytes.
  static constexpr size_t kShownWhole = 22, kShownTail = 20;

  cCheatsWindow();
  ~cCheatsWindow() override;

  // Collects the click objects, empties the text (which lists them), opens
  // modally and rebuilds the variable and location lists.
  void Show() override;
  // Keys and clicks of the entries; never keeps the input from the children.
  bool OnInput() override;

  virtual void SetTitle(const std::string& text);
  virtual void SetEditText(const std::string& text);
  // The edit box's text without blanks and control characters around it;
  // empty without an edit box.
  virtual void GetEditText(std::string& text);

  // "on_click" of "ok" and Enter without a selection: hides, runs the text.
  void Accept();
  // "on_click" of "cancel" and Escape without a selection: hides, clears
  // the entries and the text.
  void Cancel();
  // "on_change" of "edit_box": fills the entries from the text.
  void OnEditChanged(cGameObject* editBox);

  // What an entry shows for a candidate: the text itself up to 22 bytes,
  // else ".." and its last 20 bytes, never starting inside a UTF-8
  // character.
  static std::string ShortenForEntry(const std::string& candidate);

  // For tests and tools.
  int GetSelection() const { return m_selection; }
  int GetShownCount() const { return m_shown; }
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  cGameObject* GetEntry(int index) const;
  // Empty for an index without an entry.
  std::string GetCandidate(int index) const;
  const std::vector<std::string>& GetClickObjects() const { return m_clickObjects; }
  const std::vector<std::string>& GetItemNames() const { return m_itemNames; }
  cGameObject* GetEditBox() const { return m_editBox; }

 private:
  void CollectClickObjects();
  void AddVariableCandidates(const std::string& scope, bool qualified);
  const std::vector<std::string>& GetVariableCandidates(const std::string& text);
  void CollectObjectCandidates(const std::string& text, std::vector<std::string>& out);
  // The object below which the text's last dot-separated part is a child,
  // walked from the innermost location's scene root, and the prefix of the
  // walked parts; null when a part is missing or the text has no dot.
  cGameObject* WalkInnermostPath(const std::string& text, std::string& prefix);
  // The same with the first part taken as a location name.
  cGameObject* WalkReferencePath(const std::string& text, std::string& prefix);
  void ClearCandidates();
  void SelectEntry(int index);
  void RunVariableCommand(const std::string& text);
  void RunObjectCommand(const std::string& text);
  void SetObjectVisibility(bool visible, const std::string& path);
  // True when the active inventory knows the item and was handed it.
  static bool AddInventoryItem(const std::string& name);
  static bool IsInventoryItem(const std::string& name);
  static void FireHandler(const SharedPtr<cObjectHandler>& slot);
  cGameObject* InnermostSceneRoot() const;

  SharedPtr<cObjectHandler>* m_onAccept;
  SharedPtr<cObjectHandler>* m_onCancel;
  SharedPtr<cObjectHandler>* m_onEdit;
  std::vector<cGameObject*> m_entries;
  std::vector<std::string> m_candidates;
  cGameObject* m_editBox = nullptr;
  cGameObject* m_title = nullptr;
  std::vector<std::string> m_itemNames;
  std::vector<std::string> m_clickObjects;
  std::map<std::string, std::vector<std::string>> m_variableLists;
  std::vector<std::string> m_locationList;
  std::string m_defaultScope;
  std::string m_innerLocation;
  int m_selection = -1;
  int m_shown = 0;
  // Set while Cancel empties the text: the emptied entries stay empty.
  bool m_clearing = false;
};
