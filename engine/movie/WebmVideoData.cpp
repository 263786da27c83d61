#include "movie/WebmVideoData.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include <vpx/vp8dx.h>

#include "foundation/Log.h"
#include "graphics/cDirectXTexture.h"
#include "movie/MovieColorTables.h"
#include "movie/cJobManager.h"
#include "movie/cVideoTextureLock.h"
#include "movie/cWebmReader.h"
#include "movie/cWebmSegment.h"
#include "resources/cResourceManager.h"

namespace {

constexpr size_t kVideoBufferReserve = 0x4000;
constexpr int kEstimateFrames = 60;
constexpr float kFallbackFps = 30;

using ResourceLock = std::unique_lock<std::recursive_mutex>;

void ConvertVideoImage(const sYuvImage& image, cVideoTextureLock& lock) {
  if (!lock.Lock()) return;
  const cDirectXTexture& texture = *lock.GetTexture();
  sPixelTarget target{lock.GetBits(), lock.GetPitch(), int(texture.GetWidth()), int(texture.GetHeight())};
  switch (lock.GetMode()) {
    case cVideoTextureLock::kColor: ConvertYuvToRgb(image, target, true); break;
    case cVideoTextureLock::kAlpha: ConvertYuvToAlpha(image, target); break;
    case cVideoTextureLock::kOpaque:
      if (texture.GetFormat() == cTextureFormat::kYUY2) {
        ConvertYuvToYuy2(image, target);
      } else {
        ConvertYuvToRgb(image, target, false);
      }
      break;
    default: break;
  }
}

}  // namespace

void WebmVideoData::sDecodedFrame::Assign(const vpx_image_t& img) {
  const int w = int(img.d_w), h = int(img.d_h);
  const int widths[3] = {w, (w + 1) / 2, (w + 1) / 2}, heights[3] = {h, (h + 1) / 2, (h + 1) / 2};
  bytes.resize(size_t(widths[0]) * size_t(heights[0]) + 2 * size_t(widths[1]) * size_t(heights[1]));
  uint8_t* out = bytes.data();
  for (int p = 0; p < 3; ++p) {
    image.planes[p] = out;
    image.strides[p] = widths[p];
    for (int row = 0; row < heights[p]; ++row, out += widths[p])
      std::memcpy(out, img.planes[p] + ptrdiff_t(row) * img.stride[p], size_t(widths[p]));
  }
  image.width = w;
  image.height = h;
  valid = true;
}

void WebmVideoData::sDecodedFrame::Borrow(const vpx_image_t& img) {
  for (int p = 0; p < 3; ++p) {
    image.planes[p] = img.planes[p];
    image.strides[p] = img.stride[p];
  }
  image.width = int(img.d_w);
  image.height = int(img.d_h);
  valid = true;
}

WebmVideoData::WebmVideoData(const cWebmSegment& segment, const sWebmTrack& track, cWebmReader& reader)
    : m_segment(segment),
      m_track(track),
      m_reader(reader),
      m_threaded(cJobManager::IsAlive() && cJobManager::Existing()->IsThreaded()),
      m_width(track.width),
      m_height(track.height),
      m_fps(TrackFrameRate(track)) {
  m_buffer.reserve(kVideoBufferReserve);
  if (vpx_codec_dec_init(&m_codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK) {
    DK_FATAL("failed to initialize webm codec");
    return;
  }
  m_codecReady = true;
}

WebmVideoData::~WebmVideoData() {
  if (cJobManager::IsAlive()) cJobManager::Existing()->Cancel(this);
  if (m_codecReady) vpx_codec_destroy(&m_codec);
}

// The file's frame rate, else an estimate from the first 61 frames, else
// one frame per DefaultDuration, else 30.
float WebmVideoData::TrackFrameRate(const sWebmTrack& track) {
  if (track.frameRate > 0 && std::isfinite(track.frameRate)) return float(track.frameRate);
  int frames = 0;
  int64_t lastTime = 0;
  for (const sWebmBlock& block : track.blocks) {
    if (frames > kEstimateFrames) break;
    frames += int(block.frames.size());
    lastTime = block.timeNs;
  }
  double fps = double(frames - 1) / (double(lastTime) * 1e-9);
  if (std::isfinite(fps) && fps > 0) return float(fps);
  if (track.defaultDuration > 0) return float(1e9 / double(track.defaultDuration));
  return kFallbackFps;
}

// The segment's duration; without a finite, positive one (WebM makes it
// optional), the last block's time plus one frame.
double WebmVideoData::LoopLength() const {
  const double duration = m_segment.GetDuration() * 1e-9;
  if (std::isfinite(duration) && duration > 0) return duration;
  const double last = m_track.blocks.empty() ? 0.0 : double(m_track.blocks.back().timeNs) * 1e-9;
  const double length = last + 1.0 / double(m_fps);
  return std::isfinite(length) && length > 0 ? length : 1.0 / kFallbackFps;
}

void WebmVideoData::Run() {
  bool loop;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_frameReady) return;
    loop = m_loop;
  }
  bool ok = DecodeNext(loop);
  std::lock_guard<std::mutex> lock(m_lock);
  if (!ok) m_playing = false;
  m_frameReady = true;
}

