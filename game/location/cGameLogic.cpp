/*
 * Turns the mouse state into a hover path and a clicked path, then lets the location's script act
 * on them. ProcessInput looks for the nearest clickable, lets a nearer puzzle replace it, falls
 * back to the background picture and fills both paths. RunScript then runs one scenario step and
 * wipes the clicked path, so input has to come before the script in a frame. Misclick times, the
 * drag in progress and the hovered puzzle stay in members between calls. Saving, loading and
 * resetting work on the record that the script profile keeps for the location.
 */
#include "location/cGameLogic.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/cInputManager.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cWin32Application.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cIspyManager.h"
#include "location/cCloseUpCloser.h"
#include "hardcode/cHardcodeLogic.h"
#include "location/cLocationForm.h"
#include "location/cSelectableItems.h"
#include "location/cSublocationList.h"
#include "resources/cTextManager.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cDelayManager.h"
#include "scenario/cObjectRef.h"
#include "scenario/cStateDeclarationCmd.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"
#include "scene/AnimationUtils.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"
#include "foundation/StringUtils.h"

cGameLogic::cGameLogic(cLocationForm* form) : m_form(form), m_scenario(form) {}

cGameLogic::~cGameLogic() {
  // The loop walks m_puzzles itself, not a copy, so ForgetOwner must not call back into
  // RemovePuzzle: an erase would invalidate the iteration.
  for (cHardcodeLogic* puzzle : m_puzzles) puzzle->ForgetOwner();
}

void cGameLogic::OnShow() {
  // The resets stand before the close-up test, so a location covered by a saved close-up also
  // starts without an old click and with a full cursor delay.
  m_cursorDelay = kShowCursorDelay;
  m_lensCursor = false;
  m_clickedPath.clear();
  m_pendingPress = false;
  // A saved close-up shows over the location: its own show runs its script.
  if (m_form->GetOpenCloseUp()) return;
  // Raised before the script step, so that the step can already find the event in the record.
  RaiseEvent("on_show");
  m_scenario.RunOnRun();
  m_scenario.Update();
}

void cGameLogic::CallState(const std::string& name) {
  cStateDeclarationCmd* state = m_scenario.FindState(name);
  cScriptThread* thread = m_scenario.GetCurrentThread();
  if (state && thread) thread->m_frames.push_back({state, state});
}

void cGameLogic::ReturnFromState() {
  cScriptThread* thread = m_scenario.GetCurrentThread();
  // Keeping the first frame matters to GetState, which reads frames.back() without testing for an
  // empty list.
  if (thread && thread->m_frames.size() > 1) thread->m_frames.pop_back();
}

cStateDeclarationCmd* cGameLogic::GetState(const std::string& name) const {
  if (!name.empty()) return m_scenario.FindState(name);
  cScriptThread* thread = m_scenario.GetCurrentThread();
  return thread ? thread->m_frames.back().state : nullptr;
}

void cGameLogic::SaveScriptThreads() {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return;
  cMemoryStream* stream = profile->GetScriptStream(m_form->GetName(), eScriptStream::Threads, true);
  stream->Seek(0, cStream::soBegin);
  m_scenario.SaveThreads(*stream);
}

bool cGameLogic::LoadScriptThreads() {
  IScriptProfile* profile = GetScriptProfile();
  cMemoryStream* stream =
      profile ? profile->GetScriptStream(m_form->GetName(), eScriptStream::Threads, false) : nullptr;
  if (stream) stream->Seek(0, cStream::soBegin);
  // A missing profile, a missing stream and a failed load share one way out, the reset below.
  // False therefore means that the location starts afresh, not that it cannot be used.
  if (stream && m_scenario.LoadThreads(*stream)) return true;
  ResetLocation();
  return false;
}

