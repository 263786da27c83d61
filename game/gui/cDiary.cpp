/*
 * Runs the in-game diary, a fading form whose tab control switches between a journal, a locations
 * map and a page of goals. Show fades it in, opens the journal at the right spread, selects the
 * remembered tab and pauses the active minigame; Hide starts the fade-out and gives the panel its
 * buttons back, while the minigame is enabled again only in OnFinished. What must outlast the
 * form, such as the last tab, the map's train time and whether the diary was ever opened, is kept
 * as text in profile variables. Most steps do without a profile, screen or panel when there is
 * none.
 */
#include "gui/cDiary.h"

#include <cctype>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gui/GameFormHelpers.h"
#include "gui/cActivateObject.h"
#include "gui/cJournalBook.h"
#include "gui/cTextPage.h"
#include "location/cLocationForm.h"
#include "gui/cLocationsMap.h"
#include "minigame/cMinigameBase.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr const char* kDiaryLastTabVariable = "global.__last_diary_tab";
constexpr const char* kDiaryMapTutorial = "9";

void PlayDiarySound(const char* name) {
  cSoundRef sound;
  sound.SetByName(name);
  GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
}

cObjectsManagerBase* DiaryObjectsManager() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetGameObjectsManager() : nullptr;
}

cHelpManagerBase* DiaryHelpManager() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetHelpManager() : nullptr;
}

void SetDiaryPageDepth(cGameObject* page) {
  cMatrix4 local;
  local.SetScaleTranslation(cVector3(0.0f, 0.0f, -500.0f), cVector3(1.0f, 1.0f, 1.0f));
  page->GetTransform().m_local = local;
  // The local matrix is written directly, so the world matrix has to be marked stale by hand.
  page->GetTransform().m_worldDirty = true;
}

bool IsDiaryTabDigits(const std::string& text) {
  // Nine digits at most keep the number within a 32-bit int: 999999999 fits, while ten digits
  // might not.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

cDiary::cDiary(const std::string& modelName, cGameObject* parent) : cDiaryBase(modelName, nullptr) {
  // The model comes first, because the tab buttons are looked up among its children. The base gets
  // a null parent, and the finished diary is attached by the deferred post at the end.
  BuildFromModel(modelName);
  cGameObject* journalButton = FindChild("journal");
  cGameObject* goalButton = FindChild("goal");
  m_mapTab = FindChild("map");
  CreatePages(journalButton, goalButton);
  if (m_mapTab) m_mapTab->SetEnabled(false);
  // The order of these calls sets the tab indexes that SaveLastTab stores, so it must agree with
  // kJournalTab and kGoalsTab.
  m_tabControl->AddTab(journalButton, m_journal);
  m_tabControl->AddTab(m_mapTab, m_map);
  m_tabControl->AddTab(goalButton, m_goals);
  m_tabControl->SetOnChanged(cDelegate<void(int)>(&cDiary::SaveLastTab));
  m_tabControl->SetClickSound("paper");
  SetLayered(true);
  if (parent) GetSceneManager()->PostDeferred(this, parent, SharedPtr<cObjectHandler>());
}

cDiary::~cDiary() = default;

void cDiary::BuildFromModel(const std::string& modelName) {
  if (!LoadSceneInto(*this, modelName)) DK_WARNING("Diary: model \"%s\" not found", modelName.c_str());
  m_leftArea = FindChild("left");
  m_upArea = FindChild("up");
  m_rightArea = FindChild("right");
  m_downArea = FindChild("down");
  m_closeButton = FindChildRecursive("close");
  cMatrix4 local;
  // The z scale of 0.01 flattens the diary's contents: a page at -500 comes to -5 inside it, or
  // -1615 with the diary's own offset.
  local.SetScaleTranslation(cVector3(0.0f, 0.0f, -1610.0f), cVector3(1.0f, 1.0f, 0.01f));
  GetTransform().m_local = local;
  GetTransform().m_worldDirty = true;
}

void cDiary::CreatePages(cGameObject* journalButton, cGameObject* goalButton) {
  m_tabControl = new cActivateObject("tab_control", this);
  m_journal = new cJournalBook("journal", this);
  m_journal->SetDiary(this);
  cGameProfile* profile = GetCurrentGameProfile();
  // The map is chosen once, when the diary is built; a later change of the profile's mode does not
  // swap it.
  m_map = new cLocationsMap(profile && profile->IsCeMode() ? "locations_map_ce" : "locations_map", this);
  m_goals = new cTextPage("goals", this);
  // The casts give the list a single element type, without which the loop would not compile.
  for (cGameObject* page : {static_cast<cGameObject*>(m_journal), static_cast<cGameObject*>(m_map),
                            static_cast<cGameObject*>(m_goals)})
    SetDiaryPageDepth(page);
}

// A disappearing diary still counts as open between Hide, which sets m_closing, and the first
// OnDisappear, which clears it.
bool cDiary::IsOpen() {
  const int state = GetState();
  return state == gfsAppear || state == gfsWorking || (state == gfsDisappear && m_closing);
}

void cDiary::SaveMapTrainPosition() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile && m_map) profile->GetVariable("global.__map_train") = FloatToString(m_map->GetTrainTime());
}

