/*
 * Builds the bonus section as a tab control over pages and looks after the menu music while a
 * bonus track plays. The constructor adds a page for each tab button found in the scene and fills
 * it with a gallery or a loaded scene. Show then switches the children on by the player's
 * progress, and OnInput answers a press on a locked one with a message. The track lines report
 * through events: OnTrackPlay notes where the menu music was, and OnTrackStop, also reached from
 * Hide, resumes it there.
 */
#include "gui/ExtraContentForm.h"

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "gui/cActivateObject.h"
#include "gui/cMinigameForm.h"
#include "gui/cMovieGalleryForm.h"
#include "gui/cPicturesForm.h"
#include "gui/cSlideShowForm.h"
#include "minigame/MinigameSettings.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/cGameProfile.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

// The values index kTabRows, and FillPage switches on them, so both lists must keep the same
// order.
enum eTabRow { kTabWallpapers, kTabOuttakes, kTabMusic, kTabVideo, kTabMinigames, kTabConceptArt };

struct sTabRow {
  const char* button;
  const char* page;
  float depth;
  const char* pictures;  // the gallery's, or the content scene
};

// In the order the tabs are added; the first one found opens first.
constexpr sTabRow kTabRows[] = {
    {"wallpapers", "wallpapers form", -125.0f, "extracontent_wallpapers"},
    {"outtakes", "outtakes gallery form", -100.0f, "extracontent_outtakes"},
    {"music", "music form", -150.0f, "extracontent_tracklist"},
    {"video", "video form", -175.0f, "extracontent_video"},
    {"minigames", "minigames form", -225.0f, "extracontent_minigames"},
    {"conceptart", "concept-art form", -200.0f, "extracontent_conceptart"},
};

// A picture page: its viewer gets the preview menu, in which only the
// wallpapers keep the "set" (as desktop wallpaper) button.
void AddSlideShow(cGameObject* page, const char* pictures, bool canSetWallpaper) {
  auto* gallery = new cSlideShowForm("gallery", page);
  cPicturesForm* viewer = gallery->GetViewer();
  // The menu has to be in place before "set" is looked up, because the button belongs to it.
  viewer->SetMenu("extracontent_preview");
  SetObjectVisible(viewer->FindChildRecursive("set"), canSetWallpaper);
  SetObjectVisible(viewer->FindChildRecursive("dark"), true);
  gallery->SetProperty("pictures", pictures);
}

constexpr float kMenuMusicFadeIn = 0.5f;

}  // namespace

// The base step runs first so that the enabling here has the last word; every state but gfsWorking
// disables the page.
void cExtraContentPage::SelectState(int state) {
  cFadingForm::SelectState(state);
  SetEnabled(state == gfsWorking);
}

ExtraContentForm::ExtraContentForm(const std::string& name, cGameObject* parent)
    : cPopupForm(name, parent, "extracontent_diary") {
  // The buttons that AddTabs looks for come with the scene named to the base constructor, so they
  // are already children of the form here.
  m_tabControl = new cActivateObject("tab_control", this);
  m_tabControl->SetClickSound("paper");
  AddTabs();
  // Index 0 counts the tabs added, not the rows of the table: without a "wallpapers" button it is
  // the outtakes page.
  m_tabControl->Select(0, false);
  cMatrix4 local;
  // The z scale of 0.01 flattens the section. Pages at depths -100 to -225 end up between -1001
  // and -1002.25 in the parent's space but keep their order.
  local.SetScaleTranslation(cVector3(0.0f, 0.0f, -1000.0f), cVector3(1.0f, 1.0f, 0.01f));
  GetTransform().m_local = local;
  // m_local is written directly, so the world matrix must be marked as out of date by hand.
  GetTransform().m_worldDirty = true;
  // Its depth would draw it over the message windows that tell of locked
  // elements and saved songs: the section and what it built draw first.
  SetSortOrder(-1);
}

ExtraContentForm::~ExtraContentForm() = default;

void ExtraContentForm::AddTabs() {
  for (int row = 0; row < int(std::size(kTabRows)); ++row) {
    cGameObject* button = FindChild(kTabRows[row].button);
    // A tab without a button gets no page either, and the tabs after it move up by one index.
    if (!button) continue;
    auto* page = new cExtraContentPage(kTabRows[row].page, this);
    // After the content: a scene loaded into the page brings its own matrix.
    FillPage(row, page);
    SetObjectLocalTranslation(page, cVector3(0.0f, 0.0f, kTabRows[row].depth));
    m_tabControl->AddTab(button, page);
  }
  // Each tab's hint is looked up once; Update shows it under the cursor.
  for (size_t i = 0; i < m_tabControl->GetTabCount(); ++i) {
    // Goes by the tab control's own list rather than kTabRows, since rows may have been left out.
    cGameObject* button = m_tabControl->GetTabButton(i);
    m_tabHints.push_back({button, button->FindChildRecursive("hint")});
    SetObjectVisible(m_tabHints.back().hint, false);
  }
}

// The slide shows, the movies and the minigames get a gallery object that takes its content
// through "pictures"; the music page has the scene loaded straight into it.
void ExtraContentForm::FillPage(int row, cGameObject* page) {
  const char* pictures = kTabRows[row].pictures;
  switch (row) {
    case kTabWallpapers:
    case kTabOuttakes:
    case kTabConceptArt:
      AddSlideShow(page, pictures, row == kTabWallpapers);
      break;
    case kTabMusic:
      // A missing track list leaves the page empty.
      if (LoadSceneInto(*page, pictures)) BindTrackEntries(page);
      break;
    case kTabVideo:
      (new cMovieGalleryForm("gallery", page))->SetProperty("pictures", pictures);
      break;
    case kTabMinigames:
      (new cMinigameForm("minigames gallery", page))->SetProperty("pictures", pictures);
      break;
    default:
      break;
  }
}

