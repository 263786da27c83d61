/*
 * Runs a script action chosen by keyword. ParseItem copies the item's name and values and works
 * out what the keyword implies, and OnAttach registers popups and forms ahead of use. Start then
 * tries the action through StartAction, and Update polls it through UpdateAction until it answers
 * something other than Running. The two share m_status: what Start stored there is what Update
 * returns for a keyword with no branch of its own. "call" goes around this path, because Run hands
 * it to RunCall, which works on the thread's frames. BuildHints walks the same keywords to fill
 * the hint tree.
 */
#include "scenario/cCommandCmd.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cWin32Application.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cIspyItemRef.h"
#include "gui/cFakeForm.h"
#include "gui/cHelpManager.h"
#include "gui/cMoviePlayerForm.h"
#include "gui/cYesNoWindow.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSelectableItems.h"
#include "scenario/cDropInventoryCmd.h"
#include "scenario/cHintNode.h"
#include "scenario/cObjectRef.h"
#include "scenario/cScriptThread.h"
#include "scenario/cStateDeclarationCmd.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "shell/cGameStatistics.h"
#include "shell/cSimpleFormList.h"

namespace {

// The yes/no window that asks whether the player wants help.
constexpr const char* kDifficultyMenu = "difficultyMenu";

// How many values each action reads at least; absent: none.
struct sActionValues {
  const char* action;
  size_t values;
};
// A minimum, not an exact count: "help" is listed with 3 but also reads an optional fourth value.
// Start, Update and OnAttach do nothing for a command below its minimum, so a new action that
// reads values needs a row here.
constexpr sActionValues kCommandActionValues[] = {
    {"click", 3},         {"set_var", 3},     {"help", 3},       {"output", 2},     {"combine", 2},
    {"event", 1},         {"comics", 1},      {"movie", 1},      {"add_to_cursor", 1}, {"enable_mouse", 1},
    {"exit_to_root", 1},  {"fake_window", 1}, {"set_doll_level", 1}, {"play_movie", 1}, {"inc", 1},
    {"dec", 1},           {"run_form", 1},    {"stop_form", 1},  {"set_event", 1},  {"mouse_check", 1},
    {"mouse_over", 1},    {"call", 1},        {"cursor", 1},
};

// For these actions BuildHints goes straight to the children's hints instead of through
// cCommand::BuildHints.
const char* const kHintTransparentActions[] = {"show_panel",  "hide_panel", "exit_to_root",          "mouse_check",
                                               "mouse_over",  "mouse_leave", "clear_inventory_cursor"};

// An unknown keyword is not an error: it becomes hlCustom, so "ispy" gives hlIspy and a misspelt
// "ipsy" gives hlCustom.
int HintTypeOfKeyword(const std::string& keyword) {
  static const struct {
    const char* keyword;
    int type;
  } kHintKeywords[] = {{"use", hlUse},   {"location", hlSwitchLocation}, {"kp", hlOpenSubLocAny},
                       {"ispy", hlIspy}, {"fake", hlFakeHint},           {"disable_active", hlDisableActive}};
  for (const auto& row : kHintKeywords)
    if (keyword == row.keyword) return row.type;
  return hlCustom;
}

// Without an application the clock stands at 0.0, so differences between two readings are 0 as
// well.
double CommandClock() {
  cWin32Application* application = cWin32Application::Existing();
  return application ? application->GetTime() : 0.0;
}

// Relies on the order of the state enum: any state from gfsAppear through gfsDisappear counts as
// up. A null form is judged as gfsIdle.
bool IsFormUp(const cGameForm* form) {
  const int state = form ? form->GetState() : gfsIdle;
  return state >= gfsAppear && state <= gfsDisappear;
}

cObjectsManagerBase* CommandObjects() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetGameObjectsManager() : nullptr;
}

bool IsGuideOverGame() {
  FormsManager* forms = GetFormsManager();
  return forms && forms->IsStrategyGuideOverlay();
}

}  // namespace

