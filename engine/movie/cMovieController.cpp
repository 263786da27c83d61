/*
 * Plays a movie resource, with an optional companion for its alpha, into one texture on the first
 * stage of the sink's material. Open finds the resources, makes the texture and creates the sound;
 * Play rewinds, Update advances the sources and then the subtitles, and Render brings the texture
 * up to date before the sink draws. The play state sits in a cursor, the sound source's while
 * there is one and otherwise m_ownCursor, so playback calls go through ActiveCursor. Close undoes
 * Open and also runs at the start of every Open.
 */
#include "movie/cMovieController.h"

#include "graphics/cDirectXTexture.h"
#include "graphics/cMaterial.h"
#include "movie/WebmStream.h"
#include "movie/cVideoSink.h"
#include "movie/cWebmResource.h"
#include "movie/cWebmSound.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundSource.h"

namespace {

cWebmResource* FindMovieResource(const std::string& name) {
  return static_cast<cWebmResource*>(GetWebmRegistry().Find(name));
}

// Clears the caller's pointer as well, so a repeated Close does not release the resource twice.
void ReleaseMovieResource(cWebmResource*& resource) {
  if (resource) cResourceManager::ReleaseResource(resource);
  resource = nullptr;
}

}  // namespace

cMovieController::~cMovieController() { Close(); }

void cMovieController::SetSink(cVideoSink* sink) {
  if (m_sink) m_sink->Detach(this);
  m_sink = sink;
  if (m_sink) m_sink->Attach(this);
}

bool cMovieController::HasSound() const {
  // A sound manager that has gone took its sources along.
  return m_sound && cSoundManager::IsManagerAlive() && cSoundManager::GetGeneration() == m_soundGeneration;
}

// Has to be asked anew at each use: the answer changes to m_ownCursor once the sound manager has
// gone or been replaced.
cSoundReadState& cMovieController::ActiveCursor() { return HasSound() ? m_sound->GetReadState() : m_ownCursor; }

cMovieSource* cMovieController::Source() const { return m_video ? m_video->GetMovieSource() : nullptr; }

cMovieSource* cMovieController::AlphaSource() const { return m_alpha ? m_alpha->GetMovieSource() : nullptr; }

WebmStream* cMovieController::GetStream() { return m_video ? cWebmSound::StreamOf(ActiveCursor()) : nullptr; }

void cMovieController::DestroySound() {
  // A source whose manager has gone is just forgotten, as it no longer exists.
  if (HasSound()) GetSoundManager()->DestroySource(m_sound);
  m_sound = nullptr;
}

// Every play's stream reads its resource's file, so streams go before the
// resources, and the texture leaves the lock and the sink's material first.
void cMovieController::Close() {
  // Stop still needs the sources and the cursors, so it comes before anything is released.
  Stop();
  DestroySound();
  m_ownCursor.m_playData.Reset();
  m_alphaCursor.m_playData.Reset();
  ReleaseMovieResource(m_video);
  ReleaseMovieResource(m_alpha);
  m_lock.Clear();
  // The stage is emptied only if it still holds this movie's texture; another texture put there
  // since is left alone.
  if (m_sink)
    if (SharedPtr<cMaterial> material = m_sink->GetMaterial(); material && !material->m_stages.empty())
      if (material->m_stages[0].GetDeviceTexture() == m_texture.get()) material->m_stages[0].SetDeviceTexture(nullptr);
  m_texture.reset();
}

void cMovieController::Open(const std::string& name) {
  Close();
  m_video = FindMovieResource(name);
  // For "intro" the companion is "intro_alpha"; when none is found, m_alpha stays null and the
  // movie is drawn opaque.
  m_alpha = m_video ? FindMovieResource(name + "_alpha") : nullptr;
  m_subtitles.DropCurrent();
  CreateTexture();
  if (!m_video || !Source()) return;
  cSoundRef sound;
  sound.SetByName(name);
  m_sound = GetSoundManager()->CreateSource(sound, false);
  // HasSound compares this number later, so a source from an earlier manager is not taken for a
  // live one.
  m_soundGeneration = cSoundManager::GetGeneration();
  if (m_sink) {
    const platform::sRdRect rect = Source()->GetRect();
    m_sink->SetVideoSize(rect.right - rect.left, rect.bottom - rect.top);
  }
}