void cGameLogic::ResetLocation() {
  if (IScriptProfile* profile = GetScriptProfile()) {
    const std::string& location = m_form->GetName();
    profile->GetVariable(location, location + ".ispy_started") = "false";
    const bool ispy = m_form->IsIspyName();
    std::string path;
    for (cGameObject* object : m_clickables) {
      if (!m_form->GetPath(object, path)) continue;
      // Objects with this mark skip the 7 and 6 commands and get only the 4 command.
      if (GetStringProperty(object, "__selectable_item_csr") != "true") {
        const bool tooltip = GetStringProperty(object, "tooltip") == "true";
        profile->AddCommand(location, 7, path, BoolToString(tooltip), {});
        // In an i-spy location the tooltip does not matter here: an object without that property
        // gets false with 7 above but true with 6.
        profile->AddCommand(location, 6, path, BoolToString(tooltip || ispy), {});
      }
      profile->AddCommand(location, 4, path, "1.000000", {});
    }
    // Runs after the clickables, so for a puzzle that is also a clickable the last 7 command is
    // "true" whatever its tooltip property says.
    for (cGameObject* puzzle : m_puzzles)
      if (m_form->GetPath(puzzle, path)) profile->AddCommand(location, 7, path, "true", {});
  }
  m_form->GetSublocations().ResetAll();
  if (!m_form->GetParentLocation()) PlayAnimation(m_form, "start");
  // Running fades end before the script restarts, so that none begun by "startup" can be cut short
  // here.
  m_form->GetDelays().FinishAll();
  m_scenario.Restart("startup");
}

void cGameLogic::RaiseEvent(const std::string& text) {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return;
  cObjectRef ref;
  ref.Resolve(m_form->GetName(), text);
  if (profile->HasLocation(ref.m_locationName)) profile->AddEvent(ref.m_locationName, ref.m_path);
}

void cGameLogic::AddRandomAnimation(const std::string& name, float weight) {
  // The sum must stay in step with the list: UpdateIdleAnimations divides it by the number of
  // entries to get the average weight. A name added twice counts as two entries.
  m_randomAnimationWeight += weight;
  m_randomAnimations.push_back({name, weight});
}

namespace {

cGamePanelBase* LogicGamePanel() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetPanel() : nullptr;
}

double LogicClock() {
  cWin32Application* application = cWin32Application::Existing();
  // Without an application the time stands at zero, so IsPenaltyDue never drops a press as too
  // old.
  return application ? application->GetTime() : 0.0;
}

bool IsLogicTrue(cGameObject* object, const char* property) { return GetStringProperty(object, property) == "true"; }

// The z translation of the world matrix; the callers take the smaller value as the nearer object.
float LogicWorldDepth(cGameObject* object) { return object->GetTransform().m_world.m[3][2]; }

// An object that is fading out is still visible but no longer counts, so it cannot be clicked
// again while it disappears.
bool IsHoverCandidate(cGameObject* object, const cDelayManager& delays) {
  return object->GetProperties().IsEffectiveVisible() && IsClickEnabled(object) && !delays.IsFadingOut(object) &&
         object->GetTransform().m_shape.HitTest(object->GetLocalPickRay());
}

bool IsMousePressedNow() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsPressed(0);
}

}  // namespace

void cGameLogic::AddClickable(cGameObject* object) {
  if (!object) return;
  // The property is read only at registration; changing it later neither adds nor removes the
  // object.
  if (!m_form->IsIspyName() && IsLogicTrue(object, "ignore")) return;
  if (std::find(m_clickables.begin(), m_clickables.end(), object) == m_clickables.end())
    m_clickables.push_back(object);
}

void cGameLogic::AddPuzzle(cHardcodeLogic* puzzle) {
  // A second entry would make StartPuzzles and OnLocationLeave call the same puzzle twice.
  if (std::find(m_puzzles.begin(), m_puzzles.end(), puzzle) == m_puzzles.end()) m_puzzles.push_back(puzzle);
}

void cGameLogic::RemovePuzzle(cHardcodeLogic* puzzle) {
  m_puzzles.erase(std::remove(m_puzzles.begin(), m_puzzles.end(), puzzle), m_puzzles.end());
  // Update uses this pointer after the input pass, so a puzzle removed in between, for instance by
  // the script step, must not stay in it.
  if (m_hoveredPuzzle == puzzle) m_hoveredPuzzle = nullptr;
}

void cGameLogic::StartPuzzles(cLocationForm* form) {
  // Works on a copy because OnLocationStart may add or remove puzzles, which would invalidate a
  // loop over m_puzzles. A puzzle added meanwhile is not started by this call.
  const std::vector<cHardcodeLogic*> puzzles = m_puzzles;
  for (cHardcodeLogic* puzzle : puzzles)
    if (puzzle->GetOwner() == form) puzzle->OnLocationStart();
}

