/*
 * Runs the game panel: it loads the object tree from a scene model, creates the cursor, hint,
 * inventory, effect and menu helpers, and passes them the frame's input, update and drawing. One
 * of four sub-panels is current; a change of type cross-fades two of them, while the inventory
 * strip and the tools slide as separate groups. Panel type, strip visibility, lock and hint state
 * are kept as variables of the current profile, which the constructor and LoadState read back. New
 * objects enter the scene tree through deferred posts, so the destructor has to deal with both
 * attached and unattached ones.
 */
#include "gamepanel/cGamePanel.h"

#include <cctype>
#include <functional>

#include "devtools/cCheatsWindow.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cPropertyNameTable.h"
#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cHintButton.h"
#include "gamepanel/cInventoryManager.h"
#include "gamepanel/cIspyManager.h"
#include "gamepanel/cPanelEffects.h"
#include "gui/InGameOptions.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "scene/cObjectHandler.h"
#include "shell/GameMainForm.h"
#include "shell/LocationFormProfile.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"

namespace {

const char* const kPanelSubPanelNames[cGamePanel::kPanelTypeCount] = {"inv_panel", "minigame_panel", "ispy_panel",
                                                                      "spirits_panel"};
const char* const kPanelSlideClip = "show_panel";
const char* const kPanelEffectClip = "play_effect";

// A decimal type 0..3; anything else is the inventory.
int ParsePanelTypeText(const std::string& text) {
  // The length limit keeps the number small before it is parsed. "2" gives 2, "12" passes the
  // digit test but is above the last type, and "-1" fails at the minus sign; the last two end as
  // the inventory, as does a variable that was never set.
  if (text.empty() || text.size() > 2) return cGamePanel::kInventoryPanel;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return cGamePanel::kInventoryPanel;
  const int type = ParseInt(text);
  return type < cGamePanel::kPanelTypeCount ? type : cGamePanel::kInventoryPanel;
}

void SetPanelObjectAlpha(cGameObject* object, float alpha) {
  object->GetTransform().SetColor(1.0f, 1.0f, 1.0f, alpha);
}

// The scene's pick ray, in the object's space, against its collision shape.
bool IsPickRayOnShape(cGameObject* object) {
  return object->GetTransform().m_shape.HitTest(object->GetLocalPickRay());
}

// Frees an object that never reached the tree; flags one in it.
void DisposePanelMember(cGameObject* object) {
  if (!object) return;
  if (object->GetParent()) {
    object->DeleteLater();
    return;
  }
  // A post still waiting for this object has to be withdrawn before the delete, or the next scene
  // update would attach freed memory.
  if (cSceneManager* scene = cSceneManager::Existing()) scene->RemoveDeferredFor(object);
  delete object;
}

}  // namespace

// True from the start of construction until the destructor has saved; SaveState writes nothing
// while it is false.
std::atomic<bool> cGamePanel::s_exists{false};

// Returns null when the model is missing or has no root node. The model reference is given back on
// every path where one was found; the constructor reads the model only while it runs, so releasing
// it afterwards is fine.
cGamePanel* cGamePanel::Create(cGameObject* parentForm) {
  cSceneResource* model = cSceneResource::Find(kModelName);
  if (!model || !model->GetRootNode()) {
    if (model) cResourceManager::ReleaseResource(model);
    DK_ERROR("Game panel: model \"%s\" not found", kModelName);
    return nullptr;
  }
  auto* panel = new cGamePanel(parentForm, model);
  cResourceManager::ReleaseResource(model);
  return panel;
}

// The sub-panels can be looked up only after BuildFromModel has loaded the tree, and the saved
// type is applied to them next. Posting comes last, because from then on the main thread may
// attach the panel at its next scene update.
cGamePanel::cGamePanel(cGameObject* parentForm, cSceneResource* model) : cGamePanelBase("game_panel", nullptr) {
  s_exists = true;
  BuildFromModel(model);
  for (int i = 0; i < kPanelTypeCount; ++i) m_subPanels[i] = FindChildRecursive(kPanelSubPanelNames[i]);
  cGameProfile* profile = GetCurrentGameProfile();
  SetPanelTypeInstant(profile ? ParsePanelTypeText(profile->GetVariable("global.panel_type")) : kInventoryPanel);
  m_score.Bind(this);
  PostAttachments(parentForm);
}

