/*
 * Completes and runs the commands typed into the cheat console. Show gathers the names that can be
 * offered, and a change of the edit text goes through OnEditChanged, which picks a name list by
 * the first character and refills m_candidates and the entries side by side. OnInput moves the
 * selection over that list and writes a picked candidate back into the edit box, which refills the
 * list again. Accept reads the text and hands it to the variable command, the object command or
 * the inventory. The lists depend on the location open at the time of Show, so they are rebuilt
 * there.
 */
#include "devtools/cCheatsWindow.h"

#include <algorithm>

#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cItemRecord.h"
#include "gamepanel/cModelCache.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cClick.h"
#include "scenario/cDelayManager.h"
#include "scenario/cObjectRef.h"
#include "scenario/cScenarioManager.h"
#include "scenario/cScenarioScript.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {

const char* const kStateWords[] = {"visible", "hidden"};

// With position 0, rfind tests the beginning alone instead of scanning the text.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// An empty part is found in any text, so an empty edit box matches the whole list it is given.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void SetEntryColor(cGameObject* entry, bool selected) {
  entry->GetTransform().SetColor(1.0f, 1.0f, 1.0f, selected ? 0.6f : 1.0f);
  entry->GetTransform().m_worldDirty = true;
}

cLocationForm* InnermostLocation() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetInnermostLocation() : nullptr;
}

void ShowConsoleMessage(const std::string& title, const std::string& text) {
  ShowMessageOk(StringToWide(title), StringToWide(text));
}

void AppendUnique(std::vector<std::string>& out, const std::string& text) {
  if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
}

}  // namespace

// The addresses of the event slots are kept, not the handlers in them, so a handler bound after
// construction is still found when the event fires.
cCheatsWindow::cCheatsWindow()
    : cModalForm(kFormName, nullptr),
      m_onAccept(&GetEventSlot("on_accept")),
      m_onCancel(&GetEventSlot("on_cancel")),
      m_onEdit(&GetEventSlot("on_edit")) {
  if (cSceneResource* model = cSceneResource::Find(kModelName)) {
    if (const cSceneNode* root = model->GetRootNode()) Load(*root);
    // The release stands outside the root check, so a model without a root node is given back too.
    cResourceManager::ReleaseResource(model);
  }
  GetMotion().Play("working");

  BindChildEvent("ok", "on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { Accept(); })));
  BindChildEvent("cancel", "on_click",
                 SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { Cancel(); })));
  BindChildEvent("edit_box", "on_change",
                 SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* box) { OnEditChanged(box); })));

  m_editBox = FindChildRecursive("edit_box");
  m_title = FindChildRecursive("text_title");
  // The entry numbers must have no gap: with item_text_0, item_text_1 and item_text_3 in the
  // model, the loop stops at 2 and uses two entries.
  for (int n = 0;; ++n) {
    cGameObject* entry = FindChildRecursive("item_text_" + std::to_string(n));
    if (!entry) break;
    m_entries.push_back(entry);
  }
  // m_candidates keeps the size of m_entries from here on; one index serves both, and GetCandidate
  // checks its index against the entry count alone.
  m_candidates.resize(m_entries.size());

  // The item names are read once, at construction; unlike the other lists, Show does not refresh
  // them.
  if (cModelCache* cache = cModelCache::Existing()) cache->CollectObjectNames(m_itemNames);

  if (m_editBox) {
    SetStringPropertyFromString(m_editBox, "max_length", "80");
    SetStringPropertyFromString(m_editBox, "allow_any_char", "true");
    SetStringPropertyFromString(m_editBox, "allow_paste", "true");
  }
  SetTitle("Cheats");
}

cCheatsWindow::~cCheatsWindow() = default;

// ---- Texts -----------------------------------------------------------------

void cCheatsWindow::SetTitle(const std::string& text) {
  if (m_title) SetStringPropertyFromString(m_title, "text", text);
}

