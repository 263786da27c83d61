// The "emitter" resource type in the resource manager: registered by the
// graphics device through the particle library's hook before any folder is
// mounted, its registry under duplicate names, and loads on two threads.

#include <barrier>
#include <thread>

#include "ParticleTestSupport.h"
#include "foundation/MathUtils.h"
#include "graphics/cDirectXGraphics.h"
#include "particles/ParticleLibrary.h"
#include "particles/cEmitterInstance.h"

namespace {

using namespace particletest;

class ResourceEmitterTest : public ParticleTest {};

TEST_F(ResourceEmitterTest, TheDeviceRegistersTheTypeBeforeFoldersAreMounted) {
  InstallParticleLibrary();
  GetGraphics();
  EXPECT_EQ(GetResourceManager()->GetTypeByExtension("emitter"), "emitter");

  const std::string folder = testfolders::MakeProcessFolder("emitter-mount");
  ew::WriteEmitterFileTo(ew::MakeMenuSparkle(), folder + "/menu_sparkle.emitter");
  std::filesystem::copy_file(std::string(MV_FIXTURES_DIR) + "/images/checker4.png",
                             folder + "/particle_dot.png");
  GetResourceManager()->AddFile(folder);
  cResource* found = cResourceManager::FindEmitter("menu_sparkle");
  auto* emitter = dynamic_cast<cResourceEmitter*>(found);
  ASSERT_NE(emitter, nullptr);
  ASSERT_NE(emitter->GetData(), nullptr);
  EXPECT_EQ(emitter->GetData()->m_emitters.size(), 2u);
  EXPECT_TRUE(emitter->GetData()->m_texture) << "the texture of the stored name";
  EXPECT_EQ(restest::LogCapture::Count("Emitter \"menu_sparkle\": 2 emitters"), 1);
  EXPECT_EQ(restest::LogCapture::Errors(), 0) << restest::LogCapture::All();
  cResourceManager::ReleaseResource(found);
}

TEST_F(ResourceEmitterTest, DestroyingTheEarlierOfTwoNamesakesKeepsTheLater) {
  auto earlier = std::make_unique<cResourceEmitter>("spark", cResourceSource());
  auto later = std::make_unique<cResourceEmitter>("spark", cResourceSource());
  earlier->Register();
  later->Register();
  EXPECT_EQ(restest::LogCapture::Count("Duplicated:         emitter  \"spark\""), 1) << restest::LogCapture::All();
  earlier->Unregister();
  earlier.reset();
  cResource* found = cResourceManager::FindEmitter("spark");
  EXPECT_EQ(found, later.get());
  cResourceManager::ReleaseResource(found);
  later->Unregister();
  EXPECT_EQ(cResourceManager::FindEmitter("spark"), nullptr);
}

// Two loader threads reading different files at once make one factory and
// fill the random table once (100 draws from the generator).
TEST_F(ResourceEmitterTest, TwoLoaderThreadsMakeOneFactoryAndOneTable) {
  cResourceEmitter* a = Load(ew::MakeMenuSparkle(), "a");
  cResourceEmitter* b = Load(OneEmitter({{ckTime, ppSize, 0, {ew::Scalar(0, 1)}}}), "b");
  SingletoneBase::DestroyAll();  // the factory goes; the files stay
  GetResourceManager();
  SeedRandom(5);
  std::vector<int> draws;
  for (int i = 0; i < 101; ++i) draws.push_back(Random());
  SeedRandom(5);

  // Each thread asks for the factory outside the resource lock first, and
  // builds an instance (which resets the particle seed counter).
  std::barrier start(2);
  cParticleControllerFactory* factories[2] = {};
  auto load = [&](int i, cResourceEmitter* resource) {
    start.arrive_and_wait();
    factories[i] = GetParticleControllerFactory();
    resource->AddRef();
    cEmitterInstance instance(*resource->GetData()->m_emitters.at(0));
  };
  std::thread first(load, 0, a);
  std::thread second(load, 1, b);
  first.join();
  second.join();
  EXPECT_EQ(factories[0], factories[1]);
  EXPECT_EQ(Random(), draws[100]);
  EXPECT_EQ(a->GetData()->m_emitters.size(), 2u);
  EXPECT_EQ(b->GetData()->m_emitters.size(), 1u);
  a->Release();
  b->Release();
}

}  // namespace
