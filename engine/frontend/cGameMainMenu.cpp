/*
 * Builds the menu from its scene in the constructor, then completes two delayed steps in Update.
 * Show arms the name check, which waits for the logos and for open message boxes; OnStart arms the
 * game start, which waits for the "game_start" animation. The menu is disabled while either step
 * is pending. Sub-windows are built into form slots during Build, so their creators have to be set
 * earlier, and listeners outside the menu are reached through event slots by Raise.
 */
#include "frontend/cGameMainMenu.h"

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "frontend/MessageBoxes.h"
#include "frontend/ReportingAPI.h"
#include "frontend/TextureRepacker.h"
#include "frontend/VisualOrder.h"
#include "frontend/cEditBoxWindow.h"
#include "frontend/cGameOptions.h"
#include "frontend/cProfileManager.h"
#include "frontend/cProfileMenu.h"
#include "frontend/cPromoButtons.h"
#include "frontend/cRatePrompt.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameEditBox.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

// Shared by all menus and set at program start, so the first menu to reach the working state
// claims the check.
std::atomic<bool> cGameMainMenu::s_soundCheckPending{true};

namespace {

// Made on first use, so a setter called before any menu exists finds it ready to be replaced.
cFormCreator& MenuSaveSlotsCreator() {
  static cFormCreator creator = [](const std::string& name) -> cGameForm* { return new cModalForm(name, nullptr); };
  return creator;
}

cFormCreator& MenuOptionsCreator() {
  static cFormCreator creator = MakeFormCreator<cGameOptions>();
  return creator;
}

cGameObject* MenuCameraObject() {
  cSceneManager* manager = cSceneManager::Existing();
  return manager ? manager->GetDefaultCamera() : nullptr;
}

bool MenuConfigBool(const char* key) { return ParseBoolValue(GetApplicationConfig()->GetString(key)); }

const std::u16string& MenuText(const char* id) { return GetTextManager()->GetText(id); }

void MenuSoundHandle(cSoundRef& ref, bool music) {
  // An empty reference stops here without asking for the player, so a menu with no sounds set
  // stays silent.
  cSoundPlayer* player = ref ? GetSoundPlayer() : nullptr;
  if (!player) return;
  if (music)
    player->PlayMusic(ref, player->m_musicFadeTime, 1.0f, true);
  else
    player->PlaySound(ref, false, 0.0f, 1.0f);
}

}  // namespace

void cGameMainMenu::SetSaveSlotsCreator(cFormCreator creator) { MenuSaveSlotsCreator() = std::move(creator); }

void cGameMainMenu::SetOptionsCreator(cFormCreator creator) { MenuOptionsCreator() = std::move(creator); }

cGameMainMenu::cGameMainMenu(const std::string&, cGameObject*) : cGameMainMenu() {}

// The event slots are kept as references, so a handler that a listener sets later is the one Raise
// finds, with no further lookup by name.
cGameMainMenu::cGameMainMenu()
    : cModalForm("Main Menu", nullptr),
      m_onGame(GetEventSlot("on_game")),
      m_onOptions(GetEventSlot("on_options")),
      m_onHighScore(GetEventSlot("on_high_score")),
      m_onHelp(GetEventSlot("on_help")),
      m_onProfile(GetEventSlot("on_profile")),
      m_onChangeProfile(GetEventSlot("on_change_profile")) {
  cGameObject* camera = MenuCameraObject();
  Build(camera);
  // Posted, because the constructor may run on a loader thread, where the live tree must not be
  // touched.
  if (cSceneManager* manager = cSceneManager::Existing()) manager->PostDeferred(this, camera, nullptr);
}

cGameMainMenu::~cGameMainMenu() = default;

void cGameMainMenu::LoadMenuScene() {
  const std::string variant = "mainmenu" + TextureRepacker::Instance()->GetSuffix();
  cSceneResource* scene = cSceneResource::Find(variant);
  if (!scene) scene = cSceneResource::Find("mainmenu");
  if (!scene) {
    DK_WARNING("Main menu: scene \"mainmenu\" is missing");
    return;
  }
  if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
  cResourceManager::ReleaseResource(scene);
  // Looped, since the menu stays in its working state until something hides it.
  SetAnimationLoop(this, "working", true);
}

