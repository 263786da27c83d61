// One play of a movie: frame timing with and without the worker thread,
// key-frame catch-up, the end with and without looping, the upload modes
// and the container failures.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "MovieTestSupport.h"
#include "foundation/cMemoryStream.h"
#include "movie/WebmVorbisAudioData.h"
#include "movie/cWebmReader.h"
#include "movie/cWebmSegment.h"
#include "resources/cResourceManager.h"

using namespace movietest;

namespace {

// Plays test movies through WebmStream by hand and checks the clock, the shown-frame count and the
// pixels that land in a texture. A typical test opens a file, ties a texture to a
// cVideoTextureLock, calls Rewind, then alternates Step, which tells whether a new frame was
// shown, with Update, which moves the clock on by seconds. The frame tests run with and without
// the worker thread, since a threaded stream decodes ahead and may show a jump or a wrap one Step
// later. The other fixtures cover upload modes and failed or unsupported movies.
class WebmFramesTest : public MovieTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { StartMovies(GetParam()); }
};

// Copies whole rows, pitch padding included, so two results compare equal only if every byte of
// the surface does. An empty vector means the lock failed.
std::vector<uint8_t> TextureBytes(cDirectXTexture& texture) {
  cDirectXTexture::sLockedRect rect;
  if (!texture.Lock(rect)) return {};
  return std::vector<uint8_t>(rect.bits, rect.bits + size_t(rect.pitch) * texture.GetHeight());
}

}  // namespace

TEST_P(WebmFramesTest, AFrameShowsOnlyOnceItIsDue) {
  auto file = OpenMovie("v3");
  WebmStream stream(file.get());
  ASSERT_NE(stream.GetVideo(), nullptr);
  EXPECT_FLOAT_EQ(stream.GetVideo()->GetFps(), 30.0f) << "60 frames over the 2.000 s of block 61";
  auto texture = MakeTexture(320, 240);
  cVideoTextureLock lock(texture.get(), cVideoTextureLock::kOpaque);
  stream.Rewind();
  EXPECT_TRUE(Step(stream, lock)) << "frame 0 at once";
  EXPECT_EQ(stream.GetVideo()->GetFramesShown(), 1);
  EXPECT_EQ(PixelAt(*texture, 0, 0) >> 24, 0xFFu);
  stream.Update(1.0 / 30 - 0.001);
  EXPECT_FALSE(Step(stream, lock)) << "1 ms before frame 1 is due";
  // The two updates add up to 1/30 s plus a microsecond, so rounding in the sum cannot leave frame
  // 1 just short of its due time.
  stream.Update(0.001 + 1e-6);
  EXPECT_TRUE(Step(stream, lock));
  EXPECT_EQ(stream.GetVideo()->GetFramesShown(), 2);
  EXPECT_FALSE(Step(stream, lock)) << "frame 2 is not due yet";
}

TEST_P(WebmFramesTest, AClockJumpCatchesUpAtTheKeyFrameBeforeIt) {
  auto file = OpenMovie("keys");
  WebmStream stream(file.get());
  auto texture = MakeTexture(320, 240);
  cVideoTextureLock lock(texture.get(), cVideoTextureLock::kOpaque);
  stream.Rewind();
  ASSERT_TRUE(Step(stream, lock));
  stream.Update(0.1);
  ASSERT_TRUE(Step(stream, lock));
  // The clock goes from 0.1 to 2.5 s, where frame 75 would be due at 30 fps. Decoding resumes at
  // the nearest key frame before that, 2.0 s * 30 = frame 60.
  stream.Update(2.4);
  ASSERT_TRUE(Step(stream, lock));
  if (GetParam()) {
    // The frame shown was decoded ahead; the jump happens in the next decode.
    stream.WaitForVideo();
    EXPECT_EQ(stream.GetVideo()->GetFramesShown(), 60);
    ASSERT_TRUE(Step(stream, lock));
  }
  // The count follows the position in the movie, not the number of uploads: it reads 61 after
  // frame 60 although just a few Steps were made.
  EXPECT_EQ(stream.GetVideo()->GetFramesShown(), 61) << "the key frame at 2.0 s, frame 60, is shown";
  EXPECT_NEAR(stream.GetClock(), 2.5, 1e-9);
}

