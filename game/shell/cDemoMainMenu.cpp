#include "shell/cDemoMainMenu.h"

#include "foundation/Log.h"
#include "gui/MainMenuExtras.h"
#include "scene/cGameCheckBox.h"
#include "scene/cGameComponent.h"
#include "scene/cSceneManager.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScoresForm.h"

namespace {

const char* const kDemoMenuRecord = "mainmenu";

void PlayDemoMenuObject(cGameObject* menu, const char* name, const char* motion) {
  if (cGameObject* object = menu->FindChildRecursive(name))
    if (cGameComponent* component = object->GetComponent()) component->Play(motion);
}

}  // namespace

cDemoMainMenu::cDemoMainMenu(const std::string& name, cGameObject* parent) : cGameMainMenu(name, parent) {
  m_menuMusic.SetByName("demo_music");
  // A first player must give a name: the prompt cannot be cancelled.
  m_namePromptCancelAllowed = false;
  if (cSceneManager* scene = cSceneManager::Existing())
    m_highScores = new cHighScoresForm(scene->GetDefaultCamera());
  GetEventSlot("on_high_score") = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
    DK_LOG("Menu: \"high_score\" chosen");
    if (m_highScores) m_highScores->Show();
  }));
  BindBannersBox();
}

void cDemoMainMenu::Show() {
  cGameMainMenu::Show();
  GetMainMenuExtras()->SubscribeNewsletter(this);
  // The title's sparkle, the chimney's smoke and the portal play while the
  // menu stands, as the first room will play them.
  PlayDemoMenuObject(this, "title_sparkle", "menu_sparkle");
  PlayDemoMenuObject(this, "chimney_smoke", "play");
  PlayDemoMenuObject(this, "portal", "portal_glow");
}

void cDemoMainMenu::Hide() {
  GetMainMenuExtras()->SubscribeNewsletter(nullptr);
  cGameMainMenu::Hide();
}

// As the game's menu: the options window's extra buttons close it.
void cDemoMainMenu::OnOptions(cGameObject* sender) {
  GetMainMenuExtras()->Attach(GetOptionsWindow());
  cGameMainMenu::OnOptions(sender);
}

// The choice is logged as visibility commands in the player's record, which
// is replayed whenever the menu is built, so it is kept across runs.
void cDemoMainMenu::BindBannersBox() {
  cGameProfile* profile = GetCurrentGameProfile();
  auto* box = dynamic_cast<cGameCheckControl*>(FindChildRecursive("banners"));
  if (!box) return;
  box->SetChecked(true);
  if (profile) {
    LocationFormProfile& record = profile->GetLocationRecord(kDemoMenuRecord);
    record.SetForm(this);
    record.Replay();
    record.DetachForm();
    box->SetChecked(record.m_commands.empty() || record.GetLastVisibility("menu.banner_left"));
  }
  box->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([this, box](cGameObject*) {
                         cGameProfile* player = GetCurrentGameProfile();
                         if (!player) return;
                         LocationFormProfile& record = player->GetLocationRecord(kDemoMenuRecord);
                         record.SetForm(this);
                         for (const char* banner : {"menu.banner_left", "menu.banner_right"})
                           record.AddBoolCommand(rcVisible, banner, box->IsChecked());
                         record.DetachForm();
                         DK_LOG("Menu: banners %s", box->IsChecked() ? "shown" : "hidden");
                       })));
}