void cGamePanel::BuildFromModel(cSceneResource* model) {
  Load(*model->GetRootNode());
  cMatrix4 local;
  local.SetScaleTranslation(cVector3(0.0f, 0.0f, -1500.0f), cVector3(1.0f, 1.0f, 0.1f));
  GetTransform().m_local = local;
  // The local matrix is written directly, so the world matrix has to be marked stale by hand.
  GetTransform().m_worldDirty = true;

  cGameObject* hideParent = FindChild("hide_panel_parent");
  if (!hideParent) DK_ERROR("hide_panel_parent not found");
  if (cGameProfile* profile = GetCurrentGameProfile()) {
    m_profileRecord = &profile->GetLocationRecord("gpanel");
    // The owning profile is remembered with the record, so that CurrentRecord can tell when the
    // pointer no longer belongs to the profile in use.
    m_recordProfile = profile;
    m_profileRecord->SetForm(hideParent);
    m_profileRecord->ApplyEmitters();
  }
  FindPanelObjects();
  BindButtonHandlers();
  if (m_mascotArea)
    m_mascot = new GamePanelMascot("mascot", m_inventoryPanel ? m_inventoryPanel : this, m_mascotArea);
  CreateManagers();
  // Drawn by the renderer although it has no model: effects draw in Draw.
  GetProperties().SetFlag(ofAlwaysCollect, true);
  if (m_strategyGuideButton) m_strategyGuideButton->SetVisible(GetEditionFlags()->collectorsEdition);
  m_menuWindow = new InGameOptions(InGameOptions::kModelName);
  // The menu hangs outside the panel's tree at first and may be deleted on its own, so the
  // destructor asks this handle instead of the bare pointer.
  m_menuHandle = m_menuWindow->GetHandle();
  PlayAnimation(this, "reset");
}

void cGamePanel::FindPanelObjects() {
  m_houseButton = FindChildRecursive("house");
  m_diaryButton = FindChildRecursive("diary");
  m_diaryButton2 = FindChildRecursive("diary2");
  m_inventoryPanel = FindChildRecursive("inv_panel");
  m_mouseOverArea = m_inventoryPanel ? m_inventoryPanel->FindChildRecursive("mouse_over") : nullptr;
  m_lockButton = FindChildRecursive("lock_closed");
  m_mascotArea = FindChildRecursive("panel_hint");
  m_menuButton = FindChildRecursive("menu");
  m_strategyGuideButton = FindChildRecursive("strategy_guide");
  m_exitButton = FindChildByPath("panel_menu/exit");
}

void cGamePanel::BindButtonHandlers() {
  cGamePanel* self = this;
  auto bind = [](cGameObject* button, std::function<void()> action) {
    // A button the model lacks is skipped. The handler captures the bare panel pointer, which
    // works because the buttons belong to the panel's own tree.
    if (button)
      button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([action](cGameObject*) { action(); })));
  };
  bind(m_menuButton, [self] { self->OnMenuClick(); });
  bind(m_strategyGuideButton, [self] { self->OnStrategyGuideClick(); });
  bind(m_exitButton, [self] { self->OnExitClick(); });
}

void cGamePanel::CreateManagers() {
  // Created without a parent and kept by handle, since PostAttachments hangs it under the camera
  // and the scene tree then holds it. The other managers here are owned by the panel itself.
  m_cursorManager = (new cCursorManager(this, nullptr))->GetHandle();
  m_hintButton = std::make_unique<cHintButton>(this);
  m_inventory = std::make_unique<cInventoryManager>(this);
  m_activeInventory = m_inventory.get();
  m_ispyManager = std::make_unique<cIspyManager>(this);
  m_effects = std::make_unique<cPanelEffects>();
}

