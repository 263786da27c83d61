/*
 * Runs the game's main menu on top of the engine's: the intro movie, the buttons of both chapters,
 * the looping sounds and the end-of-story messages. The first Show of a run plays the intro, and
 * OnAppear watches it, then calls EnterMenu; later shows go to EnterMenu directly. EnterMenu sets
 * the chapter buttons from the profile, and OnAppear then fades the movie out before the base's
 * own appearance runs. Button clicks arrive through handlers bound in the constructor, and a start
 * ends in OnGame. The profile's CE mode and its "global." variables decide which chapter, buttons
 * and messages appear.
 */
#include "gui/cMainMenuForm.h"

#include <algorithm>
#include <vector>

#include "devtools/AutoPlayerConnector.h"
#include "foundation/Log.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cInputManager.h"
#include "frontend/BrenvoMoreGames.h"
#include "frontend/MessageBoxes.h"
#include "gui/MainMenuExtras.h"
#include "gui/cCreditsForm.h"
#include "gui/cGameModeOptions.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cGameEditBox.h"
#include "scene/cGameFocusGroup.h"
#include "scene/cSceneManager.h"
#include "shell/FormsManager.h"
#include "shell/Game.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScoresForm.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr const char* kMovieClip = "movie_play";
constexpr const char* kBoxUnlocked = "global.extra_content_unlocked_anim_played";
// Tied to the factor 2 in OnAppear: 0.5 s times 2 gives an alpha of 1 at the start, so the two
// must change together.
constexpr float kMovieFadeTime = 0.5f;
constexpr float kAmbienceFadeIn = 0.3f, kAmbienceFadeOut = 0.2f, kSplashFadeOut = 1.0f;
constexpr int kMenuLeftButton = 0;

bool IsCeEdition() { return GetEditionFlags()->collectorsEdition; }

bool LeftButtonWentDown() {
  cInputManager* input = cInputManager::Existing();
  return input && input->GetState(cInputManager::kMouse).IsPressed(kMenuLeftButton);
}

// The text must match exactly, and the variables differ: the message flags hold "1" while the
// story flags hold "true".
bool IsFlagSet(cGameProfile* profile, const char* variable, const char* value) {
  return profile->FindVariable(variable) == value;
}

}  // namespace

cMainMenuForm::cMainMenuForm(const std::string& name, cGameObject* parent) : cGameMainMenu(name, parent) {
  // BindMenuButton passes over a name the scene lacks, so one list serves scenes with either set
  // of buttons.
  BindMenuButton("start_se", &cMainMenuForm::OnChapterStart);
  BindMenuButton("start_ce", &cMainMenuForm::OnChapterStart);
  BindMenuButton("options_ce", &cMainMenuForm::OnOptions);
  BindMenuButton("extra_content", &cMainMenuForm::OnExtraContent);
  BindMenuButton("strategy", &cMainMenuForm::OnStrategyGuide);
  BindMenuButton("credits", &cMainMenuForm::OnCredits);
  BindMenuButton("credits_ce", &cMainMenuForm::OnCredits);
  BindMenuButton("quit_ce", &cMainMenuForm::OnQuitClick);
  m_menuMusic.SetByName("main_menu_track");
  m_startSound.SetByName("start_game");
  m_closeSound.SetByName("journal_page");
  m_ambience.SetByName("3-2-ambient");
  m_rain.SetByName("3-1-rain");
  m_splashSounds.SetByName("splash_screen_sounds");
  // A word set in the configuration stays the cheat word.
  if (GetApplicationConfig()->GetString("cheat_word").empty()) m_cheatWord = StringToWide(kDefaultCheatWord);
  for (const char* button : {"start", "start_ce", "start_se"})
    if (cGameObject* object = FindChildRecursive(button)) SetStringPropertyFromCString(object, "click_snd", "");
  // The handler keeps a plain pointer to this form, so it must not be fired after the form is
  // gone.
  GetEventSlot("on_game") =
      SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* sender) { OnGame(sender); }));
  // The high scores hang under the camera beside the menu (posted there),
  // so hiding the menu's objects for the intro leaves them alone.
  if (cSceneManager* scene = cSceneManager::Existing()) m_highScores = new cHighScoresForm(scene->GetDefaultCamera());
  GetEventSlot("on_high_score") = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
    DK_LOG("Menu: \"high_score\" chosen");
    if (m_highScores) m_highScores->Show();
  }));
  // Hidden until the intro asks for it. A scene without "movie" leaves m_movie null, and the menu
  // then opens without an intro.
  if ((m_movie = FindChildRecursive("movie"))) m_movie->SetVisible(false);
  // The first player must give a name: the prompt cannot be cancelled.
  m_namePromptCancelAllowed = false;
}