// Setting the text raises the box's change event, so OnEditChanged can rewrite m_candidates before
// this returns. Do not pass a reference into m_candidates; hand over a copy.
void cCheatsWindow::SetEditText(const std::string& text) {
  if (m_editBox) SetStringPropertyFromString(m_editBox, "text", text);
}

void cCheatsWindow::GetEditText(std::string& text) {
  text.clear();
  if (!m_editBox) return;
  text = GetStringProperty(m_editBox, "text");
  TrimBlanks(text);
}

std::string cCheatsWindow::ShortenForEntry(const std::string& candidate) {
  if (candidate.size() <= kShownWhole) return candidate;
  // A 25-byte ASCII name starts at byte 5 and shows as ".." plus 20 bytes, 22 in total, the same
  // width as the longest name shown whole.
  size_t start = candidate.size() - kShownTail;
  // A continuation byte (10xxxxxx) is inside a character: go to the next start.
  while (start < candidate.size() && (static_cast<unsigned char>(candidate[start]) & 0xC0) == 0x80) ++start;
  return ".." + candidate.substr(start);
}

cGameObject* cCheatsWindow::GetEntry(int index) const {
  return index >= 0 && index < GetEntryCount() ? m_entries[index] : nullptr;
}

std::string cCheatsWindow::GetCandidate(int index) const {
  return index >= 0 && index < GetEntryCount() ? m_candidates[index] : std::string();
}

// ---- Show ------------------------------------------------------------------

cGameObject* cCheatsWindow::InnermostSceneRoot() const {
  cLocationForm* location = InnermostLocation();
  return location ? location->GetSceneRoot() : nullptr;
}

void cCheatsWindow::Show() {
  CollectClickObjects();
  SetEditText("");
  cModalForm::Show();
  // Lists cached by GetVariableCandidates last for one showing; dropping them here lets variables
  // and locations added since then appear.
  m_variableLists.clear();
  m_locationList.clear();

  cGameProfile* profile = GetCurrentGameProfile();
  m_defaultScope = profile ? profile->GetCurrentLocation() : std::string();
  cLocationForm* inner = InnermostLocation();
  m_innerLocation = inner ? inner->GetName() : std::string();
  AddVariableCandidates(m_defaultScope, false);
  // From here on a non-empty m_innerLocation means that a form other than the profile's current
  // location is innermost, such as a close-up. SetObjectVisibility relies on this.
  if (m_innerLocation == m_defaultScope) m_innerLocation.clear();

  // Direct children suffice here: deeper names are offered once the typed path has a dot.
  if (cGameObject* root = InnermostSceneRoot())
    for (cGameObject* child : root->GetChildren()) m_locationList.push_back(child->GetName());

  if (!profile) return;
  std::vector<std::string> names;
  profile->GetLocationNames(names);
  std::vector<std::string>& defaults = m_variableLists[m_defaultScope];
  // These names end in a dot, so that picking one leads on to what lies below it: "#hall." makes
  // GetVariableCandidates load the variables of "hall".
  for (const std::string& name : names) {
    if (name == m_defaultScope) continue;
    defaults.push_back("#" + name + ".");
    m_locationList.push_back(name + ".");
  }
}

void cCheatsWindow::CollectClickObjects() {
  m_clickObjects.clear();
  cLocationForm* location = InnermostLocation();
  cScenarioScript* script = location ? location->GetLogic().GetScenario().GetScript() : nullptr;
  if (!script) return;
  std::vector<cCommand*> clicks;
  // The search by the type name "click" is what justifies the static_cast to cClick below.
  for (const auto& [name, state] : script->GetStates())
    if (state) state->FindChildrenByType("click", clicks);
  for (cCommand* click : clicks)
    for (const std::string& target : static_cast<cClick*>(click)->GetTargetNames())
      if (!target.empty()) m_clickObjects.push_back(target);
  // std::unique drops adjacent duplicates only, so an object used by several clicks needs the sort
  // first.
  std::sort(m_clickObjects.begin(), m_clickObjects.end());
  m_clickObjects.erase(std::unique(m_clickObjects.begin(), m_clickObjects.end()), m_clickObjects.end());
}