// The tree changes on the main thread's next scene update.
void cGamePanel::PostAttachments(cGameObject* parentForm) {
  cGameObject* target = parentForm ? parentForm->FindChildByPath("rt/target") : nullptr;
  m_console = new cCheatsWindow();
  cSceneManager* scene = GetSceneManager();
  scene->PostDeferred(m_console, this, SharedPtr<cObjectHandler>());
  // The form's "rt/target" node is preferred, then the form itself. With a null form the panel is
  // not posted, although the console and the cursor still are.
  if (target || parentForm) scene->PostDeferred(this, target ? target : parentForm, SharedPtr<cObjectHandler>());
  scene->PostDeferred(GetGameCursor(), scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
}

LocationFormProfile* cGamePanel::CurrentRecord() const {
  // Gives null after a switch to another profile, so callers never touch a record through the
  // wrong profile.
  return m_recordProfile && GetCurrentGameProfile() == m_recordProfile ? m_profileRecord : nullptr;
}

// The order matters: SaveState needs s_exists still set. The cursor sits under the camera or was
// never attached, so it is disposed of here in either case, while the console and the menu are
// left alone once they are the panel's own children.
cGamePanel::~cGamePanel() {
  if (LocationFormProfile* record = CurrentRecord()) record->DetachForm();
  SaveState();
  s_exists = false;
  DisposePanelMember(GetGameCursor());
  m_cursorManager.Reset();
  if (m_console && m_console->GetParent() != this) DisposePanelMember(m_console);
  // The menu lives under the camera until it moves under the panel.
  if (cGameObject* menu = m_menuHandle.Get(); menu && menu->GetParent() != this) DisposePanelMember(menu);
  m_fades.clear();
  // Effect objects are created as children of the panel and go with its tree; only the pointers
  // are dropped.
  m_effectObjects.clear();
}

bool cGamePanel::IsDiaryFlagSet() {
  const cGameProfile* profile = GetCurrentGameProfile();
  return profile && profile->IsDiaryOpen();
}

cGamePanel* FindGamePanel() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? dynamic_cast<cGamePanel*>(screen->GetPanel()) : nullptr;
}

void InstallGamePanelCreator() {
  // Starts from the creators already installed and replaces just the panel's, so the others stay
  // in force.
  sGameScreenCreators creators = GetGameScreenCreators();
  creators.panel = [](cGameObject* layer) -> cGamePanelBase* { return cGamePanel::Create(layer); };
  SetGameScreenCreators(std::move(creators));
}

// ---- Save and load -------------------------------------------------------

void cGamePanel::SaveState() {
  cGameProfile* profile = GetCurrentGameProfile();
  // After a profile switch nothing is written, otherwise one player's panel state would land in
  // another's profile. A panel built without a profile has no owner to compare and saves into the
  // current one.
  if (!s_exists || !profile || (m_recordProfile && profile != m_recordProfile)) return;
  profile->GetVariable("gpanel.__hint_state") = m_mascot ? m_mascot->SaveState() : std::string();
  profile->GetVariable("gpanel.__inv_panel_locked") = BoolToString(m_locked);
}

// Puts a part into the first or last pose of a clip without letting it run. The pose is applied to
// the transform at once, because the stopped clip would not do so in a later update.
void cGamePanel::RestAnimationAtEnd(const std::string& name, bool atEnd, cGameObject* part) {
  if (!part) part = this;
  PlayAnimation(part, name);
  if (atEnd) SetAnimationToEnd(part, name);
  StopAnimation(part, name);
  part->GetAnimation().ApplyToTransform(true);
}

