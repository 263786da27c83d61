#pragma once
// A movie as a sound: the format reader streams the audio track of the
// play's own WebmStream as 16-bit stereo at 44100 Hz, and the movie source
// drives the same stream's clock and picture.

#include <string>

#include "movie/cMovieSource.h"
#include "sound/cSoundFormatReader.h"

class WebmStream;

class cWebmSound : public cSoundFormatReader {
 public:
  // Takes the stream, like every reader; plays open their streams over it.
  // Opening reports codecs we cannot decode once, naming `file`.
  explicit cWebmSound(cStream* stream, const std::string& file = {});

  float GetDuration() override { return 0; }
  int GetTotalBytes() override;
  const sWaveFormat* GetFormat() override { return &m_format; }
  // Gives the state a new WebmStream of its own.
  void Rewind(cSoundReadState& state) override;
  void SeekStream(int position) override {}
  int Read(cSoundReadState& state, void* destination, int bytes) override;

  bool HasAudio() const { return m_hasAudio; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  cMovieSource* GetMovieSource() { return &m_source; }

  // The play's stream, reached without copying the (not thread-safe) pointer.
  static WebmStream* StreamOf(cSoundReadState& state);

 private:
  class cSource : public cMovieSource {
   public:
    explicit cSource(cWebmSound& sound) : m_sound(sound) {}
    bool IsPlaying(cSoundReadState& state) override;
    bool IsLooping(cSoundReadState& state) override;
    float GetTime(cSoundReadState& state) override;
    void SetLoop(cSoundReadState& state, bool loop) override;
    bool AdvanceVideo(cSoundReadState& state, cVideoTextureLock& lock) override;
    void Rewind(cSoundReadState& state) override;
    void Stop(cSoundReadState& state) override;
    void Update(cSoundReadState& state, double dt) override;
    cDirectXTexture* CreateTexture(bool withAlpha) override;
    platform::sRdRect GetRect() override;

   private:
    cWebmSound& m_sound;
  };

  bool m_hasAudio = false;
  int m_width = 0, m_height = 0;
  alignas(4) sWaveFormat m_format;
  cSource m_source{*this};
};
