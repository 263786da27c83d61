/*
 * Plays a movie full screen, holding back the game's sound and input meanwhile. SetMovie hands the
 * name to the player object and starts the play clip on the form; that clip, not the player,
 * decides when the movie counts as over. Update watches it and, once it has stopped, marks the
 * movie finished and hides the form if a close was requested. Without a request the form stays
 * open after the clip ends. Show and Hide form a pair over the modal stack, the paused sounds and
 * the house button.
 */
#include "gui/cMoviePlayerForm.h"

#include "devtools/CheatMode.h"
#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "foundation/cInputManager.h"
#include "gamepanel/cGamePanel.h"
#include "graphics/cDirectXGraphics.h"
#include "location/cGameViewport.h"
#include "movie/cRectMoviePlayer.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cSimpleFormList.h"
#include "sound/cSoundPlayer.h"

namespace {

// At this alpha or below the skip button counts as invisible and does not change the cursor.
constexpr float kMovieSkipMinAlpha = 0.0001f;

// Null without a game screen, so callers must test the result.
cMusicManagerBase* MovieFormGameMusic() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetMusicManager() : nullptr;
}

void SetMovieHouseButtonEnabled(bool enabled) {
  if (cGamePanel* panel = FindGamePanel()) panel->SetHouseEnabled(enabled);
}

}  // namespace

cMoviePlayerForm::sHalfSize cMoviePlayerForm::ComputeCursorHalfSize(int contentWidth, int contentHeight, int width,
                                                                    int height, int backBufferWidth,
                                                                    int backBufferHeight) {
  // Example: content 800x600 gives halves 400 and 300. With a 1600x800 viewport (aspect 2) and a
  // back buffer of 1600x600 only the height is short, so it becomes 400 / 2 = 200. With 1024x600
  // both are short: the width becomes 300 * 2 = 600, and the height, taken from that new width,
  // stays 300.
  sHalfSize half{contentWidth * 0.5f, contentHeight * 0.5f};
  // Keeps a zero height out of the division; the plain content halves are returned.
  if (width <= 0 || height <= 0) return half;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (backBufferWidth < width) half.width = half.height * aspect;
  if (backBufferHeight < height) half.height = half.width / aspect;
  return half;
}

cMoviePlayerForm::cMoviePlayerForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
  BindStringPropertyMethods(GetProperties().GetBindings(), "movie", this, nullptr, &cMoviePlayerForm::SetMovie);
  // Only Hide ends the working state, whatever the model's clips do.
  m_noWorkingAnimation = true;
  if (!LoadSceneInto(*this, kModelName)) DK_WARNING("Movie form: model \"%s\" not found", kModelName);
  // A form that has played nothing yet reads as finished.
  SetFinished(true);
}

cMoviePlayerForm::~cMoviePlayerForm() {
  // The modal stack must not keep a pointer to a deleted form. The scene manager may already be
  // gone by now, hence the test.
  if (cSceneManager* scene = cSceneManager::Existing()) scene->SetModal(this, false);
}

void cMoviePlayerForm::OnLoaded() {
  cGameForm::OnLoaded();
  m_movie = FindChildRecursive("movie");
  m_skip = FindChildRecursive("skip");
  m_viewport = FindChildRecursive("viewport");
  if (!m_skip) return;
  cMoviePlayerForm* self = this;
  m_skip->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) { self->OnSkip(); })));
}

void cMoviePlayerForm::SetFinished(bool finished) {
  SetStringPropertyFromString(this, "finished", finished ? "true" : "false");
}

// The flag lives as text in the form's properties; anything but the exact word "true" means not
// finished.
bool cMoviePlayerForm::IsFinished() { return GetStringProperty(this, "finished") == "true"; }

void cMoviePlayerForm::SetMovie(const std::string& name) {
  m_movieName = name;
  // For the name "intro" the player gets the video "intro" and the subtitles "intro_subtitles".
  SetStringPropertyFromString(m_movie, "video", name);
  SetStringPropertyFromString(m_movie, "subtitle", name + "_subtitles");
  PlayAnimation(this, kPlayClip);
}

void cMoviePlayerForm::PlayMovie(cGameObject* owner, const std::string& name, bool skipAtOnce) {
  if (!owner) return;
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  if (cHintButtonBase* hint = panel ? panel->GetHintButton() : nullptr) hint->Reset();
  // Drops a request left from an earlier movie, which would otherwise close this one as soon as
  // its clip stops.
  m_closeRequested = false;
  SetMovie(name);
  SetFinished(false);
  cSimpleFormList* forms = screen ? screen->GetSimpleFormList() : nullptr;
  // When this form is the one registered in the screen's form list, the list shows it. Otherwise
  // it shows itself, unless it is already appearing or open.
  if (forms && forms->FindForm(cSimpleFormList::kMovieFormName) == this)
    forms->ShowForm(cSimpleFormList::kMovieFormName);
  else if (GetState() != gfsAppear && GetState() != gfsWorking)
    Show();
  PlayAnimation(this, kShowSkipClip);
  // Has to come last: Show and the line above both start this clip from its entrance.
  if (skipAtOnce) SetAnimationToEnd(this, kShowSkipClip);
}

// Does not hide the form itself. Stopping the clip and leaving the request lets the next Update
// take the same closing path as a movie that ran out.
void cMoviePlayerForm::OnSkip() {
  m_closeRequested = true;
  StopAnimation(this, kPlayClip);
  SetFinished(true);
}