void cGameMainMenu::CreateSubWindows(cGameObject* parent) {
  m_optionsSlot.SetName("options");
  m_optionsSlot.SetParent(parent);
  m_optionsSlot.SetCreator(MenuOptionsCreator());
  // Built now and left hidden: OnOptions only shows a form that the slot already holds and never
  // starts a build.
  m_optionsSlot.CreateNow(false);
  // The scene is looked up only to learn whether it exists, and released at once. Without it the
  // profile slot stays empty, which also turns off the name prompt and OnProfileSelect.
  if (cSceneResource* profileScene = cSceneResource::Find("profile_menu")) {
    cResourceManager::ReleaseResource(profileScene);
    m_profileSlot.SetName("profile_menu");
    m_profileSlot.SetParent(parent);
    m_profileSlot.SetCreator(MakeFormCreator<cProfileMenu>());
    m_profileSlot.CreateNow(false);
  }
  cGameObject* jump = FindChildRecursive("jump");
  if (!jump) return;
  if (!cProfileManager::IsCheatMode()) {
    jump->SetVisible(false);
    return;
  }
  m_saveSlotsSlot.SetName("save_slots_menu");
  m_saveSlotsSlot.SetParent(parent);
  m_saveSlotsSlot.SetCreator(MenuSaveSlotsCreator());
  m_saveSlotsSlot.CreateNow(false);
  Bind(jump, "on_click", &cGameMainMenu::OnJump);
}

// Down through "text_parent" children from the only child (or the menu).
cGameObject* cGameMainMenu::FindTextParent() const {
  // An only child is taken as the start; with none or several, the walk starts at the menu itself.
  // With one child "back" that holds a "text_parent" holding another "text_parent", the result is
  // the innermost one. Without such a child the start itself is returned, so the result is never
  // null.
  const cGameObject* current = GetChildren().size() == 1 ? GetChildren().front() : this;
  while (cGameObject* next = current->FindChild("text_parent")) current = next;
  return const_cast<cGameObject*>(current);
}

void cGameMainMenu::Build(cGameObject* parent) {
  // Has to come first: the lookups in the rest of Build search the children this loads.
  LoadMenuScene();
  CreateSubWindows(parent);
  // Found before the console is made under the menu. With the console as a second child,
  // FindTextParent would start at the menu and not at the scene's only child.
  cGameObject* textParent = FindTextParent();
  m_console = new cGameEditBox("console", this);
  m_console->SetVisible(false);
  m_console->SetProperty("max_length", "16");
  m_console->SetProperty("font_id", "0");
  Bind(m_console, "on_enter", &cGameMainMenu::OnCheatWord);
  // Stays null when the scene has no such text; UpdateWelcomeLine tests for that.
  if ((m_welcomeText = textParent->FindChildByPath("text_profile_welcome")))
    m_welcomeText->SetProperty("replaceMissingCharacters", "true");
  Bind(textParent->FindChild("text_profile_select"), "on_click", &cGameMainMenu::OnProfileSelect);
  BindAppStore();
  BindButtons();
  m_welcomePrefix = MenuText("profile_welcome_0");
  m_welcomeSuffix = MenuText("profile_welcome_1");
  // True from the start, so a menu with no logo before it does not wait. A logo that has this menu
  // as its next form writes false and later true through the "logo_end" binding below, and Update
  // holds the name check back until then.
  m_logoEnded = true;
  m_nameCheckPending = false;
  BindBoolProperty(GetProperties().GetBindings(), "logo_end", m_logoEnded);
  m_cachedName.clear();
  const std::string word = GetApplicationConfig()->GetString("cheat_word");
  // An empty word must not be kept: OnCheatWord compares for equality and would accept an empty
  // entry.
  m_cheatWord = word.empty() ? u"lanterns" : StringToWide(word);
  m_nameCheckOnFirstShow = true;
  Bind(FindChildRecursive("more_games"), "on_click", &cGameMainMenu::OnMoreGames);
  if (cGameObject* cheats = FindChildRecursive("cheats")) cheats->SetVisible(cProfileManager::IsCheatMode());
  if ((m_ratingButton = FindChildRecursive("rating"))) Bind(m_ratingButton, "on_click", &cGameMainMenu::OnRating);
  GetPromoButtons()->Bind(this);
}