// ---- Candidates ------------------------------------------------------------

void cCheatsWindow::AddVariableCandidates(const std::string& scope, bool qualified) {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) return;
  LocationFormProfile* record = profile->FindLocation(scope);
  // A location without a record adds no names, and its key stays absent until
  // GetVariableCandidates inserts an empty list for it.
  if (!record) {
    profile->GetLocationRecord(scope);
    return;
  }
  std::vector<std::string> names;
  record->GetVariableNames(names);
  std::vector<std::string>& list = m_variableLists[scope];
  // For the variable "lamp" of "hall" the qualified form is "#hall.lamp" and the plain one
  // "#lamp". The plain form serves the current location, which RunVariableCommand assumes when no
  // location is typed.
  for (const std::string& name : names) list.push_back(qualified ? "#" + scope + "." + name : "#" + name);
}

const std::vector<std::string>& cCheatsWindow::GetVariableCandidates(const std::string& text) {
  const size_t dot = text.find('.');
  // In "#hall.la" the dot is at 5, so the scope is the 4 characters after the '#', "hall".
  std::string scope = dot == std::string::npos ? m_defaultScope : text.substr(1, dot - 1);
  // "#.name" names no record: the current location's list.
  if (scope.empty()) scope = m_defaultScope;
  // A scope's list is built when its name is first typed with a dot and then reused until the next
  // Show.
  if (m_variableLists.find(scope) == m_variableLists.end()) AddVariableCandidates(scope, true);
  const std::vector<std::string>& list = m_variableLists[scope];
  // A scope without variables falls back to the default list, which also holds the "#location."
  // names. The returned reference stays valid when other scopes are added, because std::map does
  // not move its elements; Show's clear ends it.
  return list.empty() ? m_variableLists[m_defaultScope] : list;
}

void cCheatsWindow::CollectObjectCandidates(const std::string& text, std::vector<std::string>& out) {
  // Without a '=' find returns npos and substr takes the whole text.
  const std::string path = text.substr(0, text.find('='));
  if (path.find('.') == std::string::npos) {
    for (const std::string& name : m_locationList) AppendUnique(out, "*" + name);
  } else {
    std::string prefix;
    cGameObject* parent = WalkInnermostPath(path, prefix);
    if (!parent) parent = WalkReferencePath(path, prefix);
    if (parent)
      for (cGameObject* child : parent->GetChildren()) AppendUnique(out, prefix + child->GetName());
  }
  if (text.find('=') == std::string::npos) return;
  // The count is fixed first because the loop appends to the vector it walks. For "*lamp=" the
  // name "*lamp" thus gains "*lamp=visible" and "*lamp=hidden", and the filter in OnEditChanged
  // then drops the bare name, which lacks the '='.
  const size_t count = out.size();
  for (size_t i = 0; i < count; ++i)
    for (const char* word : kStateWords) out.push_back(out[i] + "=" + word);
}

// For "*room.box.li" the loop takes "room" and "box", returns the box and leaves the prefix
// "*room.box."; "li" is not looked up, since it may still be half typed.
cGameObject* cCheatsWindow::WalkInnermostPath(const std::string& text, std::string& prefix) {
  prefix = "*";
  if (text.find('.') == std::string::npos) return nullptr;
  cGameObject* object = InnermostSceneRoot();
  size_t start = 1;
  for (size_t dot = text.find('.', start); dot != std::string::npos; dot = text.find('.', start)) {
    const std::string part = text.substr(start, dot - start);
    // The part joins the prefix before it is looked up, so a failed walk still leaves the missing
    // part in it. RunObjectCommand needs that: when "hall" is no child, "*hall.lamp" gives the
    // prefix "*hall." and the name "lamp".
    prefix += part + ".";
    object = object ? object->FindChild(part) : nullptr;
    start = dot + 1;
    if (!object) return nullptr;
  }
  return object;
}