void ExtraContentForm::BindTrackEntries(cGameObject* page) {
  // The lines must be numbered without gaps. With track_1, track_2 and track_4 present, only the
  // first two are bound.
  for (char digit = '1'; digit <= '9'; ++digit) {
    cGameObject* entry = page->FindChildRecursive(std::string("track_") + digit);
    if (!entry) break;
    // The handlers keep a plain pointer to this form, so the entries must not outlive it; they sit
    // in a page below it.
    entry->GetEventSlot("on_play") = MakeSharedObjectHandler([this](cGameObject* line) { OnTrackPlay(line); });
    entry->GetEventSlot("on_stop") = MakeSharedObjectHandler([this](cGameObject* line) { OnTrackStop(line); });
    entry->GetEventSlot("on_save") = MakeSharedObjectHandler([this](cGameObject* line) { OnTrackSaved(line); });
  }
}

void ExtraContentForm::Show() {
  cGameProfile* profile = GetCurrentGameProfile();
  // Without a profile both flags are false, so the children bound to progress stay locked.
  const bool ce = profile && profile->IsCeMode();
  const bool finished = profile && profile->IsCeFinished();
  // Progress is read again at each Show, so something unlocked since the last visit opens now. A
  // child with another "activate" value, or none, keeps its state.
  for (cGameObject* child : GetChildren()) {
    const std::string rule = GetStringProperty(child, "activate");
    if (rule == "always")
      child->SetEnabled(true);
    else if (rule == "se_finished")
      child->SetEnabled(ce);
    else if (rule == "ce_finished")
      child->SetEnabled(finished);
  }
  cPopupForm::Show();
}

bool ExtraContentForm::OnInput() {
  // The section is still coming in: nothing below may take the click.
  if (GetState() == gfsAppear) return true;
  if (GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0)) {
    for (cGameObject* child : GetChildren()) {
      // Enabled children are left to handle their own clicks; this loop only explains the locked
      // ones.
      if (child->IsEnabled() || !IsMouseOverObject(child)) continue;
      const std::string rule = GetStringProperty(child, "activate");
      if (rule == "se_finished") {
        ShowMessageOkById("", "extracontent_open_text");
        break;
      }
      if (rule == "ce_finished") {
        ShowMessageOkById("", "extracontent_full_text");
        break;
      }
    }
  }
  cPopupForm::OnInput();
  return false;
}

bool ExtraContentForm::IsActive() {
  if (IsMessageBoxVisible()) return false;
  cGameObject* top = GetSceneManager()->GetModalTop();
  return !top || top == this;
}

void ExtraContentForm::Update(float dt) {
  const bool active = IsActive();
  // Set on each frame, so a hint also goes away when a message window opens while the cursor rests
  // on its tab.
  for (const sTabHint& tab : m_tabHints) SetObjectVisible(tab.hint, active && IsMouseOverObject(tab.button));
  cPopupForm::Update(dt);
}

void ExtraContentForm::Hide() {
  cPopupForm::Hide();
  // Leaving the section counts as stopping the track, so the menu music comes back even if the
  // player never pressed stop.
  if (m_playingEntry) OnTrackStop(m_playingEntry);
}

void ExtraContentForm::OnTrackPlay(cGameObject* entry) {
  // The position is taken only when the menu music is first displaced. If it was at 42 and a
  // second track starts without a stop in between, 42 is kept rather than a position within the
  // first track.
  if (!m_menuMusicSuspended) {
    m_menuMusicPos = GetSoundPlayer()->GetMusicPosition();
    m_menuMusicSuspended = true;
  }
  m_playingEntry = entry;
}

void ExtraContentForm::OnTrackStop(cGameObject*) {
  // A stop without a play before it must not restart the menu track, so the flag guards the
  // restart and is cleared with it.
  if (m_menuMusicSuspended) {
    cSoundPlayer* player = GetSoundPlayer();
    player->StopMusic(0.0f);
    m_menuMusicSuspended = false;
    cSoundRef menuTrack;
    menuTrack.SetByName(kMenuTrack);
    player->PlayMusicFrom(menuTrack, m_menuMusicPos, kMenuMusicFadeIn, 1.0f, true);
  }
  m_playingEntry = nullptr;
}

void ExtraContentForm::OnTrackSaved(cGameObject* entry) {
  // The entry has to set "is_saved" before it raises "on_save"; anything but exactly "true", a
  // missing value included, is reported as a failure.
  const bool saved = GetStringProperty(entry, "is_saved") == "true";
  // Names from data, kept to one log line.
  const std::string track = Printable(GetStringProperty(entry, "track"));
  const std::string saveName = Printable(GetStringProperty(entry, "save_name"));
  if (saved) {
    DK_LOG("Successfully saved track \"%s\" as \"%s\"", track.c_str(), saveName.c_str());
    ShowMessageOkById("", "music_saved_to_my_music");
  } else {
    DK_LOG("FAILED when saving track \"%s\" as \"%s\"", track.c_str(), saveName.c_str());
    ShowMessageOkById("", "error_music_not_saved_to_my_music");
  }
}