void cGameMainMenu::BindAppStore() {
  cGameObject* appstore = FindChild("appstore");
  if (!appstore) return;
  appstore->SetVisible(MenuConfigBool("app_visible"));
  appstore->SetEnabled(MenuConfigBool("app_enabled"));
  Bind(appstore, "on_click", &cGameMainMenu::OnAppStore);
}

void cGameMainMenu::BindButtons() {
  Bind(FindChildRecursive("start"), "on_click", &cGameMainMenu::OnStart);
  Bind(FindChildRecursive("text_profile_select"), "on_click", &cGameMainMenu::OnProfileSelect);
  Bind(FindChildRecursive("options"), "on_click", &cGameMainMenu::OnOptions);
  Bind(FindChildRecursive("quit"), "on_click", &cGameMainMenu::AskQuit);
  // High score and help have no window in this class: a click is passed to the listener and then
  // reported.
  if (cGameObject* highScore = FindChildRecursive("high_score"))
    highScore->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
                                 Raise(m_onHighScore);
                                 Report(kTokenHighScore);
                               })));
  if (cGameObject* help = FindChildRecursive("help"))
    help->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
                            Raise(m_onHelp);
                            Report(kTokenHelp);
                          })));
  Bind(FindChildRecursive("subscribe"), "on_click", &cGameMainMenu::OnSubscribe);
  Bind(FindChildRecursive("cheats"), "on_click", &cGameMainMenu::OnCheats);
}

// Virtual handlers go through the virtual table, so a derived menu's own runs.
void cGameMainMenu::Bind(cGameObject* button, const char* event, void (cGameMainMenu::*handler)(cGameObject*)) {
  // The lookups give null for a button the scene lacks. Skipping it here lets callers pass their
  // result straight in, and lets scenes leave buttons out.
  if (!button) return;
  button->SetEventHandler(event, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                     [this, handler](cGameObject* sender) { (this->*handler)(sender); })));
}

void cGameMainMenu::Raise(SharedPtr<cObjectHandler>& slot) {
  // The copy keeps the handler alive while it runs, even if it replaces or clears its own slot.
  const SharedPtr<cObjectHandler> handler = slot;
  if (handler) handler->Invoke(this);
}

void cGameMainMenu::Report(int token) { GetReportingAPI()->Report(token); }

void cGameMainMenu::Show() {
  RefreshPromoButtons(false);
  PlayAnimation(this, "start");
  HideMessageBoxes();
  cModalForm::Show();
  // Drops a start still pending from an earlier showing, so Update does not raise "on_game" for
  // it.
  m_startRequested = false;
  MenuSoundHandle(m_menuMusic, true);
  // Only the first showing arms the check, and the menu stays disabled until Update has run it.
  // Later showings enable the menu at once.
  if (m_nameCheckOnFirstShow) {
    m_nameCheckPending = true;
    m_nameCheckOnFirstShow = false;
    SetEnabled(false);
  } else {
    m_nameCheckPending = false;
    SetEnabled(true);
  }
}

void cGameMainMenu::Hide() {
  StopAllAnimations(this);
  cModalForm::Hide();
}

void cGameMainMenu::Update(float dt) {
  cModalForm::Update(dt);
  if (m_console && GetInputManager()->GetState(cInputManager::kKeyboard).IsPressed(kKeyF1)) {
    m_console->SetVisible(!m_console->IsVisible());
    // Cleared on opening and on closing, so a half-typed word does not come back.
    m_console->SetText(u"");
  }
  // The check stays pending until all of these hold in one update. The last test ties it to the
  // disabling done in Show: if something else has enabled the menu meanwhile, the prompt does not
  // run.
  if (!IsMessageBoxVisible() && m_nameCheckPending && m_logoEnded && GetState() == gfsWorking && !IsEnabled()) {
    m_nameCheckPending = false;
    SetEnabled(true);
    RunNamePrompt();
  }
  // OnStart sets the flag and starts the animation in the same call, so the first update that
  // finds it not playing takes it as ended. A scene without "game_start" therefore starts the game
  // at the next update.
  if (m_startRequested && !IsAnimationPlaying(this, "game_start")) {
    SetEnabled(true);
    // Cleared before the event is raised, so one click raises "on_game" once.
    m_startRequested = false;
    // The last step of this update: the listener may change the menu's state, and the welcome line
    // is left for the next update.
    Raise(m_onGame);
    return;
  }
  UpdateWelcomeLine();
}