// The first key-frame entry after `entry`, or the end entry.
int WebmVideoData::NextKey(int entry) const {
  int next = entry + 1;
  while (!m_track.IsEnd(next) && !m_track.blocks[size_t(next)].key) ++next;
  return next;
}

// Decoding has fallen more than 10 frames behind the clock: aim at the next
// key frame.
void WebmVideoData::CheckLag() {
  if (m_seekTarget >= 0 || !(m_framesShown + 10 < m_fps * m_time)) return;
  if (m_block >= 0 && !m_track.IsEnd(m_block)) m_seekTarget = NextKey(m_block);
}

// Walks the key frames from the target; jumps to the one whose span holds
// the clock. True when it jumped.
bool WebmVideoData::SeekToKey() {
  while (m_seekTarget >= 0 && !m_track.IsEnd(m_seekTarget) && m_block >= 0 && !m_track.IsEnd(m_block)) {
    double keyTime = double(m_track.blocks[size_t(m_seekTarget)].timeNs) / 1e9;
    int following = NextKey(m_seekTarget);
    double nextTime =
        m_track.IsEnd(following) ? DBL_MAX : double(m_track.blocks[size_t(following)].timeNs) / 1e9;
    if (keyTime <= m_time && m_time <= nextTime) {
      m_time = keyTime;
      m_iter = nullptr;
      m_framesShown = int(keyTime * m_fps);
      m_block = m_seekTarget;
      m_seekTarget = -1;
      m_frameInBlock = 0;
      return true;
    }
    if (keyTime > m_time) return false;
    m_seekTarget = following;
  }
  return false;
}

bool WebmVideoData::DecodeNext(bool loop) {
  m_ready.valid = false;
  ResourceLock resources(cResourceManager::GetMutex());
  CheckLag();
  if (!SeekToKey()) m_track.StepPastReadBlock(m_block, m_frameInBlock);
  if (loop && (m_block < 0 || m_track.IsEnd(m_block) || LoopLength() < m_time)) {
    m_block = 0;
    m_frameInBlock = 0;
    m_rewound = true;
    if (m_seekTarget >= 0) m_seekTarget = 0;
  }
  if (m_track.IsEnd(m_block)) return false;
  const sWebmBlock& block = m_track.blocks[size_t(m_block)];
  size_t index = m_frameInBlock++;
  // A frame outside the file is skipped like one that does not decode.
  bool read = index < block.frames.size() && block.frames[index].size <= UINT32_MAX;
  if (read) {
    m_buffer.resize(size_t(block.frames[index].size));
    read = m_reader.ReadAt(block.frames[index].position, block.frames[index].size, m_buffer.data());
  }
  resources.unlock();
  if (read) Decode();
  m_iter = nullptr;
  if (vpx_image_t* img = vpx_codec_get_frame(&m_codec, &m_iter)) {
    if (!m_threaded || LastFrameIsReference()) {
      m_ready.Borrow(*img);
    } else {
      m_ready.Assign(*img);
    }
  }
  return true;
}

