// Movie playback throughput: a 10 s 1280x720 VP8 + Vorbis clip played
// through WebmStream (decoded one frame ahead on the worker thread and
// converted into a texture's CPU copy) against webm_parser + libvpx decoding
// alone in a plain loop, same clip, same run. The two take turns seven
// times, so that a busy machine slows both alike, and the ratio is that of
// the median turns' frames a second; it should stay at 0.9 or above. The
// ratio of the fastest turns (the least disturbed) is printed beside it.
// The same play reads its sound through cWebmSound in 4096-byte pieces paced
// by the movie clock; at the end the sound delivered and the clock should
// differ by at most one frame.
//
// Worker and player watch for each other before sleeping only while the
// load average is below the processor count or they run at real-time
// priority: on a shared, busy machine run it with chrt -f 10 to see the
// figure of a quiet one.
//
//   bench_movie_decode [file.webm]   (default: a clip made with ffmpeg)

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <webm/callback.h>
#include <webm/file_reader.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "foundation/cFileStream.h"
#include "graphics/cDirectXTexture.h"
#include "movie/MovieColorTables.h"
#include "movie/WebmStream.h"
#include "movie/WebmVideoData.h"
#include "movie/cJobManager.h"
#include "movie/cVideoTextureLock.h"
#include "movie/cWebmSound.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string MakeClip() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv_bench_movie";
  std::filesystem::create_directories(dir);
  std::string clip = (dir / "clip720.webm").string();
  if (!std::filesystem::exists(clip)) {
    std::string command =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=1280x720:rate=30:duration=10 "
        "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=10 "
        "-c:v libvpx -b:v 2M -g 30 -c:a libvorbis -ac 2 -ar 44100 '" + clip + "'";
    if (std::system(command.c_str()) != 0) return std::string();
  }
  return clip;
}

// Decodes every frame of the first video track as the parser meets it.
class cPlainDecoder : public webm::Callback {
 public:
  cPlainDecoder() { vpx_codec_dec_init(&m_codec, vpx_codec_vp8_dx(), nullptr, 0); }
  ~cPlainDecoder() override { vpx_codec_destroy(&m_codec); }
  int Frames() const { return m_frames; }

  webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override {
    if (m_videoTrack == 0 && entry.track_type.value() == webm::TrackType::kVideo)
      m_videoTrack = entry.track_number.value();
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                  webm::Action* action) override {
    m_inVideo = block.track_number == m_videoTrack;
    *action = webm::Action::kRead;
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader, std::uint64_t* remaining) override {
    if (!m_inVideo) return webm::Callback::OnFrame(frame, reader, remaining);
    m_data.resize(*remaining);
    std::uint64_t done = 0;
    while (*remaining > 0) {
      webm::Status status = reader->Read(*remaining, m_data.data() + (m_data.size() - *remaining), &done);
      *remaining -= done;
      if (!status.ok()) return status;
    }
    vpx_codec_decode(&m_codec, m_data.data(), unsigned(m_data.size()), nullptr, 1);
    vpx_codec_iter_t iter = nullptr;
    while (vpx_codec_get_frame(&m_codec, &iter)) ++m_frames;
    return webm::Status(webm::Status::kOkCompleted);
  }

 private:
  vpx_codec_ctx_t m_codec{};
  uint64_t m_videoTrack = 0;
  bool m_inVideo = false;
  std::vector<uint8_t> m_data;
  int m_frames = 0;
};

double PlainDecode(const std::string& path, int& frames) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  webm::FileReader reader(file);
  cPlainDecoder decoder;
  webm::WebmParser parser;
  Clock::time_point start = Clock::now();
  parser.Feed(&decoder, &reader);
  double seconds = Since(start);
  frames = decoder.Frames();
  return seconds;
}

struct sEnginePlay {
  double seconds = 0;
  int frames = 0;
  double clock = 0;
  double soundSeconds = 0;
  double soundReadSeconds = 0;
  double waitSeconds = 0;
};