void cGameMainMenu::UpdateWelcomeLine() {
  const std::u16string name = GetProfileManager()->GetCurrentName();
  // Called on every update, but goes on only when the name differs from the cached one. Without a
  // welcome text it also stops here, so "on_change_profile" is not raised.
  if (name == m_cachedName || !m_welcomeText) return;
  m_cachedName = name;
  if (name.empty()) {
    m_welcomeText->SetVisible(false);
    return;
  }
  m_welcomeText->SetVisible(true);
  // Only the name is put into visual order; prefix and suffix are used as the text table gives
  // them. A space is added before the name but none after it: "Hello", "Ann" and "!" give "Hello
  // Ann!", so a suffix that needs a space must bring its own.
  SetWideStringProperty(m_welcomeText, "text", m_welcomePrefix + u" " + ToVisualOrder(name) + m_welcomeSuffix);
  Raise(m_onChangeProfile);
}

void cGameMainMenu::OnStateChanged(int state) {
  // The state is tested first, so other states leave the flag set. The exchange reads and clears
  // it in one step, so two menus cannot both run the check.
  if (state != gfsWorking || !s_soundCheckPending.exchange(false)) return;
  bool told = false;
  if (cSoundManager* sound = cSoundManager::Existing(); sound && !sound->IsDeviceReady()) {
    ShowMessageOkById("sound_error_title", "sound_error_text");
    told = true;
  }
  if (cProfileManager::IsCheatMode()) cProfileManager::SwitchCheatMode(true, !told, true);
}

void cGameMainMenu::RunNamePrompt() {
  cProfileManager* profiles = GetProfileManager();
  // With a current player, or without a profile window, no name is asked for; ReportDamaged below
  // runs in either case.
  if (profiles->GetCurrentName().empty() && m_profileSlot.GetForm()) {
    DK_LOG("Main menu: asking for a player name");
    auto accept = SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) {
      const std::string typed = GetEditBoxText();
      const std::u16string name = StringToWide(typed);
      cProfileManager* manager = GetProfileManager();
      if (manager->CreateProfile(name) && manager->SelectProfile(name))
        DK_LOG("Main menu: new player \"%s\"", typed.c_str());
    }));
    // Cancelling leads to the quit question, not into the menu: "Yes" stops the application
    // through AskQuit, and "No" opens the name prompt again.
    auto cancel = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
      ShowMessageYesNo(MenuText("exit_title"), MenuText("quit_game"),
                       SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { AskQuit(nullptr); })),
                       SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { RunNamePrompt(); })));
    }));
    ShowEditBox(MenuText("enter_title"), MenuText("enter_your_name"), WideToString(MenuText("default_player_name")),
                accept, cancel, SharedPtr<cObjectHandler>());
    // With m_namePromptCancelAllowed false the button stays in the window but is disabled, which
    // leaves entering a name as the way on.
    if (cEditBoxWindow* edit = GetMessageWindows().edit)
      if (cGameObject* cancelButton = edit->FindChildRecursive("cancel"))
        cancelButton->SetEnabled(m_namePromptCancelAllowed);
  }
  profiles->ReportDamaged();
}

void cGameMainMenu::AskQuit(cGameObject* sender) {
  // The "Yes" handlers here and in RunNamePrompt come back with null through the virtual call, so
  // an override of AskQuit has to keep null as the confirmed case.
  if (!sender) {
    DK_LOG("Main menu: quitting");
    if (cWin32Application* app = cWin32Application::Existing()) app->Stop();
    return;
  }
  DK_LOG("Main menu: quit asked");
  ShowMessageYesNo(MenuText("exit_title"), MenuText("quit_game"),
                   SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { AskQuit(nullptr); })),
                   SharedPtr<cObjectHandler>());
}