TEST_P(WebmFramesTest, WithoutLoopingTheLastFrameStays) {
  auto file = OpenMovie("v3");
  WebmStream stream(file.get());
  auto texture = MakeTexture(320, 240);
  cVideoTextureLock lock(texture.get(), cVideoTextureLock::kOpaque);
  stream.Rewind();
  int steps = 0;
  // The 200 steps cover about 6.7 s, more than twice the movie's 90 frames at 30 fps, and keep a
  // stream that never ends from hanging the test.
  for (; steps < 200 && stream.IsPlaying(); ++steps) {
    Step(stream, lock);
    stream.Update(1.0 / 30);
  }
  ASSERT_FALSE(stream.IsPlaying());
  EXPECT_EQ(stream.GetVideo()->GetFramesShown(), 90);
  std::vector<uint8_t> last = TextureBytes(*texture);
  EXPECT_EQ(PixelAt(*texture, 160, 120) >> 24, 0xFFu);
  // Three more frame times past the end must neither restart the movie nor touch the texture.
  for (int i = 0; i < 3; ++i) {
    stream.Update(1.0 / 30);
    Step(stream, lock);
  }
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_TRUE(TextureBytes(*texture) == last) << "the last frame stays in the texture";
}

TEST_P(WebmFramesTest, LoopingWrapsTheClockByTheDuration) {
  auto file = OpenMovie("red");
  WebmStream stream(file.get());
  auto texture = MakeTexture(64, 48);
  cVideoTextureLock lock(texture.get(), cVideoTextureLock::kOpaque);
  stream.SetLoop(true);
  stream.Rewind();
  ASSERT_TRUE(Step(stream, lock));
  // The movie lasts 1 s, so 1.25 has to come out as 0.25: the overshoot is kept, not reset to 0.
  stream.Update(1.25);
  // Threaded, the wrapped frame was decoded ahead during the first step.
  for (int i = 0; i < 2 && stream.GetClock() > 1.0; ++i) ASSERT_TRUE(Step(stream, lock));
  EXPECT_NEAR(stream.GetClock(), 0.25, 1e-9);
  EXPECT_TRUE(stream.IsPlaying());
}

// Duration is optional in WebM: without it (or with 0) a loop wrapped the
// clock by fmod(time, 0), and the next frame converted NaN to a frame number.
TEST_P(WebmFramesTest, LoopingWithoutADurationWrapsAfterTheLastFrame) {
  cFileStream file(MoviePath("gray"), 3, 2, 2);
  cMemoryStream gray(file);
  const uint8_t* bytes = gray.GetData();
  const uint8_t durationElement[] = {0x44, 0x89, 0x88};  // an 8-byte float follows
  // The element is found by its ID and length bytes, so the test does not depend on a fixed offset
  // in the file.
  const uint8_t* at = std::search(bytes, bytes + gray.GetSize(), std::begin(durationElement), std::end(durationElement));
  ASSERT_NE(at, bytes + gray.GetSize());
  const size_t offset = size_t(at - bytes);
  std::vector<uint8_t> voided(bytes, bytes + gray.GetSize()), zero = voided;
  voided[offset] = 0xEC;  // a Void element of the same 11 bytes
  // Length 9 after the one-byte ID makes 2 + 9 = 11 bytes, the same as the 3 + 8 of Duration, so
  // nothing behind it moves and the positions stored in the file stay right.
  voided[offset + 1] = 0x89;
  std::fill_n(voided.begin() + long(offset) + 2, 9, 0);
  // Starts one byte later than the fill above, because the ID and length must survive here: the
  // element is still present and its float reads 0.0.
  std::fill_n(zero.begin() + long(offset) + 3, 8, 0);
  for (const auto& [what, movie] : {std::pair{"no Duration", voided}, std::pair{"Duration 0", zero}}) {
    cMemoryStream source;
    source.Write(movie.data(), uint32_t(movie.size()));
    // Writing leaves the position behind the last byte; the stream has to be read from the start.
    source.Seek(0, cStream::soBegin);
    WebmStream stream(&source);
    ASSERT_NE(stream.GetVideo(), nullptr) << what;
    auto texture = MakeTexture(64, 48);
    cVideoTextureLock lock(texture.get(), cVideoTextureLock::kOpaque);
    stream.SetLoop(true);
    stream.Rewind();
    double lowest = 1;
    // 75 frames are 2.5 s, enough for two wraps of the one-second movie.
    for (int frame = 0; frame < 75; ++frame) {
      Step(stream, lock);
      ASSERT_TRUE(std::isfinite(stream.GetClock())) << what << ", frame " << frame;
      // Frames 41 to 74 take in the second wrap, due near frame 60. After a single wrap the clock
      // would be about 0.37 at frame 41 and only rise from there, so the limit of 0.2 below proves
      // that looping goes on.
      if (frame > 40) lowest = std::min(lowest, stream.GetClock());
      EXPECT_LT(stream.GetClock(), 1.0 + 1e-6) << what << ", frame " << frame;
      stream.Update(1.0 / 30);
    }
    EXPECT_LT(lowest, 0.2) << what << ": one wrap after 1 s, 30 frames";
    EXPECT_TRUE(stream.IsPlaying()) << what;
  }
}