// Counts from 1, so Value(1) is m_params[0]. Index 0 or one past the end yields a shared static
// empty string, which keeps the returned reference valid and lets callers read optional values
// without checking first.
const std::string& cCommandCmd::Value(size_t n) const {
  static const std::string kNoValue;
  return n >= 1 && n <= m_params.size() ? m_params[n - 1].value : kNoValue;
}

size_t cCommandCmd::RequiredValues() const {
  for (const sActionValues& row : kCommandActionValues)
    if (m_action == row.action) return row.values;
  return 0;
}

cGameLogic* cCommandCmd::Logic() const { return Form() ? &Form()->GetLogic() : nullptr; }

// The base class must parse first, since it appends the entry read from m_items.back(). With
// several items the last one parsed decides the action.
void cCommandCmd::ParseItem(const cXmlNode& node) {
  cItemListCmd::ParseItem(node);
  m_action = m_items.back().name;
  m_params = m_items.back().params;
  if (ValueCount() < RequiredValues())
    DK_WARNING("command \"%s\" in \"%s\" lacks values: it does nothing", m_action.c_str(),
               GetContextLocation().c_str());
  // The values are the object path, the number of clicks and the longest gap between them.
  // UpdateClick reads the path from Value(1) each time, while the two numbers are converted once
  // here.
  if (m_action == "click") {
    m_clickInterval = ParseFloat(Value(3));
    m_requiredClicks = ParseInt(Value(2));
    m_lastClickTime = CommandClock();
    m_clickCount = 0;
  } else if (m_action == "hint") {
    m_isHint = true;
    m_hintType = ValueCount() ? HintTypeOfKeyword(Value(1)) : hlCustom;
  } else if (m_action == "stop_hint") {
    m_stopHint = true;
  } else if (m_action == "cursor") {
    m_isCursor = true;
    m_cursorName = Value(1);
  } else {
    m_hintTransparent = false;
    for (const char* action : kHintTransparentActions) m_hintTransparent |= m_action == action;
  }
  m_hovering = false;
}

bool cCommandCmd::GetCursorName(std::string& name) const {
  if (!m_isCursor) return false;
  name = m_cursorName;
  return true;
}

// Prepares by name what Start and Update will later show by the same name: popups for "comics" and
// "movie", the help question, and the forms of "run_form" and "stop_form".
void cCommandCmd::OnAttach() {
  if (ValueCount() < RequiredValues()) return;
  cObjectsManagerBase* objects = CommandObjects();
  cSimpleFormList* forms = GetGameMainSimpleForms();
  if (m_action == "comics" && objects) objects->AddTextPopup(Value(1));
  if (m_action == "movie" && objects) objects->AddWindowPopup(Value(1));
  // The lookup keeps a second command of this kind from building the window twice. A window that
  // the list refuses has no other owner and is deleted here.
  if (m_action == "ask_need_help" && forms && !forms->FindForm(kDifficultyMenu)) {
    auto* window = new cYesNoWindow(kDifficultyMenu, Form());
    if (!forms->AddBuiltForm(window)) delete window;
  }
  // Looked up once, because UpdateMouseOver tests it on every update. The pointer is not owned and
  // is dropped in OnDetach.
  if (m_action == "mouse_over" && Form()) m_hoverObject = Form()->FindObject(Value(1));
  if ((m_action == "run_form" || m_action == "stop_form") && forms) forms->AddForm(Value(1));
}

void cCommandCmd::OnDetach() {
  m_popup = nullptr;
  m_difficultyWindow.Reset();
  m_hoverObject = nullptr;
}

