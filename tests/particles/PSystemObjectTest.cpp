// "psystem" objects of psystem_scene.xml on the real particle-system
// runtime: the factory the library installs, bursts scattered inside the
// parent's quad or following the object, and the component's motion calls.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ParticleTestSupport.h"
#include "gscene_writer/GSceneWriter.h"
#include "particles/ParticleLibrary.h"
#include "particles/cParticleSystem.h"
#include "graphics/cCustomShape.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/cGamePSystem.h"
#include "scene/cSceneManager.h"

namespace {

using namespace particletest;

// A shape no ray meets.
class PSystemMissedShape : public cCustomShape {
 public:
  // The box has a real extent while both tests below refuse everything, so the shape has a size
  // but offers no point to be born on.
  const cBox3* GetBox() override { return &m_box; }
  bool HitTest(const cRay&) override { return false; }
  bool IntersectRay(const cRay&, cVector3&) override { return false; }

 private:
  cBox3 m_box{cVector3(-5, -5, 0), cVector3(5, 5, 0)};
};

// The recording device registers the model types.
class PSystemObjectTest : public ParticleDeviceTest {
 protected:
  // The order matters: the library installs its particle-system factory, and the quad and
  // "psys_red" become known to the resource manager, before CreateObject builds the objects that
  // use them.
  void SetUp() override {
    ParticleDeviceTest::SetUp();
    InstallParticleLibrary();
    const std::string folder = testfolders::MakeProcessFolder("psystem-objects");
    ASSERT_TRUE(gscene::WriteGSceneFile(gscene::MakeQuadScene(100), folder + "/psys_quad.gscene"));
    GetResourceManager()->AddFile(folder);
    LoadPsys(RedDots(), "psys_red");
    std::ifstream file(std::string(MV_FIXTURES_DIR) + "/particles/psystem_scene.xml");
    std::stringstream xml;
    xml << file.rdbuf();
    m_resource = scenetest::CompileText(xml.str());
    m_manager = GetSceneManager();
    // The fixture owns this tree and deletes it in TearDown.
    m_scene = m_manager->CreateObject(m_resource->GetRootNode(), m_manager->GetRoot());
  }
  void TearDown() override {
    // The scene goes first, while its resource, the particle resources and the singletons are all
    // still there; the base TearDown destroys those last.
    delete m_scene;
    m_resource.reset();
    ParticleDeviceTest::TearDown();
    FixScenePropertyIds();
  }
  // Gives null when the object is absent, is no cGamePSystem or runs another kind of system, so
  // callers assert on it. Component makes no such check and needs a name that exists in the scene.
  cParticleSystem* System(const std::string& name) {
    auto* object = dynamic_cast<cGamePSystem*>(m_scene->FindChildRecursive(name));
    return object ? dynamic_cast<cParticleSystem*>(object->GetPSystemComponent().GetSystem()) : nullptr;
  }
  cGameComponent* Component(const std::string& name) { return m_scene->FindChildRecursive(name)->GetComponent(); }

  std::unique_ptr<cSceneResource> m_resource;
  cSceneManager* m_manager = nullptr;
  cGameObject* m_scene = nullptr;
};

TEST_F(PSystemObjectTest, ParentModeScattersBirthsInsideTheQuadAndPlainOnesFollowTheObject) {
  cParticleSystem* scatter = System("scatter");
  cParticleSystem* column = System("column");
  ASSERT_NE(scatter, nullptr);
  ASSERT_NE(column, nullptr);
  Component("scatter")->Play("play");
  Component("column")->Play("play");
  // In parent mode the births take their shape from the model of the parent, "board"; "column" has
  // no such source and uses its own position.
  EXPECT_EQ(scatter->m_shapeSource, m_scene->FindChildRecursive("board")->GetComponent()->GetModelInstance());
  ASSERT_NE(scatter->m_shapeSource, nullptr);
  EXPECT_EQ(column->m_shapeSource, nullptr);
  // Ten updates of 0.05 s count, which is 0.5 s. At ten dots every 0.05 s that makes 100, and none
  // has died yet because they live 3 s.
  for (int i = 0; i < 11; ++i) m_manager->Update(0.05f);  // the first update is skipped
  ASSERT_EQ(scatter->m_particles.size(), 100u);
  ASSERT_EQ(column->m_particles.size(), 100u);
  float farthest = 0;
  for (const auto& p : scatter->m_particles) {
    // The quad's centre is at (-200, -100, 0) and it reaches 100 units to each side, so an offset
    // beyond 100 on either axis would be outside it.
    const cVector3 local = p->m_origin - cVector3(-200, -100, 0);
    EXPECT_LE(std::max(std::fabs(local.x), std::fabs(local.y)), 100.0f);
    EXPECT_EQ(local.z, 0.0f);
    farthest = std::max(farthest, std::max(std::fabs(local.x), std::fabs(local.y)));
  }
  EXPECT_GT(farthest, 50.0f) << "spread over the quad, not at its centre";
  for (const auto& p : column->m_particles) EXPECT_EQ(p->m_origin, cVector3(250, -200, 0));
}

TEST_F(PSystemObjectTest, ARayThatMissesTheShapeBringsBirthsToTheSystemsPosition) {
  cParticleSystem* scatter = System("scatter");
  ASSERT_NE(scatter, nullptr);
  Component("scatter")->Play("play");
  PSystemMissedShape missed;
  // Replaces the parent's quad once the system is playing, so the births that follow are tried
  // against a shape that cannot be hit.
  scatter->m_shape.InitCustom(&missed);
  m_manager->Update(0.05f);
  // The first update is skipped, so only this one emits: a single burst of ten.
  m_manager->Update(0.05f);
  ASSERT_EQ(scatter->m_particles.size(), 10u);
  for (const auto& p : scatter->m_particles) EXPECT_EQ(p->m_origin, cVector3(-200, -100, 0));
}

TEST_F(PSystemObjectTest, MotionCallsReachTheRuntime) {
  cGameComponent* c = Component("column");
  cParticleSystem* system = System("column");
  ASSERT_NE(system, nullptr);
  // A mode the system does not have leaves it stopped.
  c->Play("nope");
  EXPECT_FALSE(c->IsAnyPlaying());
  c->Play("play");
  EXPECT_TRUE(c->IsAnyPlaying());
  EXPECT_TRUE(c->IsLooping());
  EXPECT_FLOAT_EQ(c->GetLength(), 2.0f);
  m_manager->Update(0.25f);
  m_manager->Update(0.25f);
  // Quarter seconds are exact in binary, so the time can be compared without a tolerance.
  EXPECT_EQ(system->m_time, 0.25f) << "the first update was skipped";
  // The value ends up in the clock: the time goes from 0.25 to 0.75.
  c->SetSpeed("any", 0.75f);
  EXPECT_FLOAT_EQ(c->GetTime(), 0.75f);
  // Stop ends the looping but not the run, and it leaves the time where it was.
  c->Stop();
  EXPECT_FALSE(c->IsLooping());
  EXPECT_FLOAT_EQ(c->GetTime(), 0.75f) << "a whole period left";
  for (int i = 0; i < 3; ++i) m_manager->Update(0.25f);
  EXPECT_TRUE(c->IsAnyPlaying());
  // The run ends on the fourth update after Stop, one second later. The dots live 3 s and would
  // not have died by then, so the empty list shows that the end of the run removes them.
  m_manager->Update(0.25f);
  EXPECT_FALSE(c->IsAnyPlaying());
  EXPECT_TRUE(system->m_particles.empty());
}

}  // namespace