void cGamePanel::LoadState() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (LocationFormProfile* record = CurrentRecord()) record->ApplyEmitters();
  SetPanelTypeInstant(m_panelType);
  RestAnimationAtEnd(kPanelSlideClip, IsPanelVisible());
  // The whole panel was just rested by the strip's flag. With a minigame current and the strip
  // hidden, m_toolsShown is true while the flag is false, so the parts holding the tools are then
  // moved to the shown pose on their own.
  m_toolsShown = IsPanelVisible() || m_panelType != kInventoryPanel;
  if (m_toolsShown != IsPanelVisible())
    ForEachSlidePart(false, [&](cGameObject* part) { RestAnimationAtEnd(kPanelSlideClip, true, part); });
  if (m_inventory) m_inventory->LoadFromProfile();
  if (m_hintButton && m_hintButton->GetButtonObject()) m_hintButton->GetButtonObject()->SetEnabled(true);
  if (m_mascot && profile) m_mascot->LoadState(profile->GetVariable("gpanel.__hint_state"));
  // Only the exact text "false" unlocks the panel; a fresh profile with an empty value, or no
  // profile at all, gives a locked one.
  m_locked = !profile || profile->GetVariable("gpanel.__inv_panel_locked") != "false";
  if (m_locked) RestAnimationAtEnd("lock_panel", true);
}

// ---- Sub-panels and sliding ---------------------------------------------

cGameObject* cGamePanel::GetSubPanel(int type) const {
  return type >= 0 && type < kPanelTypeCount ? m_subPanels[type] : nullptr;
}

// Switches without a fade and stores the choice in the profile. The type has to stay within 0..3,
// since IsMouseOverInventory uses m_panelType as an index.
void cGamePanel::SetPanelTypeInstant(int type) {
  for (int i = 0; i < kPanelTypeCount; ++i) {
    if (!m_subPanels[i]) continue;
    SetPanelObjectAlpha(m_subPanels[i], i == type ? 1.0f : 0.0f);
    m_subPanels[i]->SetEnabled(i == type);
  }
  m_panelType = type;
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetVariable("global.panel_type") = std::to_string(type);
}

void cGamePanel::StartSubPanelFade(cGameObject* panel, bool fadeIn, float duration, float delay) {
  const cColorRGBA clear{1.0f, 1.0f, 1.0f, 0.0f};
  const cMatrix4& matrix = panel->GetTransform().m_local;
  cKeyFrameAnimator fade(panel);
  // Only the colour is animated. The keys need a matrix, but it is not applied, so a slide running
  // at the same time keeps control of the position.
  fade.m_transformMode = cKeyFrameAnimator::kTransformNone;
  fade.m_colorMode = cKeyFrameAnimator::kColorSet;
  if (fadeIn) {
    // With a delay of 0.2 and a duration of 0.5 the panel stays clear until 0.2 and is fully shown
    // at 0.7. The second key holds the start colour through the delay; without it the fade would
    // begin at once.
    fade.m_keys = {cKeyFrame(0.0f, matrix, clear), cKeyFrame(delay, matrix, clear),
                   cKeyFrame(delay + duration, matrix)};
  } else {
    fade.m_keys = {cKeyFrame(0.0f, matrix), cKeyFrame(delay, matrix), cKeyFrame(delay + duration, matrix, clear)};
  }
  fade.m_time = 0.0f;
  fade.m_playing = true;
  m_fades.push_back(fade);
}

void cGamePanel::SetPanelType(int type, float duration, float delay) {
  if (type == m_panelType) {
    cGameObject* current = GetSubPanel(type);
    // Asking for the current type again restores full alpha only when no fade is running, so a
    // repeated call does not cut a fade short.
    if (m_fades.empty() && current) {
      current->SetEnabled(true);
      SetPanelObjectAlpha(current, 1.0f);
    }
  } else {
    if (m_activeInventory) m_activeInventory->CancelSelection(true);
    m_fades.clear();
    if (cGameObject* old = GetSubPanel(m_panelType)) {
      // Disabled at once, so the old sub-panel takes no input while it fades out.
      old->SetEnabled(false);
      StartSubPanelFade(old, false, duration, delay);
    }
    // The strip gets a full hold time from here before ProcessAutoSlide may slide it out.
    if (m_panelType == kInventoryPanel && IsPanelVisible()) m_holdTimer = kHoldSeconds;
    if (cGameObject* next = GetSubPanel(type)) {
      SetPanelObjectAlpha(next, 0.0f);
      next->SetEnabled(true);
      next->SetVisible(true);
      StartSubPanelFade(next, true, duration, delay);
    }
    m_panelType = type;
    if (cGameProfile* profile = GetCurrentGameProfile())
      profile->GetVariable("global.panel_type") = std::to_string(type);
  }
  if (type == kInventoryPanel) {
    if (m_inventoryPanel) m_inventoryPanel->SetEnabled(true);
    SetPanelShown(true);
  } else if (m_inventoryPanel) {
    m_inventoryPanel->SetEnabled(false);
  }
}