// Clears the result of an earlier run, then sets the status that Update falls back on. Actions
// that StartAction does not know, such as "click", stay NotTriggered until their own update says
// otherwise.
void cCommandCmd::Start() {
  m_value.clear();
  m_status = CommandStatus::NotTriggered;
  if (ValueCount() < RequiredValues()) return;
  const bool shapesHints = m_isCursor || m_isHint || m_stopHint;
  if (StartAction()) {
    // "fake_window" is left out because its end depends on the window closing, which
    // UpdateFakeWindow decides.
    if (m_action != "fake_window") m_status = CommandStatus::Done;
  } else if (shapesHints) {
    // Hint and cursor commands have nothing to perform, so they count as done at once and do not
    // hold up the script.
    m_status = CommandStatus::Done;
  }
}

// True when Start handles the action.
bool cCommandCmd::StartAction() {
  // The answer tells whether the keyword was recognised, not whether it had an effect: it is also
  // true when the panel, form or inventory the action needs is absent.
  GameMainForm* screen = GetGameMainForm();
  cInventoryManagerBase* inventory = FindActiveInventory();
  if (m_action == "show_panel" || m_action == "hide_panel") {
    if (screen) screen->SetPanelVisible(m_action == "show_panel", false);
  } else if (m_action == "finish_game") {
    FinishGame();
  } else if (m_action == "back_mmenu") {
    if (FormsManager* forms = GetFormsManager()) forms->ShowMainMenu();
  } else if (m_action == "event") {
    RaiseActionEvent();
  } else if (m_action == "fly_start") {
    cObjectRef reference;
    if (ValueCount()) reference.Resolve(GetContextLocation(), Value(1));
    if (cGameLogic* logic = Logic()) logic->SetLastClicked(reference.m_object);
  } else if (m_action == "comics" || m_action == "movie") {
    // Cleared while the popup is up; UpdatePopup sets it again once the popup has closed, so the
    // two calls belong together.
    if (Form()) Form()->GetLocationSounds().SetStarted(false);
    cObjectsManagerBase* objects = CommandObjects();
    if (objects) m_popup = m_action == "comics" ? objects->ShowTextPopup(Value(1)) : objects->ShowWindowPopup(Value(1));
  } else if (m_action == "add_to_cursor") {
    if (Form()) Form()->AddObjectToCursor(Value(1));
  } else if (m_action == "remove_cursor") {
    if (Form()) Form()->RemoveObjectFromCursor(Value(1));
  } else if (m_action == "enable_mouse") {
    cGamePanel* panel = FindGamePanel();
    cCursorManager* cursor = panel ? panel->GetGameCursor() : nullptr;
    // Only the exact words "true" and "false" act. Any other text leaves the system cursor as it
    // is.
    if (cursor && (Value(1) == "true" || Value(1) == "false")) cursor->ShowSystemCursor(Value(1) == "true");
  } else if (m_action == "clear_inventory_cursor") {
    m_isHint = false;
    if (inventory) inventory->CancelSelection(false);
  } else if (m_action == "combine") {
    std::vector<std::string> values;
    for (const ItemParam& param : m_params) values.push_back(param.value);
    if (inventory) inventory->CombineItems(values);
  } else if (m_action == "exit_to_root") {
    if (Form()) Form()->SetExitToRoot(ParseBoolValue(Value(1)));
  } else if (m_action == "fake_window") {
    if (!m_isCursor && !m_isHint && !m_stopHint) ShowFakeWindow();
  } else if (m_action == "set_doll_level") {
    cGamePanel* panel = FindGamePanel();
    if (GamePanelMascot* mascot = panel ? panel->GetMascot() : nullptr) mascot->SetLevel(ParseInt(Value(1)), false);
  } else if (m_action == "wrong_click_message") {
    if (cGameLogic* logic = Logic()) logic->SayWrongClick();
  } else {
    return false;
  }
  return true;
}

