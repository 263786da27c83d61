// A movie's sound played by the movie's name through the sound player, on
// the sound thread, into OpenAL Soft's wave writer (real time, so the test
// opens a device and is its own CTest entry).

#include <chrono>
#include <cmath>
#include <thread>

#include "movie/MovieTypes.h"
#include "sound/SoundManagerTestSupport.h"

using namespace sndtest;

namespace {

class WebmSoundPlayTest : public SoundManagerTest {
 protected:
  bool Frozen() const override { return false; }
};

}  // namespace

TEST_F(WebmSoundPlayTest, AMovieSoundPlaysByNameThroughThePlayer) {
  RegisterMovieTypes("movie_shader", false);
  GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/movie");
  ASSERT_TRUE(Manager()->IsDeviceReady());
  cSoundRef movie = Sound("av44");
  ASSERT_NE(GetSoundPlayer()->PlaySound(movie, false, 0, 1.0f), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(2800));
  movie = cSoundRef();
  SingletoneBase::DestroyAll();  // closes the device, which ends the WAV

  ParsedWave wave;
  ASSERT_TRUE(ParseWave(ReadBytes(m_wave), wave));
  ASSERT_EQ(wave.channels, 2);
  int first = -1, last = -1;
  for (int i = 0; i < wave.Frames(); ++i)
    if (std::abs(wave.samples[size_t(i) * 2]) > 500) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0) << "nothing was heard";
  EXPECT_NEAR(double(last - first) / wave.rate, 2.0, 0.1);
  int crossings = 0;
  for (int i = first + 1; i <= last; ++i)
    if (wave.samples[size_t(i - 1) * 2] < 0 && wave.samples[size_t(i) * 2] >= 0) ++crossings;
  EXPECT_NEAR(crossings / (double(last - first) / wave.rate), 440.0, 2.0);
}
