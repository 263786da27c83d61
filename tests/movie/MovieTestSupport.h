#pragma once
// Shared helpers of the movie tests: the fixture movies as file streams, the
// job manager in either mode, a texture to upload into and a stepping helper
// that makes threaded and unthreaded plays advance alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/SingletoneBase.h"
#include "foundation/cFileStream.h"
#include "graphics/cDirectXTexture.h"
#include "movie/MovieColorTables.h"
#include "movie/WebmStream.h"
#include "movie/WebmVideoData.h"
#include "movie/cJobManager.h"
#include "movie/cVideoTextureLock.h"
#include "sound/SoundTestSupport.h"

namespace movietest {

inline std::string MoviePath(const std::string& name) {
  return std::string(MV_FIXTURES_DIR) + "/movie/" + name + ".webm";
}

inline std::unique_ptr<cFileStream> OpenMovie(const std::string& name) {
  return std::make_unique<cFileStream>(MoviePath(name), 3, 2, 2);  // read an existing file
}

// A managed texture of the size and format, every pixel word set to `fill`
// (for YUY2, every 32-bit pair).
inline std::unique_ptr<cDirectXTexture> MakeTexture(int width, int height, int format = cTextureFormat::kA8R8G8B8,
                                                    uint32_t fill = 0) {
  auto texture = std::make_unique<cDirectXTexture>();
  EXPECT_TRUE(texture->CreateEmpty(uint32_t(width), uint32_t(height), format, cDirectXTexture::kPoolManaged, false));
  cDirectXTexture::sLockedRect rect;
  if (texture->Lock(rect))
    for (uint32_t i = 0; i < rect.pitch / 4 * uint32_t(height); ++i) reinterpret_cast<uint32_t*>(rect.bits)[i] = fill;
  return texture;
}

inline uint32_t PixelAt(cDirectXTexture& texture, int x, int y) {
  cDirectXTexture::sLockedRect rect;
  if (!texture.Lock(rect)) return 0;
  return reinterpret_cast<const uint32_t*>(rect.bits + size_t(y) * rect.pitch)[x];
}

// The job manager and tables of a test; threaded starts the worker thread.
class MovieTest : public ::testing::Test {
 protected:
  void StartMovies(bool threaded) {
    FillMovieColorTables();
    if (threaded) GetJobManager()->StartWorker();
    else GetJobManager();
  }
  void TearDown() override { SingletoneBase::DestroyAll(); }

  // Waits for the frame decoded ahead (threaded), then shows what is due.
  static bool Step(WebmStream& stream, cVideoTextureLock& lock) {
    stream.WaitForVideo();
    bool shown = stream.AdvanceVideo(lock);
    lock.Unlock();
    return shown;
  }
};

// A movie test that keeps the log lines of an unthreaded run.
class MovieLogTest : public MovieTest {
 protected:
  void SetUp() override {
    StartMovies(false);
    sndtest::LogCapture::Start();
  }
  void TearDown() override {
    sndtest::LogCapture::Stop();
    MovieTest::TearDown();
  }
};

}  // namespace movietest