// Records the end of the game in the profile and statistics, then swaps the location for the main
// menu. Every service is checked on its own, so a missing profile still leads to the menu.
void cCommandCmd::FinishGame() {
  cEditionFlags* edition = GetEditionFlags();
  const bool ce = edition && edition->collectorsEdition;
  if (cGameProfile* profile = GetCurrentGameProfile()) {
    // In the collector's edition a first finish outside CE mode sets global.game_finished, marks
    // the profile for reset and sets global.ce_mode. A later finish in CE mode sets
    // global.ce_finished and leaves the reset flag alone. Other editions only mark the reset.
    if (ce && profile->IsCeMode()) {
      profile->GetVariable("global.ce_finished") = "true";
    } else {
      if (ce) profile->GetVariable("global.game_finished") = "true";
      profile->SetResetPending(true);
    }
    if (ce) profile->GetVariable("global.ce_mode") = "true";
  }
  if (cGameStatistics* statistics = GetGameStatistics()) statistics->FinishChapter(ce);
  if (FormsManager* forms = GetFormsManager()) forms->ShowMainMenu();
  if (cLocationForm* location = GetGameMainLocation()) location->SetVisible(false);
}

// With one value the event goes to the command's own logic. With two, the second names an object
// and the event goes to the logic of the form that encloses it; if the object is not found, no
// event is raised.
void cCommandCmd::RaiseActionEvent() {
  if (ValueCount() < 2) {
    if (cGameLogic* logic = Logic()) logic->RaiseEvent(Value(1));
    return;
  }
  // The object's own form: the location or one of its open close-ups.
  cGameObject* object = Form() ? Form()->FindObject(Value(2)) : nullptr;
  if (cLocationForm* holder = object ? FindEnclosingLocationForm(object) : nullptr)
    holder->GetLogic().RaiseEvent(Value(1));
}

// The form is kept in m_fakeForm so that UpdateFakeWindow can poll it and pass it to DeleteLater
// once it is down. Without a location form nothing is created, and the update then ends the
// command.
void cCommandCmd::ShowFakeWindow() {
  if (!Form()) return;
  m_fakeForm = new cFakeForm("movie_fake_form", Form());
  m_fakeForm->SetText(Value(1));
  m_fakeForm->Show();
  if (cInventoryManagerBase* inventory = FindActiveInventory()) inventory->CancelSelection(true);
}

// Repeats the check made in Start, so a command lacking values never reaches the code that reads
// them and never reports Done.
CommandStatus cCommandCmd::Update() {
  if (ValueCount() < RequiredValues()) return CommandStatus::NotTriggered;
  return UpdateAction();
}