bool cGamePanel::IsPanelVisible() const {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile && ParseBoolValue(profile->GetVariable("gpanel.panel_visible"));
}

void cGamePanel::SetPanelShown(bool shown) {
  cLocationForm* location = GetGameMainLocation();
  // The request is only a wish. An open diary or another sub-panel forces the strip away, and this
  // test comes first, so it beats the lock; after it, the doll house location or the lock forces
  // the strip in. A locked inventory asked to hide thus ends with shown true.
  if (IsDiaryFlagSet() || m_panelType != kInventoryPanel)
    shown = false;
  else if ((location && location->GetName() == GameMainForm::kDollHouse) || m_locked)
    shown = true;
  m_holdTimer = kHoldSeconds;
  // While a list or a minigame holds the panel only the strip goes: the doll,
  // the menu and the guide serve that sub-panel.
  const bool toolsShown = shown || m_panelType != kInventoryPanel;
  // Compared before the early return below, because the tools may have to move when the strip does
  // not: with the strip already hidden and a minigame now current, shown stays false but
  // toolsShown turns true.
  if (toolsShown != m_toolsShown) {
    m_toolsShown = toolsShown;
    ForEachSlidePart(false, [&](cGameObject* part) { SlidePart(part, toolsShown); });
  }
  if (shown == IsPanelVisible()) return;
  ForEachSlidePart(true, [&](cGameObject* part) { SlidePart(part, shown); });
  if (cGameProfile* profile = GetCurrentGameProfile())
    profile->GetVariable("gpanel.panel_visible") = BoolToString(shown);
}

void cGamePanel::ForEachSlidePart(bool strip, const std::function<void(cGameObject*)>& action) {
  // The doll, the menu and the guide serve every sub-panel; the rest of the
  // panel (the strip, the score) is the inventory's.
  const auto holdsTool = [this](cGameObject* child) {
    // Climbs from each tool to the root, so a child counts when it is the tool itself or any
    // ancestor of it. A tool the model lacks is null and ends its loop at once.
    for (cGameObject* tool : {m_mascotArea, m_menuButton, m_strategyGuideButton})
      for (cGameObject* up = tool; up; up = up->GetParent())
        if (up == child) return true;
    return false;
  };
  // With strip true the action runs on children that hold no tool, with false on those that do.
  // The loop uses a copy of the child list, so an action may change the tree.
  for (cGameObject* child : std::vector<cGameObject*>(GetChildren()))
    if (holdsTool(child) != strip) action(child);
}

void cGamePanel::SlidePart(cGameObject* part, bool shown) {
  const bool playing = IsAnimationPlaying(part, kPanelSlideClip);
  const float now = std::max(part->GetAnimation().GetTime(kPanelSlideClip), part->GetMotion().GetTime(kPanelSlideClip));
  const float start = playing ? now : (shown ? 0.0f : GetAnimationLength(part, kPanelSlideClip));
  PlayAnimation(part, kPanelSlideClip);
  part->GetAnimation().SetForward(shown);
  part->GetMotion().SetForward(shown);
  part->GetAnimation().SetTime(kPanelSlideClip, start);
  part->GetMotion().SetTime(kPanelSlideClip, start);
}

void cGamePanel::SetMinigameTitle(const std::string& textId) {
  cGameObject* panel = m_subPanels[kMinigamePanel];
  if (cGameObject* title = panel ? panel->FindChild("minigame") : nullptr)
    SetStringPropertyFromString(title, "text_id", textId);
}