cGameObject* cCheatsWindow::WalkReferencePath(const std::string& text, std::string& prefix) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return nullptr;
  const std::string location = text.substr(1, dot - 1);
  const std::string rest = text.substr(dot + 1);
  prefix = "*" + location + ".";
  cObjectRef ref;
  const size_t last = rest.rfind('.');
  // "*hall.lamp" has nothing between the location and the last part, so the parent is the
  // location's scene root. The form must bear the typed name, or a reference that resolved to some
  // other form would be taken for it.
  if (last == std::string::npos) {
    ref.Resolve(location, location);
    const bool isLocation = ref.m_form && !ref.m_outsideScene && ref.m_form->GetName() == location;
    return isLocation ? ref.m_form->GetSceneRoot() : nullptr;
  }
  // For "*hall.box.lid" this resolves "hall.box" and returns that object as the parent of "lid".
  ref.Resolve(location, location + "." + rest.substr(0, last));
  return ref.m_object;
}

// Also resets the selection, since an index kept from the old list would point at a different
// candidate or an emptied entry.
void cCheatsWindow::ClearCandidates() {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    SetEntryColor(m_entries[i], false);
    SetStringPropertyFromString(m_entries[i], "text", "");
    m_candidates[i].clear();
  }
  m_shown = 0;
  m_selection = -1;
}

void cCheatsWindow::OnEditChanged(cGameObject* editBox) {
  if (m_clearing) return;
  std::string text = editBox ? GetStringProperty(editBox, "text") : std::string();
  TrimBlanks(text);
  ClearCandidates();

  // Declared outside the branches because source points to it until the loop below has ended.
  std::vector<std::string> objects;
  const std::vector<std::string>* source = &m_clickObjects;
  if (StartsWith(text, "#")) {
    source = &GetVariableCandidates(text);
  } else if (StartsWith(text, "*")) {
    CollectObjectCandidates(text, objects);
    source = &objects;
  } else {
    // Plain text searches the item names; an empty box keeps the click objects as the source.
    std::string typed;
    GetEditText(typed);
    if (!typed.empty()) source = &m_itemNames;
  }

  // Variables whose name begins with an underscore stay out of the list until the underscore
  // itself is typed: "#_" or "#hall._" brings them up, "#" does not. Object paths are not filtered
  // this way.
  const bool showHidden = Contains(text, "#_") || Contains(text, "._");
  for (const std::string& candidate : *source) {
    // The entries limit the list: further matches are dropped, and typing more narrows the choice.
    if (m_shown >= GetEntryCount()) break;
    if (!showHidden && StartsWith(candidate, "#") && (Contains(candidate, "#_") || Contains(candidate, "._"))) continue;
    // The typed text may match anywhere, case included: "lamp" finds the item "old_lamp". With its
    // '#', "#la" finds "#lamp" but not "#old_lamp".
    if (!Contains(candidate, text)) continue;
    // The full text is kept here because the entry may show a shortened one; picking an entry uses
    // this copy.
    m_candidates[m_shown] = candidate;
    SetStringPropertyFromString(m_entries[m_shown], "text", ShortenForEntry(candidate));
    ++m_shown;
  }
  FireHandler(*m_onEdit);
}

// ---- Input -----------------------------------------------------------------

void cCheatsWindow::SelectEntry(int index) {
  // Index -1 stands for no selection; GetEntry returns null for it, so neither colour change needs
  // a case of its own.
  if (index == m_selection) return;
  if (cGameObject* previous = GetEntry(m_selection)) SetEntryColor(previous, false);
  if (cGameObject* next = GetEntry(index)) SetEntryColor(next, true);
  m_selection = index;
}