// Steps the clock one frame at a time, as fast as the frames come, and
// reads the sound the clock has reached.
sEnginePlay EnginePlay(const std::string& path) {
  sEnginePlay play;
  cWebmSound sound(new cFileStream(path, 3, 2, 2));
  cSoundReadState state;
  sound.Rewind(state);
  WebmStream* stream = cWebmSound::StreamOf(state);
  if (!stream || !stream->GetVideo()) return play;
  cDirectXTexture texture;
  texture.CreateEmpty(uint32_t(sound.GetWidth()), uint32_t(sound.GetHeight()), cTextureFormat::kA8R8G8B8,
                      cDirectXTexture::kPoolManaged, false);
  cVideoTextureLock lock(&texture, cVideoTextureLock::kOpaque);
  const double frame = 1.0 / stream->GetVideo()->GetFps();
  std::vector<uint8_t> piece(4096);
  long soundBytes = 0;
  Clock::time_point start = Clock::now();
  stream->Rewind();
  while (stream->GetVideo()->IsPlaying()) {
    Clock::time_point waitStart = Clock::now();
    stream->WaitForVideo();
    play.waitSeconds += Since(waitStart);
    if (stream->AdvanceVideo(lock)) ++play.frames;
    lock.Unlock();
    stream->Update(frame);
    // The game reads sound on the sound thread: its time is kept apart.
    Clock::time_point soundStart = Clock::now();
    while (soundBytes < long(stream->GetClock() * 176400)) {
      int n = sound.Read(state, piece.data(), int(piece.size()));
      if (n <= 0) break;
      soundBytes += n;
    }
    play.soundReadSeconds += Since(soundStart);
  }
  play.seconds = Since(start) - play.soundReadSeconds;
  play.clock = stream->GetClock();
  play.soundSeconds = double(soundBytes) / 176400;
  return play;
}

}  // namespace

int main(int argc, char** argv) {
  std::string clip = argc > 1 ? argv[1] : MakeClip();
  if (clip.empty()) {
    std::fprintf(stderr, "no clip (give one, or install ffmpeg)\n");
    return 1;
  }
  FillMovieColorTables();
  GetJobManager()->StartWorker();
  constexpr int kTurns = 7;
  std::vector<double> plainFps, engineFps, ratios;
  int plainFrames = 0;
  sEnginePlay play;
  for (int turn = 0; turn < kTurns; ++turn) {
    const double plain = PlainDecode(clip, plainFrames);
    play = EnginePlay(clip);
    if (plain <= 0 || play.seconds <= 0) {
      std::fprintf(stderr, "decoding failed\n");
      return 1;
    }
    plainFps.push_back(plainFrames / plain);
    engineFps.push_back(play.frames / play.seconds);
    ratios.push_back(engineFps.back() / plainFps.back());
    std::printf("turn %d: plain %.1f frames/s, WebmStream %.1f frames/s (%d frames, waiting for the worker %.3f s), "
                "ratio %.2f\n",
                turn + 1, plainFps.back(), engineFps.back(), play.frames, play.waitSeconds, ratios.back());
  }
  SingletoneBase::DestroyAll();
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("plain webm_parser + libvpx: %d frames, median %.1f frames/s\n", plainFrames, median(plainFps));
  std::printf("WebmStream, threaded:       median %.1f frames/s  ratio %.2f (turns %.2f to %.2f)\n",
              median(engineFps), median(engineFps) / median(plainFps), *lowest, *highest);
  std::printf("fastest turns: %.1f against %.1f frames/s, ratio %.2f\n",
              *std::max_element(engineFps.begin(), engineFps.end()),
              *std::max_element(plainFps.begin(), plainFps.end()),
              *std::max_element(engineFps.begin(), engineFps.end()) /
                  *std::max_element(plainFps.begin(), plainFps.end()));
  std::printf("sound delivered %.3f s against the clock %.3f s: %.1f ms apart\n", play.soundSeconds, play.clock,
              std::fabs(play.soundSeconds - play.clock) * 1000);
  return 0;
}