void cGamePanel::ProcessAutoSlide() {
  if (!IsPanelVisible()) {
    if (m_inventoryPanel && m_inventoryPanel->IsEnabled() && m_mouseOverArea && IsPickRayOnShape(m_mouseOverArea))
      SetPanelShown(true);
    return;
  }
  // While the mouse is over the area the hold time is renewed each call, and the strip goes only
  // once the timer, counted down in Update, drops below zero. Without a "mouse_over" object it is
  // renewed as well, so the strip is not hidden from here.
  if (!m_mouseOverArea || IsPickRayOnShape(m_mouseOverArea))
    m_holdTimer = kHoldSeconds;
  else if (m_holdTimer < 0.0f)
    SetPanelShown(false);
}

// ---- Frame ---------------------------------------------------------------

bool cGamePanel::OnInput() {
  ProcessPanelInput();
  if (m_hintButton) m_hintButton->ProcessInput();
  if (cCursorManager* cursor = GetGameCursor()) cursor->OnInput();
  if (m_activeInventory) m_activeInventory->ProcessInput();
  const bool result = cGameObject::OnInput();
  cInputManager* input = cInputManager::Existing();
  // Checked last, so the inventory and the child objects have handled this frame's input with the
  // item still selected.
  if (input && input->GetState(cInputManager::kMouse).IsPressed(1) && m_activeInventory)
    m_activeInventory->CancelSelection(true);
  return result;
}

