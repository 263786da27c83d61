/*
 * Ties one movie's index, picture decoder and sound decoder to a single clock. The constructor
 * parses the stream and builds the decoders, which keep references into the segment and to the
 * shared reader. Update and RaiseClock then move the clock forward and AdvanceVideo shows the
 * picture due at that time, while ReadAudio pulls sound separately. Either decoder can be missing,
 * so calls test for it first.
 */
#include "movie/WebmStream.h"

#include <mutex>

#include "foundation/Log.h"
#include "movie/WebmVideoData.h"
#include "movie/WebmVorbisAudioData.h"
#include "movie/cJobManager.h"
#include "movie/cWebmSegment.h"
#include "resources/cResourceManager.h"

namespace {

// The decoders this engine has: VP8 pictures and Vorbis sound.
constexpr const char* kVideoCodec = "V_VP8";
constexpr const char* kAudioCodec = "A_VORBIS";

}  // namespace

WebmStream::WebmStream(cStream* stream, const std::string& file) : m_segment(std::make_unique<cWebmSegment>()) {
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  m_reader.SetStream(stream);
  cWebmSegment::eLoadResult result = m_segment->Load(m_reader);
  if (result == cWebmSegment::kNoSegment) {
    DK_ERROR("\n Segment::CreateInstance() failed.");
    return;
  }
  if (result == cWebmSegment::kLoadFailed) {
    DK_ERROR("\n Segment::Load() failed.");
    return;
  }
  // The last track of each kind is used.
  const sWebmTrack* video = nullptr;
  const sWebmTrack* audio = nullptr;
  for (const sWebmTrack& track : m_segment->GetTracks()) {
    if (track.type == sWebmTrack::kVideo) video = &track;
    else if (track.type == sWebmTrack::kAudio) audio = &track;
  }
  // A picture that cannot be decoded ends the movie at once, as a file that
  // fails to open does; sound that cannot be decoded leaves it silent.
  if (video && video->codecId != kVideoCodec) {
    if (!file.empty())
      DK_ERROR("Movie \"%s\" does not play: its video codec \"%s\" is not supported", file.c_str(),
               video->codecId.c_str());
    return;
  }
  if (audio && audio->codecId != kAudioCodec) {
    if (!file.empty())
      DK_WARNING("Movie \"%s\" plays without sound: its audio codec \"%s\" is not supported", file.c_str(),
                 audio->codecId.c_str());
    audio = nullptr;
  }
  if (video) m_video = std::make_unique<WebmVideoData>(*m_segment, *video, m_reader);
  if (audio) {
    m_audio = std::make_unique<WebmVorbisAudioData>(*audio, m_reader);
    // Bad Vorbis headers or a failed converter set-up drop the sound here, and the picture plays
    // on alone.
    if (!m_audio->IsInitialised()) m_audio.reset();
  }
}

WebmStream::~WebmStream() {
  // The decoders go before the segment and reader they refer to; the video destructor also cancels
  // its job, which reads both.
  m_video.reset();
  m_audio.reset();
  m_segment.reset();
  m_reader.SetStream(nullptr);
}

void WebmStream::Update(double dt) {
  // One active track is enough, so sound that ends early does not freeze the picture's clock.
  if ((m_audio && m_audio->IsActive()) || (m_video && m_video->IsPlaying())) m_clock += dt;
}

void WebmStream::RaiseClock(double seconds) {
  if (seconds > m_clock) m_clock = seconds;
}

// The clock is passed by reference because a loop wraps it: at 10.2 s in a 10 s movie it comes
// back as 0.2.
bool WebmStream::AdvanceVideo(cVideoTextureLock& lock) { return m_video && m_video->Advance(m_clock, lock); }

void WebmStream::Rewind() {
  m_clock = 0;
  if (m_video) m_video->Reset();
}

void WebmStream::Stop() {
  if (m_audio) m_audio->SetActive(false);
  if (m_video) m_video->Stop();
}

void WebmStream::SetLoop(bool loop) {
  if (m_video) m_video->SetLoop(loop);
}

void WebmStream::WaitForVideo() {
  // Without a worker, frames are decoded inside AdvanceVideo, so there is no job to wait for.
  if (m_video && cJobManager::IsAlive() && cJobManager::Existing()->IsThreaded())
    m_video->WaitDone();
}

bool WebmStream::IsPlaying() const { return (m_audio && m_audio->IsActive()) || (m_video && m_video->IsPlaying()); }

int WebmStream::ReadAudio(uint8_t* buffer, int bytes) {
  // Sound and picture share one reader, and the video decode holds this same mutex while it reads
  // the file.
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  return m_audio ? m_audio->Read(buffer, bytes) : 0;
}

bool WebmStream::IsAudioAtEnd() const { return !m_audio || m_audio->IsAtEnd(); }

int WebmStream::GetVideoWidth() const { return m_video ? m_video->GetWidth() : 0; }
int WebmStream::GetVideoHeight() const { return m_video ? m_video->GetHeight() : 0; }