void cMoviePlayerForm::Show() {
  SetFinished(false);
  PlayAnimation(this, kShowSkipClip);
  if (m_skip) m_skip->SetVisible(true);
  FitViewportAndCursor();
  FitRectPlayer();
  GetSoundPlayer()->PauseAll();
  // In a game the music manager is paused and the house button locked; elsewhere the sound
  // player's current music is stopped, and Hide starts it again.
  if (GetGameMainForm()) {
    if (cMusicManagerBase* music = MovieFormGameMusic()) music->Pause();
    SetMovieHouseButtonEnabled(false);
  } else {
    GetSoundPlayer()->StopCurrentMusic(0.0f);
  }
  cGameForm::Show();
  // Only the movie and its skip button take input while it plays: the panel
  // and the location under it wait. Hide leaves the modal stack again.
  if (cSceneManager* scene = cSceneManager::Existing()) scene->SetModal(this, true);
}

void cMoviePlayerForm::FitViewportAndCursor() {
  auto* viewport = dynamic_cast<cGameViewport*>(m_viewport);
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  if (!viewport || !graphics) return;
  const int width = graphics->GetWidth();
  const int height = graphics->GetHeight();
  viewport->SetMode(width, height);
  const int32_t* content = graphics->GetGameRect();
  const platform::cRenderDevice* device = graphics->GetDevice();
  // Without a device the back buffer is taken to be as large as the viewport, so neither side of
  // the cursor's rectangle is corrected.
  const int backWidth = device ? static_cast<int>(device->BackBufferWidth()) : width;
  const int backHeight = device ? static_cast<int>(device->BackBufferHeight()) : height;
  const sHalfSize half =
      ComputeCursorHalfSize(content[2] - content[0], content[3] - content[1], width, height, backWidth, backHeight);
  if (cCursorSystem* cursor = cCursorSystem::Existing())
    cursor->SetCameraRect(-half.width, half.width, -half.height, half.height, viewport->GetViewport());
}

cBox3 cMoviePlayerForm::ComputeMovieRect(int width, int height) {
  // The division is on integers: 1366x767 gives halves 683 and 383, so the rectangle is 766 high
  // and one row is lost.
  const float halfWidth = static_cast<float>(width / 2);
  const float halfHeight = static_cast<float>(height / 2);
  return cBox3(cVector3(-halfWidth, -halfHeight, 0.0f), cVector3(halfWidth, halfHeight, 0.0f));
}

void cMoviePlayerForm::FitRectPlayer() {
  // Another kind of player object fails the cast and keeps its own placement.
  auto* player = dynamic_cast<cRectMoviePlayer*>(m_movie);
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  if (player && graphics) player->GetSink().SetRect(ComputeMovieRect(graphics->GetWidth(), graphics->GetHeight()));
}

void cMoviePlayerForm::Update(float dt) {
  cGameForm::Update(dt);
  if (IsAnimationPlaying(this, kPlayClip)) return;
  SetFinished(true);
  // A form already closing or not visible is left alone, and the request is cleared before Hide so
  // that it closes the form once.
  if (!m_closeRequested || GetState() == gfsDisappear || !IsVisible()) return;
  m_closeRequested = false;
  Hide();
  GameMainForm* screen = GetGameMainForm();
  // In a game the music resumes here rather than in Hide, and only while there is a current
  // location.
  if (screen && screen->GetCurrentLocation())
    if (cMusicManagerBase* music = MovieFormGameMusic()) music->Resume();
}

void cMoviePlayerForm::Hide() {
  if (m_skip) m_skip->SetVisible(false);
  // Hide can come before the clip has ended; whoever polls "finished" must still see the movie as
  // over.
  SetFinished(true);
  cGameForm::Hide();
  GetSoundPlayer()->ResumeAll();
  if (GetGameMainForm())
    SetMovieHouseButtonEnabled(true);
  else
    GetSoundPlayer()->StartCurrentMusic(0.0f);
  if (cSceneManager* scene = cSceneManager::Existing()) scene->SetModal(this, false);
}

void cMoviePlayerForm::OnFinished() {
  cGameForm::OnFinished();
  if (cCursorSystem* cursor = cCursorSystem::Existing()) cursor->UseSceneCamera();
}

bool cMoviePlayerForm::OnInput() {
  cInputManager* input = GetInputManager();
  // The key fires the button's own event, so both ways of skipping run the same handler.
  if (IsCheatMode() && m_skip && input->GetState(cInputManager::kKeyboard).IsPressed(kSkipKey))
    m_skip->FireEvent("on_click");
  ShowSkipCursor();
  return false;
}

void cMoviePlayerForm::ShowSkipCursor() {
  GameMainForm* screen = GetGameMainForm();
  const bool overSkip = m_skip && m_skip->GetProperties().IsEffectiveVisible() &&
                        m_skip->GetTransform().GetAlpha() > kMovieSkipMinAlpha && IsMouseOverObject(m_skip);
  if (overSkip) {
    if (screen)
      screen->SetCursorName("finger");
    else if (cCursorSystem* cursor = cCursorSystem::Existing())
      cursor->SetCursor("finger");
  } else if (!screen) {
    // With no game screen this method also has to set the plain cursor back once the mouse leaves
    // the button.
    if (cCursorSystem* cursor = cCursorSystem::Existing()) cursor->SetCursor("cursor");
  }
}
