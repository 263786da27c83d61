/*
 * Plays one clip from a scene and then hands control back through a callback. Play builds the
 * object and starts the clip, Update watches for its end or for a skip, and Finish is the common
 * way out, guarded by m_finished.
 */
#include "shell/cIntroMovie.h"

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

constexpr int kIntroEscapeKey = 0x01;
constexpr int kIntroLeftButton = 0;

bool IntroSkipAsked() {
  cInputManager* input = GetInputManager();
  return input->GetState(cInputManager::kKeyboard).IsPressed(kIntroEscapeKey) ||
         input->GetState(cInputManager::kMouse).IsPressed(kIntroLeftButton);
}

}  // namespace

cIntroMovie::cIntroMovie(cGameObject* parent, std::function<void()> done)
    : cGameObject("intro_movie", parent), m_done(std::move(done)) {}

void cIntroMovie::Play(std::function<void()> done) {
  cSceneManager* scene = GetSceneManager();
  cSceneResource* resource = cSceneResource::Find("intro");
  if (!resource) {
    DK_WARNING("Intro scene \"intro\" is missing");
    // No object exists yet, so the callback is called directly.
    done();
    return;
  }
  auto* intro = new cIntroMovie(scene->GetDefaultCamera(), std::move(done));
  cGameObject* root = scene->CreateObject(resource->GetRootNode(), intro);
  cResourceManager::ReleaseResource(resource);
  intro->m_movie = root ? root->FindChild("movie") : nullptr;
  if (intro->m_movie) intro->m_movie->GetMotion().Play("movie_play");
  DK_LOG("Intro movie: playing");
  // A missing movie or a clip that did not start ends here. Update relies on this when it uses
  // m_movie without a null test, since m_finished is then already set.
  if (!intro->m_movie || !intro->m_movie->GetMotion().IsPlaying("movie_play")) intro->Finish();
}

void cIntroMovie::Update(float dt) {
  // The skip is read before the movie's frame, so the click that skips it
  // reaches nothing else.
  if (!m_finished && (IntroSkipAsked() || !m_movie->GetMotion().IsPlaying("movie_play"))) Finish();
  if (!m_finished) cGameObject::Update(dt);
}

void cIntroMovie::Finish() {
  if (m_finished) return;
  // Set before the callback runs, so a second call cannot repeat it.
  m_finished = true;
  DK_LOG("Intro movie: done");
  if (m_movie) m_movie->GetMotion().StopAll();
  // Finish can run inside this object's own Update and still reads m_done below, so the deletion
  // has to be deferred.
  DeleteLater();
  if (m_done) m_done();
}