cMainMenuForm::~cMainMenuForm() = default;

void cMainMenuForm::BindMenuButton(const char* name, void (cMainMenuForm::*handler)(cGameObject*)) {
  cGameObject* button = FindChildRecursive(name);
  if (!button) return;
  button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                          [this, handler](cGameObject* sender) { (this->*handler)(sender); })));
}

// True while the menu fades out or another form is being switched in; the click handlers that test
// it ignore presses during that time.
bool cMainMenuForm::IsBusy() const {
  FormsManager* forms = FormsManager::Existing();
  return GetState() == gfsDisappear || (forms && forms->IsSwitching());
}

void cMainMenuForm::Show() {
  cCursorSystem* cursor = GetCursorSystem();
  cursor->SetVisible(true);
  cursor->UseSceneCamera();
  GetMainMenuExtras()->SubscribeNewsletter(this);
  // Plays "main_menu_track" unless it plays already.
  cGameMainMenu::Show();
  m_introFirstFrame = false;
  // The flag stays true until EnterMenu clears it, so a return from the game goes straight to the
  // menu.
  if (s_firstShowOfRun)
    PlayIntroMovie();
  else
    EnterMenu();
}

// Stops the two loops started in PlayMenuSounds and undoes the newsletter subscription made in
// Show. The menu music is not stopped here but in PlayMenuSounds(true).
void cMainMenuForm::Hide() {
  cGameMainMenu::Hide();
  if (cSoundPlayer* sound = GetSoundPlayer()) {
    sound->StopSound(m_ambience, kAmbienceFadeOut);
    sound->StopSound(m_rain, kAmbienceFadeOut);
  }
  GetMainMenuExtras()->SubscribeNewsletter(nullptr);
}

void cMainMenuForm::PlayIntroMovie() {
  if (!m_movie) {
    EnterMenu();
    return;
  }
  // Makes the first OnAppear call ignore the left button, so a press from the frame that opened
  // the menu does not skip the movie.
  m_introFirstFrame = true;
  SetMenuObjectsVisible(false);
  m_movie->SetVisible(true);
  SetStringPropertyFromCString(m_movie, "video", "main_menu_intro");
  PlayAnimation(m_movie, kMovieClip);
  m_introPlaying = true;
  GetSoundPlayer()->StopSound(m_splashSounds, kSplashFadeOut);
  GetCursorSystem()->SetCursor("cursor");
  m_movieFading = false;
  // A finished fade leaves the movie at alpha 0, so it is made opaque again before playing.
  m_movie->GetTransform().SetColor(cColorRGBA{1.0f, 1.0f, 1.0f, 1.0f});
  DK_LOG("Intro movie: playing");
}

// Showing brings back only what hiding took away: objects the engine menu
// keeps hidden ("jump" outside cheat mode, the welcome line without a
// player) stay hidden.
void cMainMenuForm::SetMenuObjectsVisible(bool visible) {
  if (visible) {
    // Handles are kept instead of pointers because an object may be deleted while the movie runs;
    // such an entry is passed over.
    for (const cGameObjectHandle& handle : m_hiddenForIntro)
      if (cGameObject* object = handle.Get()) object->SetVisible(true);
    m_hiddenForIntro.clear();
    return;
  }
  for (cGameObject* child : GetChildren()) {
    // Objects already invisible are not recorded, so a second hide adds no duplicates. The movie
    // and the console keep their state.
    if (child->GetName() == "movie" || child->GetName() == "console" || !child->IsVisible()) continue;
    child->SetVisible(false);
    m_hiddenForIntro.push_back(child->GetHandle());
  }
}

