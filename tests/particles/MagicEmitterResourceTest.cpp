// "ptc" resources, the ptc registry, the magic lock and start-up.

#include <gtest/gtest.h>

#include "MagicTestSupport.h"
#include "ParticleTestSupport.h"
#include "particles/MagicEmitterResource.h"
#include "particles/MagicEmitters.h"
#include "particles/cMagicLock.h"
#include "scene/cSceneManager.h"

namespace {

using particletest::WriteBytes;
using restest::LogCapture;

// Keeps "ptc" resources registered for the length of a test. They are loaded by the first cPtcRef
// that names them, not by Add, which is what lets the tests look at the state before, during and
// after a reference.
class MagicResourceTest : public particletest::ParticleTest {
 protected:
  void TearDown() override {
    // The resources leave the registry while the manager still exists, since the base TearDown
    // destroys the singletons.
    for (auto& r : m_ptc) r->Unregister();
    m_ptc.clear();
    ParticleTest::TearDown();
  }
  // The fixture owns the resource, and the returned pointer is good until TearDown. The name also
  // names the file, so adding a name twice rewrites that file but makes a second resource.
  MagicEmitterResource* Add(const std::vector<uint8_t>& bytes, const std::string& name) {
    m_ptc.push_back(std::make_unique<MagicEmitterResource>(name, cResourceSource(WriteBytes(name + ".ptc", bytes), false)));
    m_ptc.back()->Register();
    return m_ptc.back().get();
  }
  // Returns the emitter's handle, or 0 when there is none; the lookup is made under the magic
  // lock.
  static uint32_t Find(MagicEmitterResource* resource, const std::string& name) {
    cMagicLockGuard lock;
    return resource->FindEmitter(name);
  }
  static size_t Emitters() {
    cMagicLockGuard lock;
    return lock.Library().GetEmitterCount();
  }

  std::vector<std::unique_ptr<MagicEmitterResource>> m_ptc;
};

TEST_F(MagicResourceTest, EveryNameResolvesToTheFirstEmitterAndReloadsAfterAnUnload) {
  MagicEmitterResource* fx = Add(magictest::ew::WritePtcFile(magictest::ThreeEmitters()), "fx");
  EXPECT_EQ(Find(fx, "Glow"), 0u) << "nothing before the first reference";
  cPtcRef ref;
  ASSERT_TRUE(ref.SetByName("fx"));
  const uint32_t first = Find(fx, "Glow");
  ASSERT_NE(first, 0u);
  // The other emitters of the file, an empty name and a different case all give the first
  // emitter's handle.
  for (const char* name : {"Loop", "Third", "", "glow"}) EXPECT_EQ(Find(fx, name), first) << name;
  {
    // The inner scope releases the lock before the reference is touched again: loading takes the
    // resource manager's lock first and the magic lock second.
    cMagicLockGuard lock;
    EXPECT_STREQ(lock.Library().GetEmitterName(first), "Glow");
  }
  EXPECT_EQ(Emitters(), 1u) << "only the first emitter is loaded";

  // This was the only reference, so dropping it unloads the emitter from the library as well.
  ref.Reset();
  EXPECT_EQ(Find(fx, "Glow"), 0u);
  EXPECT_EQ(Emitters(), 0u);
  ASSERT_TRUE(ref.SetByName("fx"));
  EXPECT_NE(Find(fx, ""), 0u);
  EXPECT_EQ(LogCapture::Errors(), 0);
}

TEST_F(MagicResourceTest, AForeignFileLogsOnceAndHasNoEmitter) {
  std::vector<uint8_t> foreign = magictest::ew::WritePtcFile(magictest::ThreeEmitters(), "MGC2");
  MagicEmitterResource* old = Add(foreign, "old");
  cPtcRef ref;
  // Taking the reference succeeds even though the load fails; the failure shows in the log and in
  // the zero handles below.
  ASSERT_TRUE(ref.SetByName("old"));
  EXPECT_EQ(LogCapture::Count("2:failed to load magic emitter"), 1);
  EXPECT_EQ(Find(old, "Glow"), 0u);
  EXPECT_EQ(Find(old, ""), 0u);
}

TEST_F(MagicResourceTest, ADuplicateNameWarnsAndTheLaterWins) {
  const std::vector<uint8_t> bytes = magictest::ew::WritePtcFile(magictest::ThreeEmitters());
  Add(bytes, "twin");
  MagicEmitterResource* later = Add(bytes, "twin");
  EXPECT_EQ(LogCapture::Count("1:Duplicated:             ptc  \"twin\""), 1);
  cPtcRef ref;
  ASSERT_TRUE(ref.SetByName("twin"));
  // Both resources have equal bytes and names, so only the pointer tells which one was found.
  EXPECT_EQ(ref.Get(), later);
}

TEST_F(MagicResourceTest, StartUpRegistersBothTypesAndTheSceneDiesRightBeforeTheLock) {
  InitMagicEmitters();
  EXPECT_GE(GetSceneManager()->GetFactory().GetIndex("magic_emitter"), 0);
  EXPECT_EQ(GetResourceManager()->GetTypeByExtension("ptc"), "ptc");
  cResource* made = GetResourceManager()->CreateResource("ptc", "made", cResourceSource());
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->TypeName(), "ptc");
  // The created resource was never registered and belongs to the caller.
  delete made;

  // An object of the scene sees the lock alive while it is destroyed.
  struct cLockWatcher : cGameObject {
    cLockWatcher(bool& alive) : cGameObject("watcher", nullptr), m_alive(alive) {}
    ~cLockWatcher() override { m_alive = cMagicLock::IsAlive(); }
    bool& m_alive;
  };
  // Starts false, so it turns true only if the watcher is really destroyed and the lock is alive
  // at that moment. It is declared outside the watcher because the destructor writes to it.
  bool aliveAtSceneEnd = false;
  (new cLockWatcher(aliveAtSceneEnd))->SetParent(GetSceneManager()->GetRoot(), false);
  // Called here and not left to TearDown, so that the results can still be checked in the test.
  SingletoneBase::DestroyAll();
  EXPECT_TRUE(aliveAtSceneEnd);
  EXPECT_FALSE(cMagicLock::IsAlive());
  EXPECT_FALSE(cSceneManager::IsAlive());
}

TEST_F(MagicResourceTest, TheResourceLockTakenUnderTheMagicLockIsReported) {
  GetMagicLock();
  cResource* none = cResourceManager::FindTexture("anything");
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(LogCapture::Count("Lock order violated"), 0);
  {
    cMagicLockGuard lock;
    // One thread cannot deadlock here, but the order is the reverse of the loading order, and that
    // alone must be reported.
    cResourceManager::FindTexture("anything");
  }
  EXPECT_EQ(LogCapture::Count("Lock order violated"), 1);
}

}  // namespace