bool cCheatsWindow::OnInput() {
  cInputManager* input = cInputManager::Existing();
  if (!input) return false;
  const cInputDeviceState& keys = input->GetState(cInputManager::kKeyboard);
  const bool valid = m_selection >= 0 && m_selection < GetEntryCount();

  // Copying a candidate refills the list and so drops the selection, which is why a second Enter
  // accepts the copied text.
  if (keys.IsPressed(kKeyEnter) || keys.IsPressed(kKeyPadEnter)) {
    if (valid)
      SetEditText(std::string(m_candidates[m_selection]));  // a copy: the change refills the candidates
    else
      Accept();
  }

  if (m_editBox && input->GetState(cInputManager::kMouse).IsPressed(0)) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      cCollisionShapeHolder& shape = m_entries[i]->GetTransform().m_shape;
      if (m_candidates[i].empty() || !shape.IsValid() || !shape.HitTest(m_entries[i]->GetLocalPickRay())) continue;
      // A copy: copying the text refills the candidates.
      const std::string candidate = m_candidates[i];
      if (!AddInventoryItem(candidate)) SetEditText(candidate);
      // The loop must end after a hit, because setting the text has replaced the candidates it was
      // testing.
      break;
    }
  }

  // Read after Enter and the mouse are handled, since both can have reset m_selection to -1.
  int next = m_selection;
  // The keys run in a ring that includes "no selection". With three entries shown, Down goes -1,
  // 0, 1, 2, -1, and Up goes from -1 to 2 and from 0 to -1. With nothing shown both stay at -1.
  if (keys.IsPressed(kKeyDown)) {
    next = next < m_shown - 1 ? next + 1 : -1;
  } else if (keys.IsPressed(kKeyUp)) {
    if (next < 0) next = m_shown;
    --next;
  }
  if (keys.IsPressed(kKeyEscape)) {
    if (valid)
      next = -1;
    else
      Cancel();
  }
  SelectEntry(next);
  return false;
}

void cCheatsWindow::FireHandler(const SharedPtr<cObjectHandler>& slot) {
  // A copy: the handler may bind another one.
  const SharedPtr<cObjectHandler> handler = slot;
  if (handler) handler->Invoke(nullptr);
}

// ---- Commands --------------------------------------------------------------

void cCheatsWindow::Accept() {
  // The handler runs before the text is read, so a change it makes to the edit box reaches the
  // command.
  FireHandler(*m_onAccept);
  Hide();
  std::string text;
  GetEditText(text);
  if (StartsWith(text, "#"))
    RunVariableCommand(text);
  else if (StartsWith(text, "*"))
    RunObjectCommand(text);
  else
    AddInventoryItem(text);
}

void cCheatsWindow::Cancel() {
  FireHandler(*m_onCancel);
  Hide();
  ClearCandidates();
  // Without the flag the emptied text would fill the entries with the click objects again,
  // straight after ClearCandidates.
  m_clearing = true;
  SetEditText("");
  m_clearing = false;
}

void cCheatsWindow::RunVariableCommand(const std::string& text) {
  cGameProfile* profile = GetCurrentGameProfile();
  const size_t equals = text.find('=');
  // In "#hall.lamp=on" the '=' is at 10, so the key is the 9 characters "hall.lamp". A bare "#" or
  // "#=on" leaves an empty key and does nothing.
  const std::string key = text.substr(1, equals == std::string::npos ? std::string::npos : equals - 1);
  if (key.empty() || !profile) return;
  // Setting a variable of a location the profile does not find first asks for that location's
  // record; a plain query skips this. The dot must not come first, since "#.name" names no
  // location.
  if (equals != std::string::npos) {
    const size_t dot = key.find('.');
    if (dot != std::string::npos && dot > 0 && !profile->FindLocation(key.substr(0, dot)))
      profile->GetLocationRecord(key.substr(0, dot));
  }
  cObjectRef ref;
  ref.ResolveName(m_defaultScope, key);
  // "#hall." names a record, not a variable.
  if (ref.m_path.empty()) return;
  std::string* variable = profile->FindVariable(ref.m_locationName, ref.m_path);
  if (!variable) return;
  // The pointer leads into the profile, so the assignment changes the stored value itself. The
  // value starts after the first '=': "#a=b=c" stores "b=c", and "#a=" stores an empty string.
  if (equals == std::string::npos)
    ShowConsoleMessage("Value", *variable);
  else
    *variable = text.substr(equals + 1);
}