// Works through the phases in order: the intro, the "firstrun" animation, the fade of the movie,
// then the base's appearance. It returns false until the base takes over.
bool cMainMenuForm::OnAppear(float dt) {
  if (m_introPlaying) {
    if (m_introFirstFrame)
      m_introFirstFrame = false;
    else if (m_movie && LeftButtonWentDown() && GetCurrentGameProfile())
      StopAnimation(m_movie, kMovieClip);
    if (!IsAnimationPlaying(m_movie, kMovieClip)) EnterMenu();
    return false;
  }
  // The fade's countdown stands still while "firstrun" plays, so the movie object keeps its full
  // alpha until then.
  if (IsAnimationPlaying(this, "firstrun")) return false;
  if (!m_movieFading) return cGameMainMenu::OnAppear(dt);
  m_movieFadeLeft -= dt;
  // With 0.25 s left the alpha is 0.5; the clamp catches the last step, which can take the time
  // below 0.
  const float alpha = std::clamp(m_movieFadeLeft * 2.0f, 0.0f, 1.0f);
  m_movie->GetTransform().SetColor(cColorRGBA{1.0f, 1.0f, 1.0f, alpha});
  if (m_movieFadeLeft < 0.0001f) {
    m_movie->SetVisible(false);
    m_movieFading = false;
  }
  return false;
}

void cMainMenuForm::EnterMenu() {
  if (m_introPlaying) DK_LOG("Intro movie: done");
  if (m_movie) {
    if (IsAnimationPlaying(m_movie, kMovieClip)) StopAnimation(m_movie, kMovieClip);
    // Does nothing on later shows, because the list of hidden objects is empty then.
    SetMenuObjectsVisible(true);
    // Only a movie on the screen fades: a hidden one would only hold the
    // menu's input back for the fade's time on every return.
    m_movieFadeLeft = kMovieFadeTime;
    m_movieFading = m_movie->IsVisible();
  }
  m_introPlaying = false;
  cGameProfile* profile = GetCurrentGameProfile();
  // Comes before the animations below because it may reset the profile and sets the box's
  // animation. No profile counts as the SE chapter.
  UpdateChapterButtons(profile && profile->IsCeMode());
  if (s_firstShowOfRun) {
    // Cleared here and not in Show, so the "firstrun" animation plays even when there was no
    // movie.
    s_firstShowOfRun = false;
    PlayAnimation(this, "firstrun");
  }
  GetCursorSystem()->SetCursor("cursor");
  PlayAnimation(this, "main");
  AutoPlayerConnector* connector = GetAutoPlayerConnector();
  cGameObject* start = FindChildRecursive("start_ce");
  if (connector && connector->IsConnected() && start) {
    // The bounds are brought up to date first, since the centre sent to the connector is read from
    // them.
    start->GetTransform().UpdateWorldBounds();
    connector->SendHintCoordinates(start->GetTransform().m_worldBounds.Center());
  }
}

// "start_se" wins when the scene has both buttons; the result is null when it has neither.
cGameObject* cMainMenuForm::FindMainStoryButton() const {
  if (cGameObject* button = FindChildRecursive("start_se")) return button;
  return FindChildRecursive("start");
}

void cMainMenuForm::RefreshPromoButtons(bool flag) {
  // The base goes first, so the visibility set below has the last word.
  cGameMainMenu::RefreshPromoButtons(flag);
  const bool ce = IsCeEdition();
  SetObjectVisible(FindChildRecursive("parent_button"), !ce);
  SetObjectVisible(FindChildRecursive("parent_button_ce"), ce);
  SetObjectVisible(FindChildRecursive("strategy"), ce);
  cGameObject* start = FindChildRecursive("start");
  cGameObject* startSe = FindChildRecursive("start_se");
  SetObjectVisible(start, !ce);
  SetObjectVisible(FindChildRecursive("ce"), ce);
  if (cGameObject* moreGames = FindChildRecursive("more_games")) {
    BrenvoMoreGames* promo = BrenvoMoreGames::Existing();
    // With no promo object the button is hidden, not left as the scene had it.
    moreGames->SetVisible(promo && promo->IsAvailable());
  }
  cGameProfile* profile = GetCurrentGameProfile();
  cGameObject* mainStory = FindMainStoryButton();
  // Overrides the hiding of "start" above when that is the main story button. Outside the CE
  // edition "start_se" shows only if the scene has no "start".
  if (ce)
    SetObjectVisible(mainStory, !profile || !profile->IsCeMode());
  else if (startSe)
    startSe->SetVisible(!start);
  cGameObject* startCe = FindChildRecursive("start_ce");
  // Reads the visibility just set, so in the CE edition either the main story button or "start_ce"
  // shows: a profile in CE mode hides the first and gets the second.
  SetObjectVisible(startCe, ce && !(mainStory && mainStory->IsVisible()));
  if (cGameObject* extra = FindChildRecursive("extra_content")) extra->SetEnabled(true);
  SetObjectVisible(FindChildRecursive("click_box"), profile && (profile->IsGameFinished() || profile->IsCeMode()));
  GetMainMenuExtras()->ShowNewsletterButton();
}