CommandStatus cCommandCmd::UpdateAction() {
  cGameLogic* logic = Logic();
  cInventoryManagerBase* inventory = FindActiveInventory();
  cSimpleFormList* forms = GetGameMainSimpleForms();
  if (m_action == "back_mmenu") return CommandStatus::Finished;
  if (m_action == "fake_window") return UpdateFakeWindow();
  if (m_action == "play_movie") return UpdatePlayMovie();
  if (m_action == "comics" || m_action == "movie") return UpdatePopup();
  if (m_action == "click") return UpdateClick();
  if (m_action == "mouse_over") return UpdateMouseOver();
  if (m_action == "ask_need_help") return UpdateAskNeedHelp();
  if (m_action == "help") return UpdateHelp();
  // The step happens in Update and not in Start, so each call of Update changes the variable by
  // one. Reporting Done straight away is what keeps it to a single step.
  if (m_action == "inc" || m_action == "dec") {
    StepVariable(m_action == "inc" ? 1 : -1);
    return CommandStatus::Done;
  }
  if (m_action == "output") {
    std::string value;
    // The variable may be written with or without a leading '#'. Indexing an empty string at 0 is
    // allowed and gives a null character, so an empty value passes the test.
    GetVariable(Value(2)[0] == '#' ? Value(2).substr(1) : Value(2), value);
    if (cGameObject* object = Form() ? Form()->FindObject(Value(1)) : nullptr)
      SetStringPropertyFromString(object, "text", value);
    return CommandStatus::Done;
  }
  // With a value the name is passed to the logic's OnDrop; without one the current selection is
  // cancelled. Both report NotTriggered.
  if (m_action == "select") {
    if (ValueCount() && logic) logic->OnDrop(Value(1), false);
    if (!ValueCount() && inventory) inventory->CancelSelection(true);
    return CommandStatus::NotTriggered;
  }
  if (m_action == "dont_drop") {
    if (inventory) inventory->LockSelection();
    return CommandStatus::Done;
  }
  if (m_action == "take") {
    if (Form() && ValueCount()) Form()->GetSelectableItems().Select(Value(1));
    if (Form() && !ValueCount()) Form()->GetSelectableItems().Deselect();
    return CommandStatus::Done;
  }
  if (m_action == "run_form" || m_action == "stop_form") {
    if (m_action == "run_form" && Form()) Form()->ShowSimpleForm(Value(1));
    if (m_action == "stop_form" && forms) forms->HideForm(Value(1));
    return CommandStatus::Done;
  }
  if (m_action == "set_var") {
    if (cGameObject* object = Form() ? Form()->FindObject(Value(1)) : nullptr)
      SetStringPropertyFromString(object, Value(2), Value(3));
    return CommandStatus::Done;
  }
  if (m_action == "set_event") {
    SetEventFromValue();
    return CommandStatus::NotTriggered;
  }
  if (m_action == "mouse_check") {
    // The answer travels in m_value as text and the command is Done either way. BuildHints makes
    // the same comparison to choose the matching child.
    m_value = inventory && inventory->GetSelectedName() == Value(1) ? "true" : "false";
    return CommandStatus::Done;
  }
  if (m_action == "mouse_leave") return CommandStatus::NotTriggered;
  if (m_action == "abort") {
    if (logic) logic->GetScenario().StopOtherThreads();
    return CommandStatus::Done;
  }
  // The called state is run by RunCall, so an update has nothing left to do but report the end.
  if (m_action == "call") return CommandStatus::Done;
  // Reached by the actions that Start completed, such as "show_panel", and by hint and cursor
  // commands: they return the Done stored there. An unknown keyword returns NotTriggered.
  return m_status;
}

// "#score" and "score" name the same variable. If it holds "7", "dec" writes back "6".
void cCommandCmd::StepVariable(int delta) {
  const std::string name = Value(1)[0] == '#' ? Value(1).substr(1) : Value(1);
  std::string value;
  GetVariable(name, value);
  SetVariable(name, IntToString(ParseInt(value) + delta));
}

// A leading '#' means the event's name is the content of a variable: "#next" raises whatever
// "next" holds. The name is cleared before the read so that the literal "#next" can't be raised if
// the read yields nothing.
void cCommandCmd::SetEventFromValue() {
  std::string name = Value(1);
  if (!name.empty() && name[0] == '#') {
    const std::string variable = name.substr(1);
    name.clear();
    GetVariable(variable, name);
  }
  if (cGameLogic* logic = Logic()) logic->RaiseEvent(name);
}

CommandStatus cCommandCmd::UpdateFakeWindow() {
  // While the strategy guide lies over the game the command keeps waiting, so the script does not
  // move on behind it.
  if (IsGuideOverGame()) return CommandStatus::Running;
  if (!m_fakeForm) return CommandStatus::Done;
  if (IsFormUp(m_fakeForm)) return CommandStatus::Running;
  m_fakeForm->DeleteLater();
  return CommandStatus::Done;
}

