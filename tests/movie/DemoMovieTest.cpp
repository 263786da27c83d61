// The demo's intro movie as the game finds it: in the built packs, stored
// without compression, a "webm" resource that is also a sound.

#include "MovieTestSupport.h"
#include "movie/MovieTypes.h"
#include "movie/cWebmResource.h"
#include "movie/cWebmSound.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

using namespace movietest;

TEST_F(MovieTest, TheDemoIntroIsAStoredMovieWithSound) {
  RegisterMovieTypes("movie_shader", false);
  GetResourceManager()->AddFile(std::string(MV_DEMO_PACKS_DIR) + "/data");
  auto* movie = static_cast<cWebmResource*>(GetWebmRegistry().Find("main_menu_intro"));
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->GetSource().GetMethod().empty()) << "stored, not compressed";
  ASSERT_NE(movie->GetMovie(), nullptr);
  EXPECT_TRUE(movie->GetMovie()->HasAudio());
  EXPECT_EQ(movie->GetReader(), movie->GetMovie()) << "its sound plays through the sound system";
  EXPECT_EQ(movie->GetMovieSource()->GetRect().right, 512);
  EXPECT_EQ(movie->GetMovieSource()->GetRect().bottom, 384);
  cResource* sound = cResourceManager::FindSound("main_menu_intro");
  EXPECT_EQ(sound, movie);
  cResourceManager::ReleaseResource(sound);
  cResourceManager::ReleaseResource(movie);
}