void cMainMenuForm::UpdateChapterButtons(bool ceMode) {
  // This goes by the profile's present mode; the lines below then apply `ceMode`, which can
  // differ, as when a cheat word passes true for an SE profile.
  RefreshPromoButtons(false);
  cGameProfile* profile = GetCurrentGameProfile();
  if (!IsCeEdition()) {
    // Outside the CE edition the mode asked for is ignored, and a pending reset starts the SE
    // story.
    if (profile && profile->IsResetPending()) profile->Reset(false);
    return;
  }
  cGameObject* start = FindChildRecursive("start");
  cGameObject* mainStory = FindMainStoryButton();
  // With both buttons in the scene, "start" gives way to "start_se", so the main story is not
  // offered twice.
  if (start && mainStory != start) start->SetVisible(false);
  SetObjectVisible(mainStory, !ceMode);
  SetObjectVisible(FindChildRecursive("start_ce"), ceMode);
  SetObjectVisible(FindChildRecursive("extra_content_2"), ceMode);
  SetObjectVisible(FindChildRecursive("extra_content_1"), !ceMode);
  if (!profile) return;
  // The new game first: a reset clears the variables, the box's flag among them.
  if (ceMode != profile->IsCeMode() || profile->IsResetPending()) {
    DK_LOG("Main menu: new game (%s)", ceMode ? "CE" : "SE");
    profile->Reset(ceMode);
  }
  // The box opens before the player's eyes once per game; on later visits the same animation is
  // played and put at its end, so the box is simply open.
  if (ceMode && profile->FindVariable(kBoxUnlocked) != "true") {
    profile->GetVariable(kBoxUnlocked) = "true";
    PlayAnimation(this, "open_box");
  } else if (ceMode) {
    PlayAnimation(this, "open_box");
    SetAnimationToEnd(this, "open_box");
  } else {
    StopAnimation(this, "open_box");
  }
}

// The player's location, else the start-up file's, else the chapter's first.
void cMainMenuForm::OnGame(cGameObject*) {
  cGameProfile* profile = GetCurrentGameProfile();
  std::string location = profile ? profile->GetCurrentLocation() : std::string();
  if (location.empty()) location = ReadStartupLocation();
  if (location.empty()) location = profile && profile->IsCeMode() ? "ce_location_1_1" : "location_1_1";
  // Silences the menu before the switch: the loops fade for 0.2 s and the music is cut at once.
  PlayMenuSounds(true);
  DK_LOG("Main menu: starting \"%s\"", location.c_str());
  GetFormsManager()->StartGame(location);
}

// The player starts a new source per call: the ambience starts only when it
// is not playing already.
void cMainMenuForm::PlayMenuSounds(bool stop) {
  cSoundPlayer* sound = GetSoundPlayer();
  if (stop) {
    sound->StopSound(m_ambience, kAmbienceFadeOut);
    sound->StopSound(m_rain, kAmbienceFadeOut);
    sound->StopCurrentMusic(0.0f);
    return;
  }
  for (cSoundRef* loop : {&m_ambience, &m_rain})
    if (!sound->IsSoundActive(*loop)) sound->PlaySound(*loop, true, kAmbienceFadeIn, 1.0f);
  sound->SwitchMusic(m_menuMusic, sound->m_musicFadeTime);
}

void cMainMenuForm::Update(float dt) {
  cGameMainMenu::Update(dt);
  cGameProfile* profile = GetCurrentGameProfile();
  // Waiting for an open box to close keeps the messages apart: when both are due, the CE pass
  // message follows once the first has gone.
  if (GetState() != gfsWorking || !profile || IsMessageBoxVisible()) return;
  const SharedPtr<cObjectHandler> none;
  if (profile->IsCeMode() && !IsFlagSet(profile, "global.se_end_message_shown", "1")) {
    ShowMessageOkByIdWithCallback("", "ce/main_menu/ce_available", none);
    // Set as soon as the message is shown, not when it is closed, so the next update does not show
    // it again.
    profile->GetVariable("global.se_end_message_shown") = "1";
  } else if (profile->IsCeFinished() && !IsFlagSet(profile, "global.ce_end_message_shown", "1")) {
    ShowMessageOkByIdWithCallback("", "ce/main_menu/ce_pass", none);
    profile->GetVariable("global.ce_end_message_shown") = "1";
  }
}