void cCheatsWindow::RunObjectCommand(const std::string& text) {
  const size_t equals = text.find('=');
  const std::string path = text.substr(0, equals);
  const std::string state = equals == std::string::npos ? std::string() : text.substr(equals + 1);

  // The name is what the walk of the innermost location leaves over; a
  // reference to another location searches that same rest below it.
  std::string prefix, referencePrefix;
  cGameObject* parent = WalkInnermostPath(path, prefix);
  // substr throws for a position past the end, hence the min. For "*box.lid" with a box in the
  // scene, the prefix is "*box." and the name "lid".
  const std::string name = path.substr(std::min(prefix.size(), path.size()));
  if (!parent) parent = WalkReferencePath(path, referencePrefix);
  // A name without a dot, such as "*lamp", ends up here and is searched at any depth of the
  // innermost scene.
  if (!parent) parent = InnermostSceneRoot();
  cGameObject* target = parent && !name.empty() ? parent->FindChildRecursive(name) : nullptr;

  if (!target) {
    ShowConsoleMessage("Error", "Cannot find object with that name.");
  } else if (state.empty()) {
    ShowConsoleMessage(name, "Visible = " + BoolToString(target->IsVisible()));
  } else if (state == kStateWords[0] || state == kStateWords[1]) {
    SetObjectVisibility(state == kStateWords[0], path.substr(1));
  } else {
    ShowConsoleMessage("Error", "Unknown state. Possible sates: visible, hidden");
  }
}

void cCheatsWindow::SetObjectVisibility(bool visible, const std::string& path) {
  cObjectRef ref;
  // With the close-up "desk" open, "lamp" becomes "desk.lamp", so that it is resolved inside the
  // close-up and not in the location around it.
  ref.Resolve(m_defaultScope, m_innerLocation.empty() ? path : m_innerLocation + "." + path);
  cGameProfile* profile = GetCurrentGameProfile();
  LocationFormProfile* record = profile ? profile->FindLocation(ref.m_locationName) : nullptr;
  // The panel's objects and the open close-up's change at once as well:
  // their forms are not rebuilt from the record before the player sees them.
  const bool live =
      ref.m_outsideScene || (!m_innerLocation.empty() && ref.m_form && ref.m_form->GetName() == m_innerLocation);

  // Objects whose path starts with "c_" or "p_" have their click enabled or disabled along with
  // their visibility, and so do live ones; for others the click state is left alone.
  if ((StartsWith(ref.m_path, "c_") || StartsWith(ref.m_path, "p_") || live) && record)
    record->AddBoolCommand(rcClickEnable, ref.m_path, visible);
  cLocationForm* form = ref.m_form;
  // A fade is started when the object's form is on screen; on a hidden form this step is skipped.
  if (ref.m_object && form && form->IsVisible() && form->GetProperties().IsEffectiveVisible())
    form->GetDelays().AddFade(ref.m_object, visible, false, -1.0f);
  if (!live) return;
  // Visibility and alpha are recorded as a pair, true with 1 or false with 0, so that the two
  // agree when the record is applied.
  if (record) {
    record->AddBoolCommand(rcVisible, ref.m_path, visible);
    record->AddCommand(rcAlpha, ref.m_path, FloatToString(visible ? 1.0f : 0.0f));
  }
  if (ref.m_object) ref.m_object->SetVisible(visible);
}

bool cCheatsWindow::IsInventoryItem(const std::string& name) {
  cGamePanel* panel = FindGamePanel();
  cInventoryManagerBase* inventory = panel ? panel->GetActiveInventory() : nullptr;
  // An item counts as known when the active inventory has a picture for it. Without a panel or an
  // inventory no name is known, and the text is then ignored.
  return inventory && !name.empty() && inventory->HasItemPicture(name);
}

bool cCheatsWindow::AddInventoryItem(const std::string& name) {
  if (!IsInventoryItem(name)) return false;
  cItemRecord record;
  record.name = name;
  record.count = 1;
  record.fly = true;
  // The panel and its inventory are used unchecked because IsInventoryItem has just returned true,
  // which requires both; keep that check first.
  FindGamePanel()->GetActiveInventory()->AddItem(record);
  return true;
}