void cDiary::SaveLastTab(int index) {
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetVariable(kDiaryLastTabVariable) = IntToString(index);
}

int cDiary::ReadLastTab() {
  cGameProfile* profile = GetCurrentGameProfile();
  const std::string text = profile ? profile->GetVariable(kDiaryLastTabVariable) : std::string();
  // Empty, signed or non-numeric text falls back to the journal, as does a number above kGoalsTab.
  // "-1" fails the digit test, so no negative index gets through.
  if (!IsDiaryTabDigits(text)) return kJournalTab;
  const int tab = ParseInt(text);
  return tab <= kGoalsTab ? tab : kJournalTab;
}

// ---- Show and hide -----------------------------------------------------------

void cDiary::Show() {
  m_closeWithLocation = true;
  SetEnabled(true);
  m_closing = false;
  const int state = GetState();
  // A diary that is already open, or still fading out, gets no further than the flags above.
  if (state == gfsAppear || state == gfsWorking || state == gfsDisappear) return;
  DK_LOG("Diary started");
  cGamePanel* panel = FindGamePanel();
  if (panel) {
    panel->ShowDiaryButton(false);
    panel->SetHouseEnabled(false);
  }
  cFadingForm::Show();
  ReturnCarriedItem();
  OpenNewestSpread();
  m_tabControl->Select(ReadLastTab(), false);
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->SetDiaryOpen(true);
  if (GameMainForm* screen = GetGameMainForm())
    if (cGamePanelBase* base = screen->GetPanel()) base->SetPanelShown(false);
  UpdateMapTab();
  PlayDiarySound("paper");
  PauseMinigame();
}

// The carried item goes back and a misclick penalty ends.
void cDiary::ReturnCarriedItem() {
  cGamePanel* panel = FindGamePanel();
  if (!panel) return;
  if (cInventoryManagerBase* inventory = panel->GetActiveInventory()) inventory->CancelSelection(true);
  if (cCursorManager* cursor = panel->GetGameCursor()) cursor->EndClickPenalty();
}

// The first opening of a profile's diary shows spread 0, later ones the newest.
void cDiary::OpenNewestSpread() {
  cGameProfile* profile = GetCurrentGameProfile();
  // With four spreads `last` is 3: the first opening goes to 0, later ones to 3. No spreads give
  // -1, which becomes 0. The variable must be read before it is set below, or each opening would
  // count as a later one.
  const int last = cJournalBook::CountSpreads(cJournalBook::GetPageCount()) - 1;
  const bool opened = profile && profile->GetVariable("global.diary_was_opened") == "true";
  m_journal->GoToSpread(last < 0 || !opened ? 0 : last, false);
  if (profile) profile->GetVariable("global.diary_was_opened") = "true";
}

void cDiary::UpdateMapTab() {
  if (!m_mapTab) return;
  cGameProfile* profile = GetCurrentGameProfile();
  const bool enabled = profile && profile->GetVariable("global.map_enabled") == "true";
  m_mapTab->SetEnabled(enabled);
  cHelpManagerBase* help = DiaryHelpManager();
  // The tutorial points at the map tab, so it is asked for only once the tab is unlocked.
  if (enabled && help) help->ShowTutorial("dr", kDiaryMapTutorial, m_mapTab, nullptr, false);
}

void cDiary::PauseMinigame() { PauseActiveMinigame(); }