// While the console is open, Enter is the console's: no focus group of the
// menu takes it as a click on its button.
void cMainMenuForm::KeepKeysForConsole() {
  const bool consoleOpen = GetConsole() && GetConsole()->IsVisible();
  // A stack takes the place of recursion, so groups at any depth are found. It runs on each input
  // call, which gives the keys back once the console closes.
  std::vector<cGameObject*> pending(GetChildren().begin(), GetChildren().end());
  while (!pending.empty()) {
    cGameObject* object = pending.back();
    pending.pop_back();
    if (auto* group = dynamic_cast<cGameFocusGroup*>(object)) group->SetAcceptEnabled(!consoleOpen);
    pending.insert(pending.end(), object->GetChildren().begin(), object->GetChildren().end());
  }
}

bool cMainMenuForm::OnInput() {
  // Must run before the base handles input, or a group could still take the Enter meant for the
  // console.
  KeepKeysForConsole();
  if (!IsBusy() && LeftButtonWentDown() && !IsMessageBoxVisible() && IsCeEdition()) {
    // A press on the box acts as a click on "extra_content" and so reaches OnExtraContent.
    // RefreshPromoButtons shows the box only to a profile that finished the game or is in CE mode.
    cGameObject* box = FindChildRecursive("click_box");
    if (box && box->IsVisible() && box->HitTestRecursive())
      if (cGameObject* extra = FindChildRecursive("extra_content")) extra->FireEvent("on_click");
  }
  return cGameMainMenu::OnInput();
}

// Serves both start buttons without looking at which was pressed; OnGame picks the chapter by the
// profile.
void cMainMenuForm::OnChapterStart(cGameObject* sender) { OnStart(sender); }

void cMainMenuForm::OnExtraContent(cGameObject*) {
  // The busy test keeps a second press from opening the extra content again while the forms
  // switch.
  if (IsBusy()) return;
  PlayAnimation(this, "open_extra_content");
  GetFormsManager()->ShowExtraContent();
}

void cMainMenuForm::OnStrategyGuide(cGameObject*) {
  if (IsBusy()) return;
  GetFormsManager()->ShowStrategyGuide(false);
}

void cMainMenuForm::OnCredits(cGameObject*) {
  DK_LOG("Main menu: credits");
  (new cCreditsForm())->Show();
}

void cMainMenuForm::OnQuitClick(cGameObject* sender) { AskQuit(sender); }

void cMainMenuForm::OnMoreGames(cGameObject*) { GetBrenvoMoreGames()->ShowWindow(); }

void cMainMenuForm::OnOptions(cGameObject* sender) {
  cGameForm* window = GetOptionsWindow();
  // The extras are attached before the base handles the click, and the lines are hidden after it,
  // so that setting is the final one.
  GetMainMenuExtras()->Attach(window);
  cGameMainMenu::OnOptions(sender);
  if (window) SetLinesVisible(window, false);
}

void cMainMenuForm::AskQuit(cGameObject* sender) { cGameMainMenu::AskQuit(sender); }

// The chapter words need a player; the cheat word is the base's.
void cMainMenuForm::OnCheatWord(cGameObject* field) {
  const std::u16string text = StringToWide(GetStringProperty(field, "text"));
  auto matches = [&text](const char* word) {
    const std::u16string wide = StringToWide(word);
    // Accepts the word with one extra character in front of it. The empty test comes first because
    // substr(1) throws on an empty string.
    return text == wide || (!text.empty() && text.substr(1) == wide);
  };
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile && (matches(kSeWord) || matches(kCeWord))) {
    const bool ce = matches(kCeWord);
    // Must come before the flags are set: for an SE profile it resets the game, which would wipe
    // them. Both words therefore leave the profile in CE mode.
    UpdateChapterButtons(true);
    profile->GetVariable("global.game_finished") = "true";
    if (ce) profile->GetVariable("global.ce_finished") = "true";
    ShowMessageOk(u"Cheat", ce ? u"CE Chapter finished!" : u"SE Chapter finished!");
  }
  // Runs after a chapter word too, with the field unchanged.
  cGameMainMenu::OnCheatWord(field);
}
