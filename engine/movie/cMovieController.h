#pragma once
// One movie on a player object: the "webm" resource and its "_alpha"
// companion, the play's read states (the sound source's when the movie has
// a sound track, else an own cursor), the sound source in the effects
// group, the texture each shown frame is written into, and the subtitles.
// Main thread only; decoding and sound reads run on their own threads.

#include <memory>
#include <string>

#include "movie/cSubtitleTrack.h"
#include "movie/cVideoTextureLock.h"
#include "sound/cSoundFormatReader.h"

class cDirectXTexture;
class cMovieSource;
class cSoundSource;
class cVideoSink;
class cWebmResource;
class WebmStream;

class cMovieController {
 public:
  cMovieController() = default;
  ~cMovieController();
  cMovieController(const cMovieController&) = delete;
  cMovieController& operator=(const cMovieController&) = delete;

  void SetSink(cVideoSink* sink);
  // The movie of that name (a name no resource has leaves none); a sound
  // source from an earlier movie is given back first.
  void Open(const std::string& name);
  void Play();
  void Stop();
  void SetLoop(bool loop);
  bool IsPlaying();
  bool IsLooping();
  // The movie clock; 0 without a movie or a play.
  float GetTime();
  void Update(float dt);
  // With the owner's world matrix set: shows the frame due and the sink.
  void Render(const float colour[4]);
  // Puts the texture on the sink's material again (after a model change).
  void AttachTexture();
  void LoadSubtitles(const std::string& name) { m_subtitles.Load(name); }

  bool HasVideo() const { return m_video != nullptr; }
  cSoundSource* GetSoundSource() const { return m_sound; }
  cDirectXTexture* GetTexture() const { return m_texture.get(); }
  cSubtitleTrack& GetSubtitles() { return m_subtitles; }
  // The play's stream of the main movie; null before Play.
  WebmStream* GetStream();

 private:
  cSoundReadState& ActiveCursor();
  cMovieSource* Source() const;
  cMovieSource* AlphaSource() const;
  bool HasSound() const;
  void CreateTexture();
  void UploadFrame();
  void Close();
  void DestroySound();

  std::unique_ptr<cDirectXTexture> m_texture;
  cWebmResource* m_video = nullptr;  // one reference each
  cWebmResource* m_alpha = nullptr;
  cVideoTextureLock m_lock;
  cVideoSink* m_sink = nullptr;
  cSoundSource* m_sound = nullptr;
  int m_soundGeneration = -1;  // the sound manager that made m_sound
  cSoundReadState m_ownCursor;
  cSoundReadState m_alphaCursor;
  cSubtitleTrack m_subtitles;
};