TEST_P(WebmFramesTest, AMovieWithoutPictureNeverAdvancesVideo) {
  auto file = OpenMovie("aonly");
  WebmStream stream(file.get());
  EXPECT_TRUE(stream.HasAudio());
  EXPECT_EQ(stream.GetVideo(), nullptr);
  // With no video in the movie there is nothing to upload, so the lock can do without a texture.
  cVideoTextureLock lock(nullptr, cVideoTextureLock::kOpaque);
  stream.Rewind();
  for (int i = 0; i < 3; ++i) {
    stream.Update(0.5);
    EXPECT_FALSE(Step(stream, lock));
  }
}

// The value reaches StartMovies through GetParam, and the name generator ends each test's name in
// Threaded or Unthreaded.
INSTANTIATE_TEST_SUITE_P(Modes, WebmFramesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Threaded" : "Unthreaded"; });

class WebmPixelsTest : public MovieTest {
 protected:
  void SetUp() override { StartMovies(false); }
  // Shows frame 0 of the movie in the texture.
  static void ShowFirst(const std::string& movie, cDirectXTexture& texture, int mode) {
    auto file = OpenMovie(movie);
    WebmStream stream(file.get());
    cVideoTextureLock lock(&texture, mode);
    stream.Rewind();
    // True means that a frame was shown, not that pixels were written: the too small texture
    // further down passes here as well.
    EXPECT_TRUE(Step(stream, lock)) << movie;
  }
  // Compares byte by byte with a tolerance of 1 for rounding in the colour conversion. 0xFFFE0000
  // passes against 0xFFFD0000, though as whole numbers they are 65536 apart.
  static void ExpectNear(uint32_t pixel, uint32_t expected, const char* what) {
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int(pixel >> shift & 0xFF), int(expected >> shift & 0xFF), 1)
          << what << std::hex << ": 0x" << pixel << " against 0x" << expected;
  }
};

TEST_F(WebmPixelsTest, ColourModesAndAlphaFromLuma) {
  auto opaque = MakeTexture(64, 48, cTextureFormat::kA8R8G8B8, 0x00000000u);
  ShowFirst("red", *opaque, cVideoTextureLock::kOpaque);
  for (auto [x, y] : {std::pair{0, 0}, {31, 20}, {63, 47}}) ExpectNear(PixelAt(*opaque, x, y), 0xFFFD0000u, "mode 3");

  // The fill's alpha of 0x40 is neither 0 nor 0xFF, so an upload that cleared it or made it opaque
  // would show.
  auto keep = MakeTexture(64, 48, cTextureFormat::kA8R8G8B8, 0x40000000u);
  ShowFirst("red", *keep, cVideoTextureLock::kColor);
  ExpectNear(PixelAt(*keep, 10, 10), 0x40FD0000u, "mode 1 keeps the alpha");

  const std::pair<const char*, uint32_t> alphas[] = {{"white", 255}, {"black", 0}, {"gray", 128}};
  for (const auto& [movie, alpha] : alphas) {
    auto texture = MakeTexture(64, 48, cTextureFormat::kA8R8G8B8, 0x00123456u);
    ShowFirst(movie, *texture, cVideoTextureLock::kAlpha);
    // Luma replaces the alpha byte alone and the fill's colour stays: gray gives 0x80123456. The
    // match is exact, without the tolerance of ExpectNear.
    EXPECT_EQ(PixelAt(*texture, 20, 20), alpha << 24 | 0x123456u) << movie;
  }
}

TEST_F(WebmPixelsTest, Yuy2PacksLumaAndChromaPairs) {
  auto texture = MakeTexture(64, 48, cTextureFormat::kYUY2);
  ShowFirst("red", *texture, cVideoTextureLock::kOpaque);
  cDirectXTexture::sLockedRect rect;
  ASSERT_TRUE(texture->Lock(rect));
  const uint8_t* row = rect.bits + 10 * rect.pitch;
  // Two neighbouring pixels share four bytes in the order Y, U, Y, V, so the luma 81 comes twice
  // around the pair's single U of 90.
  const int expected[] = {81, 90, 81, 240};
  // At two bytes a pixel, byte 8 is pixel 4. The offset must be a multiple of 4, or the bytes
  // would be read out of step with the pairs.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(row[8 + i], expected[i], 1) << "byte " << i;
}

TEST_F(WebmPixelsTest, OddSizesLeaveTheLastColumnAndRowAndSmallTexturesGetNothing) {
  const uint32_t sentinel = 0x11223344u;
  auto odd = MakeTexture(65, 49, cTextureFormat::kA8R8G8B8, sentinel);
  ShowFirst("odd", *odd, cVideoTextureLock::kOpaque);
  // Pixels are written in 2 x 2 blocks, so 65 x 49 is covered up to column 63 and row 47; column
  // 64 and row 48 keep the fill.
  EXPECT_NE(PixelAt(*odd, 63, 47), sentinel);
  EXPECT_EQ(PixelAt(*odd, 64, 10), sentinel);
  EXPECT_EQ(PixelAt(*odd, 10, 48), sentinel);
  EXPECT_EQ(PixelAt(*odd, 64, 48), sentinel);

  // The movie is 64 x 48. A texture that cannot hold it is left alone entirely, not filled with a
  // cropped picture.
  auto small = MakeTexture(32, 32, cTextureFormat::kA8R8G8B8, sentinel);
  ShowFirst("red", *small, cVideoTextureLock::kOpaque);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(PixelAt(*small, x, y), sentinel) << x << "," << y;
}

