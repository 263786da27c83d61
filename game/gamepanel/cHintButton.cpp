/*
 * Answers clicks on the hint button and plays the hints that follow. A click skips a running
 * minigame, or else asks the item lists, then the puzzle, then the location's hint manager, and
 * speaks a phrase when none has a hint. Hints that must wait for the inventory to scroll are kept
 * as a pending kind with a copy of the action, and Update finishes them in later frames; effects
 * with a delay wait in a queue that Update also drains. The mascot holds the charge that decides
 * whether the button can be used, and each hint shown spends it and sets the next recharge time.
 * Scene objects are held through handles and looked up at each use, since the scene may delete
 * them.
 */
#include "gamepanel/cHintButton.h"

#include "devtools/AutoPlayerConnector.h"
#include "devtools/CheatMode.h"
#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cIspyManager.h"
#include "location/cCloseUpCloser.h"
#include "hints/cGameHintManager.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceManager.h"
#include "scenario/cHintNode.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "shell/cGameStatistics.h"
#include "shell/cStatsRecord.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr const char* kHintClip = "hint";

cGameObjectHandle HintHandleOf(cGameObject* object) { return object ? object->GetHandle() : cGameObjectHandle(); }

cLocationForm* HintInnermostLocation() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetInnermostLocation() : nullptr;
}

cVector3 HintBoxCentre(cGameObject* object) {
  // The box is brought up to date before it is read, or an object that has just moved would give
  // its former centre.
  object->GetTransform().UpdateWorldBounds();
  return object->GetTransform().m_worldBounds.Center();
}

void ClearHintCounter() {
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetCursorState().hintCounter = 0;
}

// The scene's root node built under the parent and named after the model,
// or null.
cGameObject* CreateHintModelObject(const std::string& model, cGameObject* parent) {
  cSceneResource* scene = cSceneResource::Find(model);
  if (!scene) return nullptr;
  cGameObject* object = nullptr;
  if (const cSceneNode* root = scene->GetRootNode()) object = GetSceneManager()->CreateObjectNamed(root, model, parent);
  // Balances the successful Find above on both ways out, whether or not the scene had a root node
  // to build from.
  cResourceManager::ReleaseResource(scene);
  return object;
}

}  // namespace

// The owner may be null, which leaves the handles empty and the mascot steps idle. The recharge
// time is set before the charge is completed, so the button starts out ready to use.
cHintButton::cHintButton(cGamePanel* panel) : m_owner(panel) {
  if (panel) {
    m_arrow = HintHandleOf(panel->FindChildRecursive("hint_arrow"));
    m_button = HintHandleOf(panel->FindChildRecursive("hint"));
  }
  if (cGameObject* button = m_button.Get()) {
    // The handler keeps a bare pointer to this object, which is why the destructor must take it
    // off the button: the button may outlive this object.
    cHintButton* self = this;
    button->SetEventHandler("on_click",
                            SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) { self->OnClick(); })));
  }
  if (cGameObject* pointer = panel ? CreateHintModelObject("ispy_hint_effect", panel) : nullptr) {
    // Hidden too: its model would show where it was built until a puzzle
    // places it.
    pointer->SetEnabled(false);
    pointer->SetVisible(false);
    m_pointer = pointer->GetHandle();
  }
  m_hintSound.SetByName("hint");
  StartRecharge();
  if (GamePanelMascot* mascot = Mascot()) mascot->CompleteHintCharge();
}

cHintButton::~cHintButton() {
  if (cGameObject* button = m_button.Get()) button->SetEventHandler("on_click", SharedPtr<cObjectHandler>());
}

GamePanelMascot* cHintButton::Mascot() const { return m_owner ? m_owner->GetMascot() : nullptr; }

cInventoryManagerBase* cHintButton::Inventory() const { return m_owner ? m_owner->GetActiveInventory() : nullptr; }

cInventoryObject* cHintButton::GetPointedItem() const {
  // The cast holds because ShowHintAt stores handles of inventory items here and nothing else.
  return static_cast<cInventoryObject*>(m_pointedItem.Get());
}

void cHintButton::ReportClick(const cVector3& point) {
  AutoPlayerConnector* connector = GetAutoPlayerConnector();
  if (connector && connector->IsConnected()) connector->SendClick(point);
}

// ---- Gating and recharge ----------------------------------------------------