void cDiary::Hide() {
  const int state = GetState();
  // Stops a second Hide from repeating the sound and the panel changes while the diary fades or is
  // already gone.
  if (state == gfsIdle || state == gfsDisappear || state == gfsFinished) return;
  cFadingForm::Hide();
  m_closing = true;
  DK_LOG("Diary closed");
  m_journal->Hide();
  m_map->Hide();
  if (cHelpManagerBase* help = DiaryHelpManager()) help->ResetTutorialFor(kDiaryMapTutorial);
  RestorePanel();
  PlayDiarySound("paper");
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetVariable("pellacorn.__diary_was_visible") = "0";
  cLocationForm* location = GetGameMainLocation();
  // In the doll house the diary and house buttons stay as Show left them; all the other closing
  // steps are done by now.
  if (location && location->GetName() == GameMainForm::kDollHouse) return;
  if (cGamePanel* panel = FindGamePanel()) {
    panel->ShowDiaryButton(true);
    panel->SetHouseEnabled(true);
  }
}

void cDiary::RestorePanel() {
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->SetDiaryOpen(false);
  if (GameMainForm* screen = GetGameMainForm())
    if (cGamePanelBase* panel = screen->GetPanel()) panel->SetPanelShown(false);
  if (cObjectsManagerBase* objects = DiaryObjectsManager()) objects->SetPaused(false);
}

bool cDiary::OnDisappear(float dt) {
  m_closing = false;
  return cFadingForm::OnDisappear(dt);
}

// The minigame takes input again only once the diary has closed.
void cDiary::OnFinished() {
  cFadingForm::OnFinished();
  if (g_activeMinigame) g_activeMinigame->SetEnabled(true);
}

// ---- Input ---------------------------------------------------------------

cGameObject* cDiary::FindHitArea() const {
  cGameObject* hit = nullptr;
  // The last match wins, so the close button, listed last, beats a side area it overlaps.
  for (cGameObject* area : {m_leftArea, m_rightArea, m_upArea, m_downArea, m_closeButton})
    if (IsPickRayOnObjectShape(area)) hit = area;
  return hit;
}

bool cDiary::IsOverTabButton() const {
  for (size_t i = 0; i < m_tabControl->GetTabCount(); ++i)
    if (IsPickRayOnObjectShape(m_tabControl->GetTabButton(i))) return true;
  return false;
}

// Takes input only while appearing or working. A press on the close button or on any of the four
// side areas closes the diary. Over a side area the cursor name stays empty, which leaves the
// cursor as it is.
bool cDiary::OnInput() {
  const int state = GetState();
  if (state != gfsAppear && state != gfsWorking) return false;
  cGamePanel* panel = FindGamePanel();
  // The panel works under the open diary, except over its diary button.
  if (panel && panel->IsCursorOverObject(panel) && !panel->IsCursorOverDiaryOrMascot()) return false;
  const bool pressed = GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0);
  cGameObject* hit = FindHitArea();
  if (hit && pressed) Hide();
  std::string cursorName;
  if (hit)
    cursorName = hit == m_closeButton ? "finger" : "";
  else
    cursorName = IsOverTabButton() ? "finger" : "cursor";
  GameMainForm* screen = GetGameMainForm();
  cCursorManagerBase* cursor = screen ? screen->GetCursorManager() : nullptr;
  // A cursor manager can only have come from a screen, so `screen` is not null here.
  if (!cursorName.empty() && cursor && !cursor->IsLocked()) screen->SetCursorName(cursorName);
  if (pressed) SayNoMap();
  return cGameObject::OnInput();
}

// A press on the locked map tab: the heroine says the map is not hers yet.
void cDiary::SayNoMap() {
  GameMainForm* screen = GetGameMainForm();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  // While the heroine speaks, further presses are ignored, so the line is not started over.
  if (!m_mapTab || !dialogs || dialogs->IsHeroineSpeaking()) return;
  if (!m_mapTab->IsVisible() || m_mapTab->IsEnabled() || !IsPickRayOnObjectShape(m_mapTab)) return;
  // AddPhrase files the line under its phrase id, which is why "no_map" is also the dialog name to
  // start.
  dialogs->AddPhrase("special", "heroine", "no_map");
  dialogs->StartDialog("special", "no_map");
  screen->ResetCursorText();
}

void InstallDiaryCreator() {
  // The present set is copied and only its diary entry changed, so creators installed by others
  // stay in place.
  sGameScreenCreators creators = GetGameScreenCreators();
  creators.diary = [](cGameObject* layer) -> cDiaryBase* { return new cDiary(cDiary::kModelName, layer); };
  SetGameScreenCreators(std::move(creators));
}