// A key frame may change the size, which reallocates the decoder's frames:
// it waits until the main thread has converted the frame it holds. (Bit 0 of
// a VP8 frame's first byte is clear on key frames.)
void WebmVideoData::Decode() {
  std::unique_lock<std::mutex> hold(m_convertLock, std::defer_lock);
  if (m_threaded && !m_buffer.empty() && (m_buffer[0] & 1) == 0) hold.lock();
  if (vpx_codec_decode(&m_codec, m_buffer.data(), unsigned(m_buffer.size()), nullptr, 1) != VPX_CODEC_OK) {
    DK_LOG("Failed to decode frame: %s\n", vpx_codec_error(&m_codec));
    if (const char* detail = vpx_codec_error_detail(&m_codec)) DK_LOG("  Additional information: %s\n", detail);
  }
}

// The next frame predicts from a frame that became a reference, so the
// decoder leaves its memory alone until the decode after that: the main
// thread converts it from there while the worker decodes the next one. A
// frame that updated no reference may be overwritten and is copied out.
bool WebmVideoData::LastFrameIsReference() {
  int updates = 0;
  return vpx_codec_control(&m_codec, VP8D_GET_LAST_REF_UPDATES, &updates) == VPX_CODEC_OK && updates != 0;
}

bool WebmVideoData::Advance(double& time, cVideoTextureLock& lock) {
  if (m_threaded) {
    if (m_firstPending) {
      // A stream never rewound has no decode under way yet.
      if (!m_queued) QueueDecode();
      WaitDone();
      m_firstPending = false;
    } else {
      std::lock_guard<std::mutex> guard(m_lock);
      if (!m_frameReady) return false;
    }
  }
  m_time = time;
  // A clock that is no frame number (not finite, out of range) shows nothing.
  const double due = double(m_fps) * time;
  if (!(due > INT_MIN && due < INT_MAX) || int(due) < m_framesShown) return false;
  if (!m_threaded) Run();
  if (m_rewound) {
    m_rewound = false;
    time = std::fmod(time, LoopLength());
    m_time = time;
    m_iter = nullptr;
    m_framesShown = 0;
  }
  Upload(lock);
  return true;
}

// The next frame is queued before this one is converted, so the worker
// decodes while the main thread converts.
void WebmVideoData::Upload(cVideoTextureLock& lock) {
  bool shown = m_ready.valid;
  if (shown) {
    std::swap(m_ready, m_shown);
    m_ready.valid = false;
    ++m_framesShown;
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_frameReady = false;
  }
  if (m_threaded) QueueDecode();
  if (!shown) return;
  std::lock_guard<std::mutex> hold(m_convertLock);
  ConvertVideoImage(m_shown.image, lock);
}

void WebmVideoData::QueueDecode() {
  m_queued = true;
  GetJobManager()->Queue(this);
}

void WebmVideoData::Reset() {
  // A decode still running would race the decoder state reset below.
  if (m_threaded && cJobManager::IsAlive()) cJobManager::Existing()->Cancel(this);
  m_time = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_frameReady = false;
    m_firstPending = true;
    m_playing = true;
    m_rewound = false;
  }
  m_iter = nullptr;
  m_ready.valid = false;
  m_framesShown = 0;
  {
    ResourceLock resources(cResourceManager::GetMutex());
    m_seekTarget = -1;
    m_block = -1;
    m_frameInBlock = 0;
  }
  if (m_threaded) QueueDecode();
}

void WebmVideoData::Stop() {
  bool untouched;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    untouched = m_firstPending && m_playing;
  }
  if (!untouched && m_threaded && cJobManager::IsAlive()) cJobManager::Existing()->Cancel(this);
  std::lock_guard<std::mutex> guard(m_lock);
  m_playing = false;
}

bool WebmVideoData::IsPlaying() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_playing;
}

void WebmVideoData::SetLoop(bool loop) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_loop = loop;
}