// Keeps no phase of its own but reads it from the player: down or showing another movie means
// start it, up with this movie means wait, and finished means restore the sound and end.
CommandStatus cCommandCmd::UpdatePlayMovie() {
  if (IsGuideOverGame()) return CommandStatus::Running;
  GameMainForm* screen = GetGameMainForm();
  cLocationForm* current = screen ? screen->GetCurrentLocation() : nullptr;
  if (current && current->GetName() == "pellacorn") return CommandStatus::Running;
  if (!Form()) return m_status;
  // Set before the player is looked up, so that a missing player ends the command instead of
  // stalling the script.
  m_status = CommandStatus::Done;
  cSimpleFormList* forms = GetGameMainSimpleForms();
  auto* player = forms ? forms->GetMovieForm(true) : nullptr;
  if (!player) return m_status;
  cMusicManagerBase* gameMusic = screen ? screen->GetMusicManager() : nullptr;
  if (!IsFormUp(player) || player->GetMovieName() != Value(1)) {
    if (cInventoryManagerBase* inventory = FindActiveInventory()) inventory->CancelSelection(true);
    m_status = CommandStatus::Running;
    // "show_skip" and "keep_movie" are both read from the second value, so one command can ask for
    // only one of them.
    player->PlayMovie(Form(), Value(1), ValueCount() >= 2 && Value(2) == "show_skip");
    Form()->GetLocationSounds().StopAllSounds();
    // Paired with Resume in the finishing step below, as StopAllSounds is with ResumeAllSounds. A
    // change to one side needs the same change to the other.
    if (gameMusic) gameMusic->Pause();
    return CommandStatus::Running;
  }
  if (!player->IsFinished()) {
    m_status = CommandStatus::Running;
    return m_status;
  }
  // "keep_movie" leaves music and sounds silent for a later action.
  if (!(ValueCount() >= 2 && Value(2) == "keep_movie")) {
    player->SetSkipped();
    if (gameMusic) gameMusic->Resume();
    Form()->GetLocationSounds().ResumeAllSounds();
  }
  return CommandStatus::Done;
}

// A popup that could not be shown is null and counts as closed, so the command ends on its first
// update.
CommandStatus cCommandCmd::UpdatePopup() {
  if (m_popup && m_popup->IsOpen()) return CommandStatus::Running;
  if (Form()) Form()->GetLocationSounds().SetStarted(true);
  m_status = CommandStatus::Done;
  return m_status;
}

// Counts clicks on one object as long as no gap exceeds the interval. With 3 clicks and an
// interval of 0.5, clicks at 10.0, 10.3 and 10.6 succeed, because each gap is 0.3. Had the third
// come at 11.0, the gap of 0.7 would have cleared the count and it would be the first again.
CommandStatus cCommandCmd::UpdateClick() {
  const double now = CommandClock();
  if (now - m_lastClickTime > m_clickInterval) {
    m_lastClickTime = now;
    m_clickCount = 0;
  }
  cGameLogic* logic = Logic();
  const std::string clicked = logic ? logic->GetClickedPath() : std::string();
  if (!clicked.empty() && clicked == Value(1)) {
    m_lastClickTime = now;
    ++m_clickCount;
    return m_clickCount >= m_requiredClicks ? CommandStatus::Done : m_status;
  }
  // A click on another object breaks the series, so the required clicks must follow one another on
  // the same target.
  if (!clicked.empty()) {
    m_lastClickTime = now;
    m_clickCount = 0;
  }
  return m_status;
}

// Fires both on entering and on leaving the object. While the pointer is over it m_value stays as
// Start left it, empty; on leaving it becomes "mouse_leave", which lets the script tell the two
// apart.
CommandStatus cCommandCmd::UpdateMouseOver() {
  GameMainForm* screen = GetGameMainForm();
  cGameObject* object = m_hoverObject;
  if (object && IsClickEnabled(object) && object->GetTransform().m_shape.HitTest(object->GetLocalPickRay()) &&
      !(screen && screen->IsInputBlocked())) {
    m_hovering = true;
    m_status = CommandStatus::Done;
    return m_status;
  }
  // Also reached when the object stops taking clicks or input is blocked during a hover, since
  // either makes the test above fail. Clearing the flag makes the leave reported once per hover.
  if (m_hovering) {
    m_hovering = false;
    m_value = "mouse_leave";
    m_status = CommandStatus::Done;
    return m_status;
  }
  return m_status;
}

cGameForm* cCommandCmd::DifficultyWindow() const { return dynamic_cast<cGameForm*>(m_difficultyWindow.Get()); }