void cGameLogic::OnLocationLeave(cLocationForm* form) {
  // The close-up's own logic does the same for a close-up open inside it, so the innermost form is
  // left first.
  if (cLocationForm* closeUp = form->GetOpenCloseUp()) closeUp->GetLogic().OnLocationLeave(closeUp);
  const std::vector<cHardcodeLogic*> puzzles = m_puzzles;
  for (cHardcodeLogic* puzzle : puzzles) {
    if (puzzle->GetOwner() != form) continue;
    puzzle->OnLocationLeave();
    // Saved after the leave call, so that changes the puzzle makes while leaving are part of the
    // saved state.
    puzzle->SaveState();
  }
  m_scenario.OnLocationLeave();
}

bool cGameLogic::TryPuzzleHint() {
  for (cHardcodeLogic* puzzle : m_puzzles)
    if (puzzle->GetProperties().IsEffectiveVisible() && IsClickEnabled(puzzle) && puzzle->TryHint()) return true;
  return false;
}

// A puzzle wins only when strictly nearer and its own test agrees; it then
// reads the mouse itself every frame.
cGameObject* cGameLogic::FindHoveredPuzzle(cGameObject* hovered) {
  m_hoveredPuzzle = nullptr;
  GameMainForm* screen = GetGameMainForm();
  cDiaryBase* diary = screen ? screen->GetDiary() : nullptr;
  // An open diary leaves m_hoveredPuzzle null, so no puzzle gets the mouse beneath it.
  if (diary && diary->IsOpen()) return hovered;
  for (cHardcodeLogic* puzzle : m_puzzles) {
    if (!IsClickEnabled(puzzle) || !puzzle->GetProperties().IsEffectiveVisible()) continue;
    // The winner so far is the new mark to beat. With an object at depth 5 and puzzles at 5 and 3,
    // the first puzzle fails on the tie and the second wins.
    if (hovered && LogicWorldDepth(puzzle) >= LogicWorldDepth(hovered)) continue;
    if (!puzzle->IsMouseOver()) continue;
    hovered = puzzle;
    m_hoveredPuzzle = puzzle;
  }
  // Called after the loop so that only the final winner hears of the mouse, not a puzzle that a
  // nearer one has replaced.
  if (m_hoveredPuzzle) m_hoveredPuzzle->OnClick();
  return hovered;
}

void cGameLogic::SetLastClicked(cGameObject* object) {
  m_lastClicked = object ? object->GetHandle() : cGameObjectHandle();
}