void cGamePanel::Update(float dt) {
  // Keeps falling below zero while nothing renews it; only its sign is read.
  m_holdTimer -= dt;
  cGameForm::Update(dt);
  if (m_hintButton) m_hintButton->Update(dt);
  if (m_ispyManager) m_ispyManager->Update(dt);
  if (m_activeInventory) m_activeInventory->Update(dt);
  // The index advances only past running fades, since an erase moves the next one into the same
  // slot.
  for (size_t i = 0; i < m_fades.size();) {
    m_fades[i].Update(dt);
    if (m_fades[i].m_playing)
      ++i;
    else
      m_fades.erase(m_fades.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (m_effects) m_effects->Update(dt);
  UpdateEffectObjects();
  UpdateDiaryGate();
  m_score.Update();
  if (IsCursorOverTree(this)) ResetCursorOverPanel();
}

void cGamePanel::UpdateDiaryGate() {
  // Applied every frame, so enabling the menu or guide button elsewhere lasts only until the next
  // update while the diary is open.
  const bool diaryOpen = IsDiaryFlagSet();
  if (m_menuButton) m_menuButton->SetEnabled(!diaryOpen);
  if (m_strategyGuideButton) m_strategyGuideButton->SetEnabled(!diaryOpen);
  if (m_hintButton && m_hintButton->GetButtonObject()) m_hintButton->SetInteractive(!diaryOpen);
}

void cGamePanel::ResetCursorOverPanel() {
  GameMainForm* screen = GetGameMainForm();
  cObjectsManagerBase* objects = screen ? screen->GetGameObjectsManager() : nullptr;
  const bool minigame = objects && objects->IsMinigameActive();
  // While the screen blocks input, the cursor name is left as it is, except during a minigame,
  // when the panel still asks for the plain cursor.
  if (screen && screen->IsInputBlocked() && !minigame) return;
  if (cCursorManager* cursor = GetGameCursor()) cursor->RequestCursorName("cursor");
}

void cGamePanel::Draw() {
  cGameObject::Draw();
  if (m_effects) m_effects->Draw();
}

void cGamePanel::Show() {
  if (m_inventoryPanel) m_inventoryPanel->SetEnabled(true);
  PlayAnimation(this, "start");
  if (GameMainForm* screen = GetGameMainForm()) screen->ResetCursorText();
  if (m_activeInventory) m_activeInventory->Rebuild();
  cGameForm::Show();
  if (m_activeInventory) m_activeInventory->UpdateScrollButtons();
  PlayAnimation(this, "main");
}

void cGamePanel::Hide() {
  cGameForm::Hide();
  // The menu may hang under the camera, where hiding the panel would not reach it.
  if (m_menuWindow && m_menuWindow->IsVisible()) m_menuWindow->Hide();
}

void cGamePanel::OnStateChanged(int state) { SetEnabled(state == gfsWorking); }

// ---- Managers, menu and buttons -------------------------------------------

cCursorManager* cGamePanel::GetGameCursor() const { return static_cast<cCursorManager*>(m_cursorManager.Get()); }

cCursorManagerBase* cGamePanel::GetCursorManager() { return GetGameCursor(); }

// Null brings back the panel's own inventory. Another manager is only borrowed and is called every
// frame, so whoever sets one must reset it before destroying it.
void cGamePanel::SetActiveInventory(cInventoryManagerBase* inventory) {
  m_activeInventory = inventory ? inventory : m_inventory.get();
}

bool cGamePanel::IsInventoryFlightActive() { return m_activeInventory && m_activeInventory->IsAnyItemFlying(); }

// Only a panel that takes input clears the flag every frame: a hidden one's
// flag is stale.
bool cGamePanel::HasInventoryTakenMouse() {
  return IsVisible() && IsEnabled() && m_activeInventory && m_activeInventory->IsInputHandled();
}

bool cGamePanel::HasIspyControls() const { return m_ispyManager && m_ispyManager->GetControlCount() > 0; }

void cGamePanel::RefreshIspyControls() {
  if (m_ispyManager) m_ispyManager->RefreshControls();
}

bool cGamePanel::IsMouseOverInventory() {
  if (m_inventoryPanel && IsPickRayOnShape(m_inventoryPanel)) return true;
  // A list shown in the strip's place stays when the strip slides away: a
  // press on it is no press on the location.
  cGameObject* shown = m_panelType != kInventoryPanel ? m_subPanels[m_panelType] : nullptr;
  // The list is tested with its whole tree, as its controls may lie outside its own shape. The
  // enabled test is needed here because IsCursorOverTree checks such flags only on children.
  return shown && shown->IsEnabled() && IsCursorOverTree(shown);
}

bool cGamePanel::HasSelectedItem() { return m_activeInventory && m_activeInventory->HasSelectedItem(); }

void cGamePanel::CancelSelection() {
  if (m_activeInventory) m_activeInventory->CancelSelection(true);
}

void cGamePanel::SelectItemByName(const std::string& name) {
  if (m_activeInventory) m_activeInventory->SelectItemByName(name, true);
}

void cGamePanel::AddInventoryItem(const std::string& name, const cMatrix4& start, bool fly) {
  cItemRecord record;
  record.name = name;
  record.count = 1;
  record.startMatrix = start;
  record.fly = fly;
  AddInventoryRecord(record);
}

void cGamePanel::AddInventoryRecord(const cItemRecord& record) {
  if (m_activeInventory) m_activeInventory->AddItem(record);
}

std::string cGamePanel::GetSelectedName() {
  return m_activeInventory ? m_activeInventory->GetSelectedName() : std::string();
}

bool cGamePanel::IsIspyObject(cGameObject* object) { return m_ispyManager && m_ispyManager->IsIspyObject(object); }

// A visible message box counts as an open menu too, whereas IsOptionsMenuShown looks at the menu
// window alone.
bool cGamePanel::IsMenuOpen() { return (m_menuWindow && m_menuWindow->IsOpen()) || IsMessageBoxVisible(); }

bool cGamePanel::IsOptionsMenuShown() { return m_menuWindow && m_menuWindow->IsVisible(); }

void cGamePanel::AddDiaryPage() { PlayAnimation(this, "diary_add_page"); }

void cGamePanel::ShowDiaryButton(bool shown) {
  // A repeated call with the same state returns here, so the clip does not restart;
  // ShowHouseButton works the same way.
  if (shown == m_diaryShown) return;
  PlayAnimation(this, shown ? "show_diary" : "hide_diary");
  m_diaryShown = shown;
}

void cGamePanel::ShowHouseButton(bool shown) {
  if (shown == m_houseShown) return;
  PlayAnimation(this, shown ? "show_house" : "hide_house");
  m_houseShown = shown;
}

void cGamePanel::SetHouseAndDiaryVisible(bool visible) {
  ShowHouseButton(visible);
  ShowDiaryButton(visible);
}

void cGamePanel::SetHouseEnabled(bool enabled) {
  m_houseEnabled = enabled;
  if (m_houseButton) SetClickEnable(m_houseButton, enabled);
}

bool cGamePanel::IsCursorOverDiaryOrMascot() {
  return (m_diaryButton && IsCursorOverTree(m_diaryButton)) || (m_mascotArea && IsCursorOverTree(m_mascotArea));
}

bool cGamePanel::IsCursorOverObject(cGameObject* object) { return object && IsCursorOverTree(object); }

// The object's own shape is tested first, then its children depth first. A child that is hidden,
// disabled, faded out or marked "transparent" is skipped together with everything below it, even
// if a grandchild lies under the mouse.
bool cGamePanel::IsCursorOverTree(cGameObject* object) {
  if (IsPickRayOnShape(object)) return true;
  // Asked every frame: the property's id is looked up once.
  static const int transparentId = GetPropertyId("transparent");
  std::string transparent;
  for (cGameObject* child : object->GetChildren()) {
    if (!child->IsVisible() || !child->IsEnabled() || child->GetTransform().GetAlpha() <= 0.0001f) continue;
    // The string is reused between siblings; clearing it keeps one child's value from being taken
    // for the next one's.
    transparent.clear();
    child->GetProperties().GetProperty(transparentId, transparent);
    if (transparent != "true" && IsCursorOverTree(child)) return true;
  }
  return false;
}

// ---- Effect objects --------------------------------------------------------

cGameObject* cGamePanel::CreateEffectObject(const std::string& model) {
  cSceneResource* scene = cSceneResource::Find(model);
  if (!scene) return nullptr;
  cGameObject* object = nullptr;
  if (const cSceneNode* root = scene->GetRootNode())
    object = GetSceneManager()->CreateObjectNamed(root, "endeffect", this);
  // The reference from Find is returned whether or not an object was made; a model without a root
  // node gives null.
  cResourceManager::ReleaseResource(scene);
  return object;
}

void cGamePanel::PlayEndEffect() {
  // There is one end effect at a time: a call while it still exists plays the clip again on the
  // same object. PlayPanelEffect instead adds a new object per call, so several of those can
  // overlap.
  if (!m_effectObject) m_effectObject = CreateEffectObject("end_effect");
  if (m_effectObject) PlayAnimation(m_effectObject, kPanelEffectClip);
}

void cGamePanel::PlayPanelEffect(const std::string& model) {
  cGameObject* object = CreateEffectObject(model);
  if (!object) return;
  PlayAnimation(object, kPanelEffectClip);
  m_effectObjects.push_back(object);
}

bool cGamePanel::IsEffectPlaying() { return m_effectObject && IsAnimationPlaying(m_effectObject, kPanelEffectClip); }

float cGamePanel::GetEffectProgress() {
  // Once UpdateEffectObjects has dropped the finished object this reads 0 again, so a caller
  // waiting for the end should ask IsEffectPlaying and not wait for 1.
  return m_effectObject ? m_effectObject->GetAnimation().GetProgress(kPanelEffectClip) : 0.0f;
}

void cGamePanel::UpdateEffectObjects() {
  // The end effect is finished when its one clip stops; the other effects last until no animation
  // or motion of theirs is playing. Both are only flagged for deletion here, and the pointers are
  // forgotten at once so that no later frame uses them.
  if (m_effectObject && !IsAnimationPlaying(m_effectObject, kPanelEffectClip)) {
    m_effectObject->DeleteLater();
    m_effectObject = nullptr;
  }
  for (size_t i = 0; i < m_effectObjects.size();) {
    cGameObject* object = m_effectObjects[i];
    if (object->GetAnimation().IsAnyPlaying() || object->GetMotion().IsAnyPlaying()) {
      ++i;
      continue;
    }
    object->DeleteLater();
    m_effectObjects.erase(m_effectObjects.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
