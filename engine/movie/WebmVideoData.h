#pragma once
// The VP8 track of one movie play: decodes one frame ahead as a job on the
// worker (or inline without one) and uploads the frame that is due into a
// locked texture. Block navigation reads the shared movie stream, so it runs
// under the resource-manager lock; libvpx itself runs without locks.

#include <cstdint>
#include <mutex>
#include <vector>

#include <vpx/vpx_decoder.h>

#include "movie/MovieColorTables.h"
#include "movie/cJob.h"

class cVideoTextureLock;
class cWebmReader;
class cWebmSegment;
struct sWebmTrack;

class WebmVideoData : public cJob {
 public:
  WebmVideoData(const cWebmSegment& segment, const sWebmTrack& track, cWebmReader& reader);
  ~WebmVideoData() override;

  void Run() override;

  // Main thread. Shows the due frame; `time` is the stream clock, which a
  // looping wrap rewrites. False when no frame was due or ready.
  bool Advance(double& time, cVideoTextureLock& lock);
  void Reset();
  void Stop();
  bool IsPlaying();
  void SetLoop(bool loop);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  float GetFps() const { return m_fps; }
  // The index of the next frame to show (after a key-frame jump, that
  // frame's index).
  int GetFramesShown() const { return m_framesShown; }

 private:
  // A decoded picture: the decoder's own memory when that stays untouched
  // while the next frame decodes, else a copy, so the worker can decode the
  // next one while the main thread converts this one.
  struct sDecodedFrame {
    std::vector<uint8_t> bytes;
    sYuvImage image;
    bool valid = false;
    void Assign(const vpx_image_t& img);
    void Borrow(const vpx_image_t& img);
  };

  static float TrackFrameRate(const sWebmTrack& track);
  double LoopLength() const;
  bool DecodeNext(bool loop);
  void Decode();
  bool LastFrameIsReference();
  void CheckLag();
  bool SeekToKey();
  int NextKey(int entry) const;
  void Upload(cVideoTextureLock& lock);
  void QueueDecode();

  const cWebmSegment& m_segment;
  const sWebmTrack& m_track;
  cWebmReader& m_reader;
  const bool m_threaded;
  int m_width = 0, m_height = 0;
  vpx_codec_ctx_t m_codec{};
  bool m_codecReady = false;
  int m_seekTarget = -1;  // block entry of a key frame to jump to, or -1
  int m_block = -1;       // current block entry, -1 before the first
  size_t m_frameInBlock = 0;
  std::vector<uint8_t> m_buffer;
  float m_fps = 30;
  vpx_codec_iter_t m_iter = nullptr;
  sDecodedFrame m_ready;  // written by the decode, shown by the next upload
  sDecodedFrame m_shown;  // main thread only
  std::mutex m_lock;  // guards the flags
  // Held by the main thread while it converts the shown frame, and by a
  // key-frame decode, which may reallocate the decoder's frames.
  std::mutex m_convertLock;
  bool m_frameReady = false, m_firstPending = true, m_playing = true, m_loop = false, m_rewound = false;
  double m_time = 0;
  int m_framesShown = 0;
  bool m_queued = false;  // main thread only
};