// Walks each clickable's subtree depth first with an explicit stack. An object that fails the test
// still has its children tried, but a puzzle is skipped together with its whole subtree. The depth
// is compared before the pick ray, so objects that could not win are not hit-tested.
cGameObject* cGameLogic::FindHoveredObject() const {
  cGameObject* hovered = nullptr;
  std::vector<cGameObject*> pending;
  for (cGameObject* clickable : m_clickables) {
    pending.assign(1, clickable);
    while (!pending.empty()) {
      cGameObject* object = pending.back();
      pending.pop_back();
      // Puzzles take their own clicks.
      if (std::find(m_puzzles.begin(), m_puzzles.end(), object) != m_puzzles.end()) continue;
      if ((!hovered || LogicWorldDepth(object) < LogicWorldDepth(hovered)) && IsHoverCandidate(object, m_form->GetDelays()))
        hovered = object;
      const auto& children = object->GetChildren();
      // Pushed in reverse so that the first child is popped first; at equal depth the earlier
      // child then wins.
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
  }
  return hovered;
}

// Climbs from the object and stops at the first node marked scriptable, the object itself
// included. For a lamp in a scriptable room the text grows by "room.lamp."; with no such node the
// chain runs up to the root. It appends, so callers start with an empty string.
void cGameLogic::GetScriptablePath(cGameObject* object, std::string& text) {
  std::vector<cGameObject*> chain;
  for (cGameObject* node = object; node; node = node->GetParent()) {
    chain.push_back(node);
    if (IsLogicTrue(node, "scriptable")) break;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) text += (*it)->GetName() + ".";
}

static std::string ScriptablePathOf(cGameObject* object) {
  std::string path;
  cGameLogic::GetScriptablePath(object, path);
  // Drops the trailing dot; the test covers a null object, which gives no names.
  if (!path.empty()) path.pop_back();
  return path;
}

bool cGameLogic::IsPenaltyDue() {
  const double now = LogicClock();
  m_clickTimes.push_back(now);
  while (!m_clickTimes.empty() && m_clickTimes.front() <= now - kMisclickWindow) m_clickTimes.pop_front();
  return m_clickTimes.size() >= kMisclicksForPenalty;
}

bool cGameLogic::ProcessInput() {
  m_clickedPath.clear();
  m_hoveredPuzzle = nullptr;
  const bool fresh = IsMousePressedNow();
  if (cLocationForm* closeUp = m_form->GetOpenCloseUp()) {
    if (fresh)
      DK_LOG("Logic of %s: sublocation active (%s), aborting input processing", m_form->GetName().c_str(),
             closeUp->GetName().c_str());
    return false;
  }
  // Under an open close-up the return above leaves the hover path alone; Update clears it in that
  // case.
  m_hoverPath.clear();
  if (fresh) m_pendingPress = true;
  cGameObject* hovered = FindHoveredPuzzle(FindHoveredObject());
  cCloseUpCloser* closer = m_form->GetCloser();
  cGameObject* background = closer ? closer->GetBackground() : nullptr;
  if (!hovered && background && background->GetTransform().m_shape.HitTest(background->GetLocalPickRay()))
    hovered = background;
  cGamePanelBase* panel = LogicGamePanel();
  const bool overPanel = panel && panel->IsMouseOverInventory();
  // The hidden-object lists see the press first; a taken item ends it.
  cGamePanel* gamePanel = FindGamePanel();
  cIspyManager* ispy = gamePanel ? gamePanel->GetIspyManager() : nullptr;
  // Has to come before CountMisclick: a taken item is passed there like a press over the panel and
  // clears the misclick times.
  if (ispy) ispy->ProcessInput(hovered);
  const bool itemTaken = ispy && ispy->WasItemTaken();
  if (m_pendingPress) CountMisclick(hovered, overPanel || itemTaken, panel);
  if (itemTaken) return false;
  // With the panel shown, a press on an inventory item is the panel's.
  cGameProfile* profile = GetCurrentGameProfile();
  if (panel && panel->HasInventoryTakenMouse() && profile && profile->GetSysPanel()) return false;
  const bool itemHeld = panel && panel->HasSelectedItem();
  // In a top location a press on nothing with an item held goes to the background even where its
  // shape was missed, so the script gets a path for it. Without a closer the background is null
  // and the press ends below.
  if (fresh && !hovered && itemHeld && !m_form->GetParentLocation()) {
    DK_LOG("Processing click on %s: clicked on background", m_form->GetName().c_str());
    hovered = background;
  }
  if (!hovered) {
    ForgetTooltip();
    return false;
  }
  ShowTooltip(hovered, overPanel);
  // The background counts even when it is not click-enabled, since the hit test above asks only
  // for its shape.
  if (IsClickEnabled(hovered) || hovered == background) m_hoverPath = ScriptablePathOf(hovered);
  if (!fresh || overPanel) return false;
  m_clickedPath = ScriptablePathOf(hovered);
  SetLastClicked(hovered);
  DK_LOG("last clicked object: %s", m_clickedPath.c_str());
  return false;
}

// Clears the earlier times when the press was useful, then records it. Empty space counts as a
// miss only when the form is its own i-spy form. A hit on "back", or on something disabled, hidden
// or fully transparent, leaves the times standing.
void cGameLogic::CountMisclick(cGameObject* hovered, bool overPanel, cGamePanelBase* panel) {
  if (overPanel) {
    m_clickTimes.clear();
  } else if (!hovered) {
    if (m_form->GetIspyForm() != m_form) m_clickTimes.clear();
  } else if (hovered->GetName() != "back" && IsClickEnabled(hovered) && hovered->GetProperties().IsEffectiveVisible() &&
             hovered->GetTransform().GetEffectiveAlpha() > 0.0001f) {
    m_clickTimes.clear();
  }
  // IsPenaltyDue stands first because it also records the press; behind the panel tests it would
  // be skipped whenever there is no panel.
  if (!IsPenaltyDue() || !panel || !panel->HasIspyControls()) return;
  panel->CancelSelection();
  if (cCursorManagerBase* cursor = panel->GetCursorManager()) cursor->StartClickPenalty();
}

void cGameLogic::ShowTooltip(cGameObject* hovered, bool overPanel) {
  GameMainForm* screen = GetGameMainForm();
  if (!screen) return;
  cTextManager* texts = GetTextManager();
  if (overPanel || !texts) {
    screen->ResetCursorText();
    return;
  }
  // Looked up by the bare object name, so two objects of one name in the same location share their
  // text.
  screen->SetCursorText(texts->FindText("default", m_form->GetName(), hovered->GetName()));
  m_tooltipShown = true;
}

// Only the text this logic put up: the inventory's item names stay.
void cGameLogic::ForgetTooltip() {
  if (!m_tooltipShown) return;
  m_tooltipShown = false;
  if (GameMainForm* screen = GetGameMainForm()) screen->ResetCursorText();
}

void cGameLogic::RunScript() {
  if (!m_inScriptUpdate && !m_form->IsBusy()) {
    m_inScriptUpdate = true;
    // Cleared before the step because commands set it during the step; the test after it then
    // speaks of this click alone.
    m_clickConsumed = false;
    m_scenario.Update();
    cGamePanelBase* panel = LogicGamePanel();
    if (!m_clickConsumed && !m_clickedPath.empty() && panel && panel->HasSelectedItem()) SayWrongClick();
    m_clickedPath.clear();
  }
  m_inScriptUpdate = false;
}

void cGameLogic::SayWrongClick() {
  cSoundRef sound;
  sound.SetByName("button_click");
  if (cSoundPlayer* player = GetSoundPlayer()) player->PlaySound(sound, false, 0.0f, 1.0f);
  // Gives "wrong1" to "wrong7"; a random 9 leaves 2 and becomes "wrong3".
  const std::string phrase = "wrong" + std::to_string(Random() % 7 + 1);
  if (GameMainForm* screen = GetGameMainForm()) {
    screen->ShowDialog("special", phrase);
    screen->ResetCursorText();
  }
}

void SayHeroinePhrase(const std::string& phraseId) {
  GameMainForm* screen = GetGameMainForm();
  if (!screen) return;
  cLocationForm* location = screen->GetCurrentLocation();
  const std::string dialog = location ? location->GetName() : std::string();
  // The phrase is added to the dialog before ShowDialog asks for it by the same id.
  if (cDialogManagerBase* dialogs = screen->GetDialogManager()) dialogs->AddPhrase(dialog, "heroine", phraseId);
  screen->ShowDialog(dialog, phraseId);
}

void cGameLogic::OnDrop(const std::string& name, bool dropped) {
  if (!name.empty()) {
    if (cGamePanelBase* panel = LogicGamePanel()) panel->SelectItemByName(name);
    cGameObject* object = m_form->FindObjectByPath(name);
    if (object) {
      cColorRGBA color = object->GetTransform().m_color;
      color.a = 0.0f;
      object->GetTransform().SetColor(color);
    }
    m_dragged = object ? object->GetHandle() : cGameObjectHandle();
    m_draggedItem = name;
    return;
  }
  cSelectableItems& selectables = m_form->GetSelectableItems();
  if (dropped && !selectables.GetSelected().empty()) {
    // Raised before Deselect, which would take away the name they need. A dropped "key" raises
    // "on_drop_key" and then "on_drop_*", so a script can answer one item or any.
    RaiseEvent("on_drop_" + selectables.GetSelected());
    RaiseEvent("on_drop_*");
  }
  selectables.Deselect();
  // The handle gives null when no object was found at the start or it has since gone; the rest of
  // the drag still ends.
  if (cGameObject* object = m_dragged.Get()) {
    cColorRGBA color = object->GetTransform().m_color;
    color.a = 1.0f;
    object->GetTransform().SetColor(color);
  }
  m_dragged.Reset();
  m_draggedItem.clear();
  // Only the end of a drag gets this far, as a start returns above. The close-up hears of it after
  // this location has raised its own events.
  if (cLocationForm* closeUp = m_form->GetOpenCloseUp()) closeUp->GetLogic().OnDrop(name, dropped);
}
