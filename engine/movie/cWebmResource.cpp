/*
 * Ties the lifetime of a cWebmSound to a resource found both as a movie and as a sound. Load
 * builds the movie from the source stream and Unload deletes it.
 */
#include "movie/cWebmResource.h"

#include "foundation/Log.h"
#include "movie/cWebmSound.h"
#include "resources/cNamedResourceMap.h"

cWebmResource::cWebmResource(const std::string& name, const cResourceSource& source)
    : cResourceSound(name, source) {}

cWebmResource::~cWebmResource() { Unload(); }

bool cWebmResource::Load() {
  cStream* stream = OpenSourceStream();
  if (!stream) {
    DK_ERROR("Movie \"%s\" has no data", GetName().c_str());
    return false;
  }
  // Done after the stream has opened, so a failed open leaves an earlier movie in place.
  Unload();
  const std::string& path = GetSource().GetPath();
  m_movie = new cWebmSound(stream, path.empty() ? GetName() + ".webm" : path);
  // A movie without an audio track leaves the sound side with no reader.
  SetReader(m_movie->HasAudio() ? m_movie : nullptr);
  return true;
}

bool cWebmResource::Unload() {
  cSoundFormatReader* reader = GetReader();
  SetReader(nullptr);
  // The reader is usually the movie itself, which must be deleted just once; a different reader is
  // deleted separately.
  if (reader != m_movie) delete reader;
  delete m_movie;
  m_movie = nullptr;
  return true;
}

void cWebmResource::Register() {
  RegisterIn(GetWebmRegistry());
  cResourceSound::Register();
}

void cWebmResource::Unregister() {
  UnregisterFrom(GetWebmRegistry());
  cResourceSound::Unregister();
}

cMovieSource* cWebmResource::GetMovieSource() const { return m_movie ? m_movie->GetMovieSource() : nullptr; }

bool cMp4Resource::Load() {
  GetSource().GetStream();
  return true;
}

void cMp4Resource::Register() { RegisterIn(GetMp4Registry()); }
void cMp4Resource::Unregister() { UnregisterFrom(GetMp4Registry()); }
