// Decoding one frame ahead while the main thread converts the frame before
// from the decoder's own memory: libvpx must leave a frame that became a
// reference untouched while the next one decodes (frames that did not are
// copied out), and the threaded play must show exactly the frames of the
// inline one, also across key frames and frames that update no reference.

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "MovieTestSupport.h"
#include "movie/cWebmReader.h"
#include "movie/cWebmSegment.h"
#include "resources/cResourceManager.h"

using namespace movietest;

namespace {

uint64_t HashBytes(uint64_t hash, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

uint64_t HashPlanes(const vpx_image_t& img) {
  uint64_t hash = 14695981039346656037ull;
  for (int p = 0; p < 3; ++p) {
    const unsigned w = p ? (img.d_w + 1) / 2 : img.d_w, h = p ? (img.d_h + 1) / 2 : img.d_h;
    for (unsigned row = 0; row < h; ++row) hash = HashBytes(hash, img.planes[p] + ptrdiff_t(row) * img.stride[p], w);
  }
  return hash;
}

struct sHeldFrame {
  vpx_image_t image;
  uint64_t hash;
};

// Decodes every frame of the movie's video track; a frame that updated a
// reference is hashed again after the next decode. Returns the number of
// shown frames that updated no reference.
int CheckReferenceFramesStay(const std::string& movie) {
  auto file = OpenMovie(movie);
  cWebmReader reader;
  reader.SetStream(file.get());
  cWebmSegment segment;
  {
    std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
    EXPECT_EQ(segment.Load(reader), cWebmSegment::kLoaded);
  }
  const sWebmTrack* video = nullptr;
  for (const sWebmTrack& track : segment.GetTracks())
    if (track.type == sWebmTrack::kVideo) video = &track;
  if (!video) {
    ADD_FAILURE() << movie << " has no picture";
    return 0;
  }
  vpx_codec_ctx_t codec{};
  EXPECT_EQ(vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), nullptr, 0), VPX_CODEC_OK);
  std::vector<uint8_t> data;
  std::vector<sHeldFrame> held;
  int unreferenced = 0, shown = 0;
  for (const sWebmBlock& block : video->blocks) {
    for (const sWebmFrame& frame : block.frames) {
      data.resize(size_t(frame.size));
      EXPECT_TRUE(reader.ReadAt(frame.position, frame.size, data.data()));
      EXPECT_EQ(vpx_codec_decode(&codec, data.data(), unsigned(data.size()), nullptr, 0), VPX_CODEC_OK);
      for (const sHeldFrame& before : held)
        EXPECT_EQ(HashPlanes(before.image), before.hash) << movie << ": frame " << shown - 1 << " changed";
      held.clear();
      vpx_codec_iter_t iter = nullptr;
      while (vpx_image_t* img = vpx_codec_get_frame(&codec, &iter)) {
        ++shown;
        int updates = 0;
        EXPECT_EQ(vpx_codec_control(&codec, VP8D_GET_LAST_REF_UPDATES, &updates), VPX_CODEC_OK);
        if (updates != 0) {
          held.push_back({*img, HashPlanes(*img)});
        } else {
          ++unreferenced;
        }
      }
    }
  }
  vpx_codec_destroy(&codec);
  reader.SetStream(nullptr);
  EXPECT_GT(shown, 20) << movie;
  return unreferenced;
}

// The texture's bytes after each frame shown, stepping 1/30 s until the
// play ends.
std::vector<uint64_t> PlayHashes(const std::string& movie, int width, int height) {
  auto file = OpenMovie(movie);
  WebmStream stream(file.get());
  auto texture = MakeTexture(width, height);
  cVideoTextureLock lock(texture.get(), cVideoTextureLock::kOpaque);
  std::vector<uint64_t> hashes;
  stream.Rewind();
  for (int step = 0; step < 300 && stream.IsPlaying(); ++step) {
    stream.WaitForVideo();
    const int before = stream.GetVideo()->GetFramesShown();
    if (stream.AdvanceVideo(lock) && stream.GetVideo()->GetFramesShown() > before) {
      cDirectXTexture::sLockedRect rect;
      EXPECT_TRUE(texture->Lock(rect));
      hashes.push_back(HashBytes(14695981039346656037ull, rect.bits, size_t(rect.pitch) * uint32_t(height)));
    }
    lock.Unlock();
    stream.Update(1.0 / 30);
  }
  return hashes;
}

class WebmDecodeAheadTest : public MovieTest {};

}  // namespace

TEST_F(WebmDecodeAheadTest, TheDecoderLeavesAReferenceFrameAloneWhileTheNextDecodes) {
  EXPECT_EQ(CheckReferenceFramesStay("keys"), 0) << "every frame of a plain clip is a reference";
  EXPECT_GT(CheckReferenceFramesStay("layers"), 10) << "the upper layer's frames update no reference";
}

TEST_F(WebmDecodeAheadTest, AThreadedPlayShowsTheFramesOfTheInlineDecode) {
  struct sCase {
    const char* movie;
    int width, height;
  } cases[] = {{"keys", 320, 240}, {"layers", 160, 120}};
  for (const sCase& c : cases) {
    StartMovies(false);
    const std::vector<uint64_t> inline_ = PlayHashes(c.movie, c.width, c.height);
    SingletoneBase::DestroyAll();
    StartMovies(true);
    const std::vector<uint64_t> threaded = PlayHashes(c.movie, c.width, c.height);
    SingletoneBase::DestroyAll();
    EXPECT_GT(inline_.size(), 20u) << c.movie;
    EXPECT_TRUE(threaded == inline_) << c.movie << ": " << threaded.size() << " against " << inline_.size()
                                     << " frames, or a frame differs";
  }
}