class WebmFailureTest : public MovieLogTest {
 protected:
  // Tries the lock from a second thread, because the mutex is recursive: the calling thread could
  // take it again even if it still held it, and a leaked lock would go unnoticed.
  static bool ResourceLockIsFree() {
    return std::async(std::launch::async, [] {
             std::unique_lock<std::recursive_mutex> lock(cResourceManager::GetMutex(), std::try_to_lock);
             return lock.owns_lock();
           }).get();
  }
};

// A codec we do not decode is reported in one line when the movie opens
// (the stream that names the file), never frame by frame; a play's stream
// drops it quietly. A VP9 picture ends the movie at once, its Vorbis sound
// included; Opus sound leaves the VP8 picture playing silent.
TEST_F(WebmFailureTest, UnsupportedCodecsAreReportedOnceWhenTheMovieOpens) {
  struct sRow {
    const char* movie;
    std::string line;
    // Whether the video is expected to play; the checks on GetVideo, IsPlaying and Step below all
    // follow it.
    bool picture;
  };
  const sRow rows[] = {
      {"vp9", "2:Movie \"" + MoviePath("vp9") + "\" does not play: its video codec \"V_VP9\" is not supported", false},
      {"opus", "1:Movie \"" + MoviePath("opus") + "\" plays without sound: its audio codec \"A_OPUS\" is not supported",
       true},
  };
  for (const sRow& row : rows) {
    sndtest::LogCapture::Start();
    auto file = OpenMovie(row.movie);
    {
      WebmStream opened(file.get(), MoviePath(row.movie));
      EXPECT_FALSE(opened.HasAudio()) << row.movie;
      EXPECT_EQ(opened.GetVideo() != nullptr, row.picture) << row.movie;
    }
    // Opened without a name on the same file, while the log capture is still running, so a second
    // report from this stream would fail the comparison at the end.
    WebmStream play(file.get());
    EXPECT_FALSE(play.HasAudio()) << row.movie;
    EXPECT_EQ(play.IsPlaying(), row.picture) << row.movie;
    auto texture = MakeTexture(64, 48);
    cVideoTextureLock lock(texture.get(), cVideoTextureLock::kOpaque);
    play.Rewind();
    EXPECT_EQ(Step(play, lock), row.picture) << row.movie;
    if (row.picture) EXPECT_EQ(PixelAt(*texture, 32, 24) & 0xFFFFFF, 0xFD0000u) << row.movie;
    // 40 updates are 1.33 s, safely past the movie's one second.
    for (int frame = 0; frame < 40; ++frame) {
      play.Update(1.0 / 30);
      Step(play, lock);
    }
    EXPECT_FALSE(play.IsPlaying()) << row.movie << ": over after its one second";
    std::lock_guard<std::mutex> guard(sndtest::LogCapture::Mutex());
    // Compares the whole log with a one-line list, so a repeated report or any other line fails
    // too.
    EXPECT_EQ(sndtest::LogCapture::Lines(), std::vector<std::string>{row.line}) << row.movie;
  }
}

TEST_F(WebmFailureTest, ContainerErrorsLeaveAStreamThatPlaysNothing) {
  // The two movies fail at successive stages: the first is refused when the segment is created,
  // the second gets past that and fails while loading.
  const std::pair<const char*, const char*> rows[] = {{"text", "\n Segment::CreateInstance() failed."},
                                                      {"cut", "\n Segment::Load() failed."}};
  for (const auto& [movie, message] : rows) {
    sndtest::LogCapture::Start();
    auto file = OpenMovie(movie);
    WebmStream stream(file.get());
    EXPECT_EQ(sndtest::LogCapture::Count(message), 1) << movie;
    // Each failure leaves the opening early, and must not leave the resource manager locked for
    // other threads.
    EXPECT_TRUE(ResourceLockIsFree()) << movie;
    EXPECT_FALSE(stream.IsPlaying()) << movie;
    EXPECT_FALSE(stream.HasAudio()) << movie;
    EXPECT_EQ(stream.GetVideo(), nullptr) << movie;
    cVideoTextureLock lock(nullptr, cVideoTextureLock::kOpaque);
    stream.Rewind();
    stream.Update(1);
    EXPECT_FALSE(Step(stream, lock)) << movie;
  }
}