void cGameMainMenu::OnStart(cGameObject*) {
  // A second click while "game_start" plays is ignored, so sound, animation and report happen once
  // per start.
  if (m_startRequested) return;
  SetEnabled(false);
  MenuSoundHandle(m_startSound, false);
  m_startRequested = true;
  PlayAnimation(this, "game_start");
  Report(kTokenStart);
}

void cGameMainMenu::OnOptions(cGameObject*) {
  if (cGameForm* options = m_optionsSlot.GetForm()) {
    options->MoveInParent(false);
    options->Show();
  }
  // Raised and reported even when the slot holds no window, so a listener can still answer the
  // button.
  Raise(m_onOptions);
  Report(kTokenOptions);
}

// Without a profile window there is nothing to show: nothing happens.
void cGameMainMenu::OnProfileSelect(cGameObject*) {
  auto* profiles = dynamic_cast<cProfileMenu*>(m_profileSlot.GetForm());
  if (!profiles) return;
  profiles->MoveInParent(false);
  profiles->Show();
  // Assigned at each opening, replacing whatever "on_back" handler the window had; coming back
  // then refreshes the rating button.
  profiles->GetEventSlot("on_back") =
      SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { RefreshPromoButtons(false); }));
  profiles->SetCancelAllowedWithoutProfiles(false);
  Raise(m_onProfile);
  Report(kTokenProfile);
}

void cGameMainMenu::OnSubscribe(cGameObject*) { Report(kTokenSubscribe); }

void cGameMainMenu::OnMoreGames(cGameObject* sender) { GetPromoButtons()->OnMoreGames(sender); }

cGameObject* cGameMainMenu::GetMoreGamesBadge() {
  // The badge is looked for in two layouts: the button directly under the menu, or inside
  // "main_menu_back". With neither, the result is null.
  if (cGameObject* badge = FindChildByPath("more_games/mark")) return badge;
  return FindChildByPath("main_menu_back/more_games/mark");
}

void cGameMainMenu::RefreshPromoButtons(bool) {
  if (m_ratingButton) m_ratingButton->SetVisible(!GetRatePrompt()->IsRated());
}

void cGameMainMenu::OnRating(cGameObject*) {
  cRatePrompt* prompt = GetRatePrompt();
  // Set before the prompt is opened, so its answer finds the listener in place.
  prompt->SetListener([this](int result) {
    if (m_ratingButton) m_ratingButton->SetVisible(result == 1 || result == 2);
  });
  prompt->ShowFromMenu();
  Report(kTokenRating);
}

void cGameMainMenu::OnCheats(cGameObject*) {
  cProfileManager::SwitchCheatMode(!cProfileManager::IsCheatMode(), true, true);
  if (cGameObject* jump = FindChildRecursive("jump")) jump->SetVisible(cProfileManager::IsCheatMode());
}

void cGameMainMenu::OnJump(cGameObject*) {
  if (cGameForm* slots = m_saveSlotsSlot.GetForm()) slots->Show();
}

// The link comes from the user's configuration: it opens only as an
// http(s) address.
void cGameMainMenu::OnAppStore(cGameObject*) {
  const std::string link = GetApplicationConfig()->GetString("app_link");
  if (!link.empty()) OpenUrl(link);
}

// The typed word, or the word after one stray first character, must match
// exactly. A miss is logged without the text: near misses are secrets too.
void cGameMainMenu::OnCheatWord(cGameObject* field) {
  const std::u16string text = StringToWide(GetStringProperty(field, "text"));
  // With the word "lamp", "lamp" and "xlamp" match but "xxlamp" does not. The empty test guards
  // substr(1), which throws on an empty string.
  const bool match = text == m_cheatWord || (!text.empty() && text.substr(1) == m_cheatWord);
  if (match) {
    cProfileManager::SwitchCheatMode(true, true, false);
    if (cWin32Application* app = cWin32Application::Existing()) app->SetTitleUtf8("Cheat mode");
  } else {
    DK_LOG("Cheat word rejected");
  }
  // The console is put away after a miss too, so each new try starts by opening it again.
  if (field) field->SetVisible(false);
}