void cHintButton::ApplyGate() {
  GamePanelMascot* mascot = Mascot();
  const bool ready = !mascot || mascot->CanUseHint();
  // All three must agree: the caller's interactive flag, the mascot's charge (taken as ready
  // without a mascot) and the enabled flag that OnClick drops when it skips a minigame.
  if (cGameObject* button = m_button.Get()) button->SetEnabled(m_interactive && ready && m_enabled);
}

void cHintButton::SetInteractive(bool interactive) {
  m_interactive = interactive;
  ApplyGate();
}

void cHintButton::SetEnabled(bool enabled) {
  m_enabled = enabled;
  ApplyGate();
}

void cHintButton::StartRecharge() {
  GamePanelMascot* mascot = Mascot();
  if (!mascot) return;
  cGameProfile* profile = GetCurrentGameProfile();
  mascot->SetChargeDuration(profile && profile->IsExpertMode() ? kExpertRecharge : kRecharge);
  // Comes second so that it overrides the line above: an expert profile in cheat mode ends up with
  // kCheatRecharge.
  if (IsCheatMode()) mascot->SetChargeDuration(kCheatRecharge);
}

void cHintButton::Reset() {
  if (cGameObject* arrow = m_arrow.Get()) arrow->SetVisible(false);
  if (cGameObject* pointer = m_pointer.Get()) pointer->SetVisible(false);
  if (cInventoryManagerBase* inventory = Inventory()) inventory->SetScrollLocked(false);
  // Without this UpdatePointer would show the pointer again once its delay ran out. Effects
  // already queued and the pending kind are left as they are.
  m_pointerPending = false;
}

void cHintButton::HideHintArrow(cInventoryObject* item) {
  cGameObject* arrow = m_arrow.Get();
  // The arrow is hidden only for the item of the last hint, so using some other item leaves it
  // pointing.
  if (!arrow || !item || item->GetItemName() != m_action.item) return;
  // The clip may run as an animation or as a motion, so both are asked; a hide already under way
  // is not started over.
  if (arrow->GetAnimation().IsPlaying("hide_arrow") || arrow->GetMotion().GetCurrentName() == "hide_arrow") return;
  PlayAnimation(arrow, "hide_arrow");
}

// ---- Click ----------------------------------------------------------------

void cHintButton::SimulateClick() {
  if (cGameObject* button = m_button.Get()) button->FireEvent("on_click");
}

void cHintButton::OnClick() {
  if (cGamePanel::IsDiaryFlagSet()) return;
  GamePanelMascot* mascot = Mascot();
  // A doll above level 0 holds the effects back by kLateEffectDelay; at level 0, or without a
  // mascot, they start at once.
  m_delayedEffects = mascot && mascot->GetLevel() > 0;
  if (cInventoryManagerBase* inventory = Inventory()) inventory->CancelSelection(true);
  if (g_activeMinigame) {
    g_activeMinigame->Skip();
    // The button stays off after a skip until Update finds no active minigame and enables it
    // again.
    SetEnabled(false);
    return;
  }
  if (TryIspyOrPuzzleHint()) return;
  GameMainForm* screen = GetGameMainForm();
  cHelpManagerBase* help = screen ? screen->GetHelpManager() : nullptr;
  // Stands after the list and puzzle hints, so those still work during a tutorial while the script
  // hints do not.
  if (help && help->IsTutorialActive()) return;
  // Counted before the search, so a click that finds nothing counts too; list and puzzle hints
  // returned earlier and are not counted here.
  if (cGameStatistics* statistics = GetGameStatistics()) statistics->AddCounter(cStatsRecord::kHintCounter);
  const bool shown = ShowScriptHints();
  // Cleared before SayNothingLeft, so the effect on the close button starts at once, as do the
  // effects of an item hint that UpdatePending finishes in a later frame.
  m_delayedEffects = false;
  if (!shown) SayNothingLeft();
}

// The lists and the puzzles show their own hint; the full recharge follows.
bool cHintButton::TryIspyOrPuzzleHint() {
  GamePanelMascot* mascot = Mascot();
  cIspyManager* ispy = m_owner ? m_owner->GetIspyManager() : nullptr;
  // Stays true only when the item list gave the hint; a puzzle hint spends the charge but leaves
  // the doll in place.
  bool sendDollAway = true;
  bool shown = m_owner && m_owner->HasIspyControls() && ispy && ispy->ShowHint();
  if (!shown) {
    GameMainForm* screen = GetGameMainForm();
    cLocationForm* location = screen && screen->GetCurrentLocation() ? screen->GetInnermostLocation() : nullptr;
    // Asked only when the list showed nothing, so one click never spends a hint in both.
    shown = location && location->GetLogic().TryPuzzleHint();
    sendDollAway = false;
  }
  if (!shown) return false;
  if (mascot) mascot->UseHint(sendDollAway);
  StartRecharge();
  ClearHintCounter();
  return true;
}