// Works in two phases told apart by the handle: the first update opens the window and stores its
// handle, later ones wait until the form is no longer active. Resetting the handle lets the
// command ask again on its next run.
CommandStatus cCommandCmd::UpdateAskNeedHelp() {
  cSimpleFormList* forms = GetGameMainSimpleForms();
  if (!m_difficultyWindow.IsSet()) {
    cGameForm* window = Form() ? Form()->ShowSimpleForm(kDifficultyMenu) : nullptr;
    // Without the form nothing can be asked.
    if (!window) return CommandStatus::Done;
    m_difficultyWindow = window->GetHandle();
    return CommandStatus::Running;
  }
  if (forms && forms->IsFormActive(kDifficultyMenu)) return CommandStatus::Running;
  m_difficultyWindow.Reset();
  return CommandStatus::Done;
}

// Waits until the location form is in its working state and no other tutorial is active, then
// shows its own. It is Done once the tutorial is shown and does not wait for it to close.
CommandStatus cCommandCmd::UpdateHelp() {
  cHelpManager* help = FindHelpManager();
  if (!Form() || Form()->GetState() != gfsWorking || (help && help->IsActive())) return CommandStatus::Running;
  cGameObject* target = ResolveHelpTarget(Value(3));
  cGameObject* second = ValueCount() > 3 ? ResolveHelpTarget(Value(4)) : nullptr;
  if (help) help->ShowTutorial(Value(1), Value(2), target, second, false);
  m_status = CommandStatus::Done;
  return m_status;
}

// Holds back actions that would collide with their own earlier effect: a question still on screen,
// a tutorial still active, a form already open, or the same movie still playing. Everything else
// is left to the base class.
bool cCommandCmd::CanRun() {
  if (m_action == "ask_need_help" && DifficultyWindow()) return !IsFormUp(DifficultyWindow());
  if (m_action == "help") {
    cHelpManager* help = FindHelpManager();
    if ((DifficultyWindow() && DifficultyWindow()->GetState() == gfsAppear) || (help && help->IsActive()))
      return false;
  }
  if (m_action == "run_form") {
    cSimpleFormList* forms = GetGameMainSimpleForms();
    return !forms || !forms->IsFormOpen(Value(1));
  }
  if (m_action == "play_movie" && Form()) {
    cSimpleFormList* forms = GetGameMainSimpleForms();
    auto* player = forms ? forms->GetMovieForm(false) : nullptr;
    return !(player && player->GetMovieName() == Value(1) && !player->IsFinished());
  }
  return cCommand::CanRun();
}

// Text without a colon is a location path as a whole. Only panel and inventory paths have dots and
// backslashes turned into slashes, so "gpanel:a.b" looks up "a/b", while "loc:a.b" is searched for
// as "a.b".
cGameObject* cCommandCmd::ResolveHelpTarget(const std::string& text) const {
  const size_t colon = text.find(':');
  const std::string prefix = colon == std::string::npos ? std::string() : text.substr(0, colon);
  std::string path = colon == std::string::npos ? text : text.substr(colon + 1);
  if (prefix.empty() || prefix == "loc") return Form() ? Form()->FindObject(path) : nullptr;
  if (prefix != "gpanel" && prefix != "inventory") return nullptr;
  ReplaceAll(path, "\\", "/");
  ReplaceAll(path, ".", "/");
  if (prefix == "gpanel") {
    cGamePanel* panel = FindGamePanel();
    return panel ? panel->FindChildByPath(path) : nullptr;
  }
  cInventoryManagerBase* inventory = FindActiveInventory();
  return inventory ? inventory->FindItem(path) : nullptr;
}

CommandStatus cCommandCmd::Run(cCommand*& waiting) {
  // A hint with two or more values exists only for the hint tree: it never triggers, and the base
  // Run is not entered.
  if (m_action == "hint" && ValueCount() >= 2) return CommandStatus::NotTriggered;
  // Once m_processing is set the state has already been pushed, so the base Run takes over and the
  // state is not called a second time.
  if (m_action == "call" && !m_processing && ValueCount()) return RunCall(waiting);
  return cCommand::Run(waiting);
}

