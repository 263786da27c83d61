// The colour tables and what RegisterMovieTypes switches on.

#include <gtest/gtest.h>

#include "foundation/SingletoneBase.h"
#include "movie/MovieColorTables.h"
#include "movie/MovieTypes.h"
#include "movie/cJobManager.h"
#include "movie/cWebmResource.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"

namespace {

// A service made between the scene and the registration: without the move
// it would die between the job manager and the scene.
class cMovieOrderProbe : public cSingleton<cMovieOrderProbe> {
 public:
  ~cMovieOrderProbe() override { s_jobsAliveAtDeath = cJobManager::IsAlive(); }
  static inline bool s_jobsAliveAtDeath = true;
};

}  // namespace

TEST(MovieColorTablesTest, EntriesFloorAndClamp) {
  FillMovieColorTables();
  const sMovieColorTables& t = GetMovieColorTables();
  EXPECT_EQ(t.luma[0], -19);
  EXPECT_EQ(t.vToRed[0], -205);
  EXPECT_EQ(t.uToBlue[0], -258);
  EXPECT_EQ(t.uToGreen[255], 49);
  EXPECT_EQ(t.vToGreen[128], 0);
  const int alpha[][2] = {{0, 0}, {16, 0}, {125, 126}, {235, 255}, {240, 255}};
  for (const auto& [in, out] : alpha) EXPECT_EQ(t.lumaToAlpha[in], out) << in;
  const int clamp[][2] = {{-32768, 0}, {-1, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {300, 255}, {32767, 255}};
  for (const auto& [in, out] : clamp) EXPECT_EQ(t.Clamp(in), out) << in;
}

TEST(MovieTypesTest, RegistrationMakesTheTypesAndOrdersTheShutdown) {
  cSceneManager* scene = GetSceneManager();
  cMovieOrderProbe::Instance();
  RegisterMovieTypes("movie_shader", false);

  EXPECT_EQ(GetMovieShaderName(), "movie_shader");
  EXPECT_FALSE(IsMovieShaderActive()) << "effects are off: frames convert on the CPU";
  EXPECT_FALSE(GetJobManager()->IsThreaded());
  cResourceManager* resources = GetResourceManager();
  for (const char* type : {"webm", "mp4"}) {
    EXPECT_EQ(resources->GetTypeByExtension(type), type);
    cResource* resource = resources->CreateResource(type, std::string("clip.") + type, cResourceSource());
    ASSERT_NE(resource, nullptr);
    EXPECT_STREQ(resource->TypeName(), type);
    EXPECT_FALSE(resource->IsCompressible()) << "packs store movies as they are";
    delete resource;
  }
  for (const char* type : {"movie_player", "rect_movie_player"}) {
    cGameObject* object = scene->GetFactory().Create(type, type, scene->GetRoot());
    EXPECT_NE(object, nullptr) << type;
  }

  bool jobsAliveForScene = false;
  cGameObject* watcher = new cGameObject("watcher", scene->GetRoot());
  watcher->SetEventHandler("on_delete", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject*) {
                             jobsAliveForScene = cJobManager::IsAlive();
                           })));
  SingletoneBase::DestroyAll();
  EXPECT_TRUE(jobsAliveForScene) << "the scene's movies cancel their jobs while the manager lives";
  EXPECT_FALSE(cMovieOrderProbe::s_jobsAliveAtDeath) << "the scene dies right before the job manager";
}