bool cHintButton::ShowScriptHints() {
  cLocationForm* location = HintInnermostLocation();
  if (!location) return false;
  cInputManager* input = cInputManager::Existing();
  const bool ctrl = input && input->GetState(cInputManager::kKeyboardSummary).IsDown(2);
  std::vector<cHintAction> actions;
  location->GetHintManager().FindNextAction(actions, IsCheatMode() && ctrl);
  bool shown = false;
  GamePanelMascot* mascot = Mascot();
  for (const cHintAction& action : actions) {
    // An action without an object has nothing to point at; if every action is like that the result
    // is false and OnClick falls back to the phrase.
    if (action.object.empty()) continue;
    ShowHintForAction(action);
    if (mascot) mascot->UseHint(false);
    // A hint for an hlAction step costs the full recharge, other types the short one. With several
    // actions the last one shown sets the time that stays.
    if (action.type == hlAction)
      StartRecharge();
    else if (mascot)
      mascot->SetChargeDuration(kShortRecharge);
    ClearHintCounter();
    shown = true;
  }
  return shown;
}

void cHintButton::SayNothingLeft() {
  GameMainForm* screen = GetGameMainForm();
  cGameProfile* profile = GetCurrentGameProfile();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  std::string textId = "exitkp";
  // The CE text needs both the profile's CE mode and the phrase itself; if either is missing,
  // "exitkp" stays, so the phrase asked for is not an absent CE one.
  if (profile && profile->IsCeMode() && dialogs && dialogs->HasPhrase("hint", "exitkpce")) textId = "exitkpce";
  if (dialogs) dialogs->AddPhrase("hint", "heroine", textId);
  if (screen) {
    screen->ShowDialog("hint", textId);
    screen->ResetCursorText();
  }
  cLocationForm* location = screen && screen->GetCurrentLocation() ? screen->GetInnermostLocation() : nullptr;
  // With a closer the hint also points at its close button, showing the way out; without one the
  // phrase is all the player gets.
  cCloseUpCloser* closer = location ? location->GetCloser() : nullptr;
  cGameObject* exit = closer ? closer->GetCloseButton() : nullptr;
  if (!exit) return;
  std::string cursor;
  exit->GetProperty("cursor", cursor);
  // General cursors share the "all" effect and others name their own: "finger" gives kEffectPrefix
  // with "all", while a cursor called "back" would give kEffectPrefix with "back".
  const bool plain = cursor.empty() || cursor == "hand" || cursor == "cursor" || cursor == "finger";
  const cVector3 position = exit->GetTransform().m_world.GetTranslation();
  ShowEffectAt(position, kEffectPrefix, plain ? "all" : cursor);
}

void cHintButton::ShowHintForAction(const cHintAction& action) {
  // Copied because ShowItemArrow and ShowItemSource read it in a later frame, when the caller's
  // list of actions is gone.
  m_action = action;
  if (!action.item.empty()) {
    cInventoryManagerBase* inventory = Inventory();
    if (inventory && inventory->FindItem(action.item)) {
      m_pendingKind = kItemArrow;
      if (m_owner) m_owner->SetPanelShown(true);
      // Keeps the strip still while the item is brought into view and pointed at; Update takes the
      // lock off once the inventory is idle and the arrow's clip has ended.
      inventory->SetScrollLocked(true);
      inventory->ShowItem(action.item);
    } else {
      // The item is not in the inventory yet, so the hint will lead to where it is found instead.
      m_pendingKind = kItemSource;
    }
    return;
  }
  // A lens on a location switch gets the general effect, as does an empty cursor; a lens on any
  // other type keeps its own "lens" effect.
  const bool lensSwitch = action.type == hlSwitchLocation && action.cursor == "lens";
  ShowEffectOnObject(action.object, kEffectPrefix, action.cursor.empty() || lensSwitch ? "all" : action.cursor);
}

// ---- Hint effects -----------------------------------------------------------

