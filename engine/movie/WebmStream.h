#pragma once
// One play of a WebM movie: our index of the segment, the decoders of its
// last video and last audio track, and the movie clock. It sits in the read
// state of the play's sound (or of the player), so picture and sound of one
// play come from one stream.

#include <cstdint>
#include <memory>
#include <string>

#include "movie/cWebmReader.h"
#include "sound/cSoundFormatReader.h"

class cStream;
class cVideoTextureLock;
class cWebmSegment;
class WebmVideoData;
class WebmVorbisAudioData;

class WebmStream : public cSoundPlayData {
 public:
  // Parses the stream (borrowed) under the resource-manager lock. A stream
  // that is no movie, or whose picture is in a codec we do not decode,
  // leaves one without tracks that plays nothing; sound in such a codec is
  // dropped. Those codecs are reported naming `file`; without a name they
  // are dropped quietly (the plays of a movie whose opening reported them).
  explicit WebmStream(cStream* stream, const std::string& file = {});
  ~WebmStream() override;

  void Update(double dt);
  // The clock never runs behind the sound's play position.
  void RaiseClock(double seconds);
  float GetTime() const { return float(m_clock); }
  double GetClock() const { return m_clock; }
  // Main thread: the due frame into the locked texture; false without one.
  bool AdvanceVideo(cVideoTextureLock& lock);
  void Rewind();
  void Stop();
  void SetLoop(bool loop);
  // Threaded: waits until the frame ahead is decoded.
  void WaitForVideo();
  bool IsPlaying() const;
  // Sound thread.
  int ReadAudio(uint8_t* buffer, int bytes);

  bool HasAudio() const { return m_audio != nullptr; }
  bool IsAudioAtEnd() const;
  WebmVideoData* GetVideo() const { return m_video.get(); }
  WebmVorbisAudioData* GetAudio() const { return m_audio.get(); }
  int GetVideoWidth() const;
  int GetVideoHeight() const;

 private:
  std::unique_ptr<cWebmSegment> m_segment;
  std::unique_ptr<WebmVorbisAudioData> m_audio;
  std::unique_ptr<WebmVideoData> m_video;
  cWebmReader m_reader;
  double m_clock = 0;
};
