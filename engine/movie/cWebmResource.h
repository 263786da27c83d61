#pragma once
// The "webm" resource: a movie that is also a sound. Its format reader is
// the movie's cWebmSound when the movie has an audio track, so the sound
// system can play the track by the movie's name.

#include "sound/cResourceSound.h"

class cMovieSource;
class cWebmSound;

class cWebmResource : public cResourceSound {
 public:
  cWebmResource(const std::string& name, const cResourceSource& source);
  ~cWebmResource() override;

  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  bool IsCompressible() override { return false; }
  const char* TypeName() const override { return "webm"; }

  // Null before Load.
  cWebmSound* GetMovie() const { return m_movie; }
  cMovieSource* GetMovieSource() const;

 private:
  cWebmSound* m_movie = nullptr;
};

// The "mp4" resource: accepted so that such files in the data load; nothing
// plays it.
class cMp4Resource : public cResource {
 public:
  using cResource::cResource;

  bool Load() override;
  bool Unload() override { return true; }
  void Register() override;
  void Unregister() override;
  bool IsCompressible() override { return false; }
  const char* TypeName() const override { return "mp4"; }
};