float cHintButton::ClampEffectDepth(float z0, float limit) {
  // Lower z is nearer the viewer. The effect goes kEffectOffset in front of its target but not
  // past the limit, unless that would put it behind the target. With an offset of 10 for the
  // example and a limit of -39: a target at -20 gives -30, one at -35 gives -39, and one at -50
  // gives -60, since -39 would lie behind it.
  float z = z0 - kEffectOffset;
  if (z < limit) z = limit;
  if (z0 < z) z = z0 - kEffectOffset;
  return z;
}

float cHintButton::GetEffectDepthLimit(cLocationForm* location) {
  static const float limits[] = {-39.0f, -190.0f, -600.0f};
  int open = 0;
  // Counts the close-ups open inside one another and stops at 2, which keeps the index within the
  // table: none gives -39, one gives -190, two or more give -600. A null location counts as none.
  for (cLocationForm* form = location ? location->GetOpenCloseUp() : nullptr; form && open < 2;
       form = form->GetOpenCloseUp())
    ++open;
  return limits[open];
}

cGameObject* cHintButton::CreateEffectObject(cLocationForm* location, const std::string& model,
                                             const cVector3& position) {
  cGameObject* effect = CreateHintModelObject(model, location);
  if (!effect) return nullptr;
  GameMainForm* screen = GetGameMainForm();
  // Counted from the current location rather than the one passed in: callers pass the innermost,
  // and starting there would miss the close-ups that lead to it.
  const float limit = GetEffectDepthLimit(screen ? screen->GetCurrentLocation() : location);
  cMatrix4 world;
  world.SetTranslation(position.x, position.y, ClampEffectDepth(position.z, limit));
  effect->SetSortOrder(location->GetSortOrder());
  effect->GetTransform().SetWorldMatrix(world);
  return effect;
}

void cHintButton::AddTimedEffect(cLocationForm* location, cGameObject* effect) {
  cTimedEffect timed(effect);
  timed.delay = m_delayedEffects ? kLateEffectDelay : 0.0f;
  timed.animation = kHintClip;
  timed.sound = m_hintSound;
  location->GetActiveAreaEffects().Add(timed);
}

void cHintButton::ShowEffectOnObject(const std::string& object, const std::string& prefix, const std::string& suffix) {
  cLocationForm* location = HintInnermostLocation();
  cGameObject* target = location ? location->FindObject(object) : nullptr;
  if (!target) return;
  cGameObject* effect = CreateEffectObject(location, prefix + suffix, target->GetTransform().m_world.GetTranslation());
  if (!effect) return;
  effect->SetVisible(false);
  AddTimedEffect(location, effect);
  DK_LOG("Hint: \"%s\" over \"%s\"", (prefix + suffix).c_str(), object.c_str());
  // The driver is sent the centre of the target's box, which can differ from the object's origin
  // where the effect stands.
  ReportClick(HintBoxCentre(target));
}

void cHintButton::ShowEffectAt(const cVector3& position, const std::string& prefix, const std::string& suffix) {
  cLocationForm* location = HintInnermostLocation();
  if (!location) return;
  cGameObject* effect = CreateEffectObject(location, prefix + suffix, position);
  if (!effect) return;
  AddTimedEffect(location, effect);
  DK_LOG("Hint: \"%s\" at %.0f, %.0f", (prefix + suffix).c_str(), position.x, position.y);
  ReportClick(position);
}

void cHintButton::AddMoveTarget(const cVector3& position, float delay) {
  ScheduledEffect entry;
  // The object name stays empty, and that is what marks the entry as a position: both the removal
  // and the update below tell the two kinds apart by it.
  entry.position = position;
  entry.delay = delay;
  m_scheduled.push_back(entry);
}

void cHintButton::AddHintEffect(const std::string& object, const std::string& prefix, float delay,
                                const std::string& suffix) {
  ScheduledEffect entry;
  entry.object = object;
  entry.prefix = prefix;
  entry.suffix = suffix;
  entry.delay = delay;
  m_scheduled.push_back(entry);
}

void cHintButton::RemovePositionMoveTargets() {
  std::erase_if(m_scheduled, [](const ScheduledEffect& entry) { return entry.object.empty(); });
}