// Pushes the named state on the current thread and runs it at once. A state that ends straight
// away is popped here; one still running stays on the stack with this command noted in the
// caller's frame.
CommandStatus cCommandCmd::RunCall(cCommand*& waiting) {
  cGameLogic* logic = Logic();
  cScriptThread* thread = logic ? logic->GetScenario().GetCurrentThread() : nullptr;
  // The index of the caller's frame, the top one before the call. With 3 frames it is 2, and after
  // a successful push the size must be 4, which is caller + 2. The subtraction needs a current
  // thread to hold at least one frame.
  const size_t caller = thread ? thread->m_frames.size() - 1 : 0;
  if (logic) logic->CallState(Value(1));
  // Nothing pushed (no such state): the caller's own frame must stay.
  if (!thread || thread->m_frames.size() != caller + 2) {
    DK_ERROR("command call: script \"%s\" has no state \"%s\"", GetContextLocation().c_str(), Value(1).c_str());
    return CommandStatus::NotTriggered;
  }
  const CommandStatus status = logic->GetState(std::string())->Run(waiting);
  if (status != CommandStatus::Running) {
    logic->ReturnFromState();
    return status;
  }
  // Set only when the state is still running, so that the next Run does not push it again. The
  // caller's frame is reached by index because the push may have moved the frames.
  m_processing = true;
  thread->m_frames[caller].command = this;
  return CommandStatus::Running;
}

// An item already in hand needs no hint, so nothing is added when the selected name equals the
// wanted one.
void cCommandCmd::BuildTakeHints(cHintNode& node) {
  cInventoryManagerBase* inventory = FindActiveInventory();
  const std::string selected = inventory ? inventory->GetSelectedName() : std::string();
  if (!ValueCount() || selected == Value(1)) return;
  BuildNodeAndChildHints(hlTakeAndApply, Value(1), node);
}

void cCommandCmd::BuildHints(cHintNode& node) {
  if (m_action == "mouse_check") {
    cInventoryManagerBase* inventory = FindActiveInventory();
    // Follows only the branch the script would take now, so the hints depend on the item held at
    // this moment.
    BuildAcceptingChildHints(inventory && inventory->GetSelectedName() == Value(1) ? "true" : "false", node);
    return;
  }
  if (m_action == "take") {
    BuildTakeHints(node);
    return;
  }
  if (m_action == "call") {
    // A state that calls itself must not recurse for ever.
    cGameLogic* logic = Logic();
    cStateDeclarationCmd* state = logic && !m_buildingHints ? logic->GetState(Value(1)) : nullptr;
    if (!state) return;
    m_buildingHints = true;
    state->BuildHints(node);
    m_buildingHints = false;
    return;
  }
  const HintContext& context = GetHintContext();
  // An index: the cursor's node may grow the list under the target.
  size_t target = 0;
  // With one value, such as "ispy", the node gets that type with empty text and item. With a
  // second value it also carries that text and the context's item. With none it is a plain
  // hlCustom node.
  if (m_isHint) {
    target = node.children.size();
    const int type = ValueCount() ? m_hintType : hlCustom;
    node.children.emplace_back().Init(type, ValueCount() >= 2 ? Value(2) : std::string(),
                                      ValueCount() >= 2 ? context.item : std::string(), context.position);
  }
  if (m_isCursor) node.children.emplace_back().Init(hlCursor, m_cursorName, std::string(), cVector3());
  // Children of a "hint" command hang under its own new node; those of other commands go directly
  // under the node passed in.
  cHintNode& under = m_isHint ? node.children[target] : node;
  if (m_stopHint || m_isCursor || m_hintTransparent)
    BuildChildHints(under);
  else
    cCommand::BuildHints(under);
}

void cSpecialCmd::Start() {
  DK_WARNING("Spec command is deprecated, use Command instead");
  cCommandCmd::Start();
}