void cMovieController::CreateTexture() {
  if (!Source()) return;
  m_texture.reset(Source()->CreateTexture(m_alpha != nullptr));
  m_lock.SetTexture(m_texture.get());
  AttachTexture();
}

void cMovieController::AttachTexture() {
  if (!m_sink || !m_texture) return;
  SharedPtr<cMaterial> material = m_sink->GetMaterial();
  if (material && !material->m_stages.empty()) material->m_stages[0].SetDeviceTexture(m_texture.get());
}

void cMovieController::Play() {
  Stop();
  if (!Source()) return;
  // With a sound, the play runs on the source's cursor, so restarting the source takes the place
  // of rewinding m_ownCursor. The companion has a cursor of its own and is rewound in both cases.
  if (HasSound())
    m_sound->Restart(0);
  else
    m_video->GetMovie()->Rewind(m_ownCursor);
  if (AlphaSource()) m_alpha->GetMovie()->Rewind(m_alphaCursor);
  Source()->Rewind(ActiveCursor());
  if (AlphaSource()) AlphaSource()->Rewind(m_alphaCursor);
  m_subtitles.DropCurrent();
}

void cMovieController::Stop() {
  if (Source()) Source()->Stop(ActiveCursor());
  if (AlphaSource()) AlphaSource()->Stop(m_alphaCursor);
  if (HasSound()) m_sound->Stop(0);
}

void cMovieController::SetLoop(bool loop) {
  if (Source()) Source()->SetLoop(ActiveCursor(), loop);
  if (AlphaSource()) AlphaSource()->SetLoop(m_alphaCursor, loop);
}

bool cMovieController::IsPlaying() { return Source() && Source()->IsPlaying(ActiveCursor()); }

bool cMovieController::IsLooping() { return Source() && Source()->IsLooping(ActiveCursor()); }

float cMovieController::GetTime() { return Source() ? Source()->GetTime(ActiveCursor()) : 0.0f; }

void cMovieController::Update(float dt) {
  // Comes before the test for a source, so the sink goes on updating with no movie open.
  if (m_sink) m_sink->Update(dt);
  if (!Source()) return;
  Source()->Update(ActiveCursor(), dt);
  if (AlphaSource()) AlphaSource()->Update(m_alphaCursor, dt);
  // Last, because the subtitles are chosen by the time the source has just reached.
  m_subtitles.Update(GetTime());
}

void cMovieController::Render(const float colour[4]) {
  if (!Source() || !GetStream()) return;
  if (m_texture) {
    const platform::sRdRect rect = Source()->GetRect();
    m_texture->SetSize(uint32_t(rect.right - rect.left), uint32_t(rect.bottom - rect.top));
    UploadFrame();
  }
  if (m_sink) m_sink->Render(colour);
}

void cMovieController::UploadFrame() {
  WebmStream* stream = GetStream();
  // The clock follows the sound only while the sound plays: once a looping
  // movie's track has ended, its last position would hold the picture back.
  if (HasSound() && m_sound->IsActive()) stream->RaiseClock(m_sound->GetPositionSeconds());
  if (!AlphaSource()) {
    m_lock.SetMode(cVideoTextureLock::kOpaque);
    Source()->AdvanceVideo(ActiveCursor(), m_lock);
  } else {
    m_lock.SetMode(cVideoTextureLock::kColor);
    // The alpha pass depends on the result of the colour pass: when that returns false, the
    // companion is left where it is.
    if (Source()->AdvanceVideo(ActiveCursor(), m_lock)) {
      if (WebmStream* alpha = cWebmSound::StreamOf(m_alphaCursor)) {
        // Colour and alpha change together: the companion keeps the main clock.
        alpha->RaiseClock(stream->GetClock());
        alpha->WaitForVideo();
      }
      m_lock.SetMode(cVideoTextureLock::kAlpha);
      AlphaSource()->AdvanceVideo(m_alphaCursor, m_lock);
    }
  }
  // One unlock serves both passes, so colour and alpha are written before the texture is given
  // back.
  m_lock.Unlock();
}