void cHintButton::UpdateScheduledEffects(float dt) {
  // The queue's timers stand still while the pointer waits, so queued effects come after it.
  if (m_pointerPending) return;
  for (size_t i = 0; i < m_scheduled.size();) {
    m_scheduled[i].delay -= dt;
    // An entry fires once its delay has gone below zero, not at zero: with 0.5 and steps of 0.25
    // it waits at 0.25 and 0 and fires in the third frame.
    if (m_scheduled[i].delay >= 0.0f) {
      ++i;
      continue;
    }
    // Copied before the erase, which would leave a reference dangling. The index then stays put,
    // since the next entry has moved into this slot.
    const ScheduledEffect entry = m_scheduled[i];
    m_scheduled.erase(m_scheduled.begin() + static_cast<std::ptrdiff_t>(i));
    if (!entry.object.empty())
      ShowEffectOnObject(entry.object, entry.prefix, entry.suffix);
    else
      ShowEffectAt(entry.position, kEffectAll, std::string());
  }
}

// ---- Pointer at a position ------------------------------------------------

void cHintButton::ShowHintAt(int kind, const cVector3& position, const std::string& itemName) {
  if (kind == kNoPointerKind) return;
  m_pendingKind = kind;
  if (cGameObject* pointer = m_pointer.Get()) {
    cMatrix4 world;
    // The caller's z is dropped for the fixed pointer depth, and the model is flattened to a tenth
    // along z.
    world.SetScaleTranslation(cVector3(position.x, position.y, kPointerDepth), cVector3(1.0f, 1.0f, 0.1f));
    pointer->GetTransform().SetWorldMatrix(world);
    pointer->SetSortOrder(0);
  }
  cInventoryManagerBase* inventory = Inventory();
  cInventoryObject* item = !itemName.empty() && inventory ? inventory->FindItem(itemName) : nullptr;
  if (item) {
    // An item outside the visible frame makes the strip scroll by one step; its handle is kept
    // until UpdatePending sees the inventory idle.
    if (!item->IsInFrame()) inventory->ScrollStep();
    m_pointedItem = item->GetHandle();
  }
  // With an item held, the pointer is not scheduled; a handle from an earlier call that has not
  // been released yet counts here as well.
  if (!m_pointedItem) {
    GamePanelMascot* mascot = Mascot();
    m_pointerDelay = mascot && mascot->GetLevel() > 0 ? kLateEffectDelay : 0.0f;
    m_pointerPending = true;
  }
  ReportClick(position);
}

// ---- Frame ------------------------------------------------------------------

bool cHintButton::ProcessInput() {
  cGameObject* button = m_button.Get();
  if (button && cGamePanel::IsCursorOverTree(button))
    if (cInventoryManagerBase* inventory = Inventory()) inventory->SetInputHandled(true);
  // Apart from the gate: the cheat key fills the charge wherever the cursor is, and the result is
  // false on each path, as the button's claim on the mouse goes through the inventory's flag.
  cInputManager* input = cInputManager::Existing();
  if (IsCheatMode() && input && input->GetState(cInputManager::kKeyboard).IsPressed(kKeyCompleteCharge))
    if (GamePanelMascot* mascot = Mascot()) mascot->CompleteHintCharge();
  return false;
}

void cHintButton::Update(float dt) {
  ReportButtonOnce();
  const bool minigame = g_activeMinigame != nullptr;
  m_label = minigame ? "skip_movie" : "hint";
  // Undoes the switch-off that a skipped minigame left behind; during a minigame the flag is not
  // touched.
  if (!minigame) SetEnabled(true);
  if (cGameObject* button = m_button.Get()) {
    if (cGameObject* text = button->FindChildByPath("text")) text->SetProperty("text_id", m_label);
    GamePanelMascot* mascot = Mascot();
    button->SetEnabled((!mascot || mascot->CanUseHint()) && m_interactive);
  }
  // Runs before the queue, so the frame that shows the pointer also lets the queued timers run
  // again.
  UpdatePointer(dt);
  // Must come before the scroll lock test below: when the inventory turns idle, this starts the
  // arrow's clip, and the test then sees it playing and keeps the lock. The other way round the
  // strip would be freed just as the arrow appears.
  UpdatePending();
  cInventoryManagerBase* inventory = Inventory();
  cGameObject* arrow = m_arrow.Get();
  if (inventory && !inventory->IsBusy() &&
      (!arrow || !(arrow->GetAnimation().IsPlaying("arrow") || arrow->GetMotion().IsPlaying("arrow"))))
    inventory->SetScrollLocked(false);
  UpdateScheduledEffects(dt);
}

// The test driver hears where the button is once the panel stands in the
// screen: it is built on the loader thread, off the tree, and the link is
// the main thread's.
void cHintButton::ReportButtonOnce() {
  if (m_buttonReported || !m_owner || !m_owner->GetParent()) return;
  // Set whether or not a driver is connected, so the position is sent at most once and a driver
  // that connects later is not told.
  m_buttonReported = true;
  cGameObject* button = m_button.Get();
  AutoPlayerConnector* connector = GetAutoPlayerConnector();
  if (button && connector && connector->IsConnected()) connector->SendHintCoordinates(HintBoxCentre(button));
}

void cHintButton::UpdatePointer(float dt) {
  // Tested before the subtraction at the end, so even a delay of 0 takes two updates: the first
  // brings it below zero, the second shows the pointer.
  if (m_pointerPending && m_pointerDelay < 0.0f) {
    if (cGameObject* pointer = m_pointer.Get()) {
      pointer->SetVisible(true);
      PlayAnimation(pointer, kHintClip);
    }
    // Done even if the pointer object is gone, since a flag left set would hold up the queue for
    // good.
    m_pointerPending = false;
    m_pointerDelay = 0.0f;
    if (cSoundPlayer* player = m_hintSound ? GetSoundPlayer() : nullptr) player->PlaySound(m_hintSound, false, 0.0f, 1.0f);
  }
  m_pointerDelay -= dt;
}

void cHintButton::UpdatePending() {
  cInventoryManagerBase* inventory = Inventory();
  switch (m_pendingKind) {
    case 1:
    case kPositionHint:
      // The kind itself stays set here; only the item's handle is let go once the scrolling is
      // over, which allows ShowHintAt to use the pointer again.
      if (m_pointedItem.IsSet() && inventory && !inventory->IsBusy()) m_pointedItem.Reset();
      break;
    case kItemArrow:
      // Repeated each frame while the strip scrolls, so that the panel does not slide away before
      // the arrow is placed.
      if (m_owner) m_owner->SetPanelShown(true);
      // Leaves the pending kind as it is, so the next frame tries again.
      if (inventory && inventory->IsBusy()) return;
      ShowItemArrow();
      m_pendingKind = kNoPending;
      break;
    case kItemSource:
      ShowItemSource();
      m_pendingKind = kNoPending;
      break;
    default:
      break;
  }
}

void cHintButton::ShowItemArrow() {
  cInventoryManagerBase* inventory = Inventory();
  // Looked up again because frames have passed since the click and the item may have left the
  // inventory.
  cInventoryObject* item = inventory ? inventory->FindItem(m_action.item) : nullptr;
  // The driver clicks the item itself: its box centre (our strip's items
  // stand at their slot's centre, so a point above them misses).
  if (item) ReportClick(HintBoxCentre(item));
  // Placed before the check below, so the place of use is marked even when the item or the arrow
  // is missing.
  ShowEffectOnObject(m_action.object, kEffectAll, std::string());
  cGameObject* arrow = m_arrow.Get();
  if (!item || !arrow) return;
  // The arrow takes its x from the item and its y from "static_center" when the panel has one, so
  // its height does not vary with the item's own origin.
  cVector3 at = item->GetTransform().m_world.GetTranslation();
  if (cGameObject* centre = m_owner ? m_owner->FindChild("static_center") : nullptr)
    at.y = centre->GetTransform().m_world.GetTranslation().y;
  cMatrix4 world;
  world.SetTranslation(at.x, at.y, at.z - kEffectOffset);
  arrow->GetTransform().SetWorldMatrix(world);
  // Taken after the move and before the clip starts, so that the pose captured is the arrow's new
  // place.
  arrow->GetAnimation().CaptureBasePose(false);
  PlayAnimation(arrow, "arrow");
  arrow->SetVisible(true);
}

void cHintButton::ShowItemSource() {
  cLocationForm* location = HintInnermostLocation();
  cHintAction source;
  // Finds the action that yields the item; if there is none, nothing is shown, not even the place
  // where the item is used.
  if (!location || !location->GetHintManager().FindAction(m_action.item, source)) return;
  ShowEffectOnObject(source.object, kEffectAll, std::string());
  // Queues the place of use to follow the source after a pause, so the player sees first where to
  // get the item and then where it goes.
  AddHintEffect(m_action.object, kEffectAll, kFollowUpEffectDelay, std::string());
}
