// A loader thread takes and drops "ptc" and "emitter" resources (each first
// reference loads under the resource manager's lock, then the magic lock)
// while the main thread plays and draws an emitter under the magic lock.
// Clean under ThreadSanitizer; with the lock order broken it can deadlock.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MagicTestSupport.h"
#include "particle_writer/EmitterWriter.h"
#include "particles/cMagicEmitterObject.h"
#include "particles/cMagicLock.h"
#include "resources/cResourceManager.h"
#include "support/cGameBench.h"

namespace {

TEST(MagicThreads, ALoaderThreadLoadsWhileTheMainThreadDraws) {
  const std::string folder = magictest::MakeMagicFolder("magic_scene");
  ASSERT_TRUE(magictest::ew::WritePtcFileTo(magictest::ThreeEmitters(), folder + "/magic_loader.ptc"));
  ASSERT_TRUE(emitterwriter::WriteEmitterFileTo(emitterwriter::MakeMenuSparkle(), folder + "/loader_sparkle.emitter"));
  testsupport::cGameBench bench;
  ASSERT_TRUE(bench.Start());
  GetResourceManager()->AddFile(folder);
  ASSERT_NE(bench.LoadScene("magic_scene"), nullptr);
  auto* object = dynamic_cast<cMagicEmitterObject*>(bench.Find("plain"));
  ASSERT_NE(object, nullptr);
  object->GetInstance().PlayMode("glow", true);
  object->GetInstance().Play("glow");

  std::atomic<bool> stop{false};
  std::atomic<int> loads{0}, emitters{0};
  std::thread loader([&] {
    while (!stop.load()) {
      cPtcRef ptc;
      if (ptc.SetByName("magic_loader")) {
        cMagicLockGuard lock;
        emitters += ptc->FindEmitter("") != 0;
      }
      cResource* sparkle = cResourceManager::FindEmitter("loader_sparkle");
      cResourceManager::ReleaseResource(sparkle);
      ++loads;
    }
  });
  bench.Run(1.0);
  // On a loaded machine the loader may barely have started: draw on until it
  // has gone round a few times.
  for (int frame = 0; loads.load() < 20 && frame < 100000; ++frame) bench.Step();
  stop = true;
  loader.join();
  EXPECT_GE(loads.load(), 20);
  EXPECT_EQ(emitters.load(), loads.load());
  EXPECT_TRUE(object->GetInstance().IsAnyPlaying());
  EXPECT_FALSE(bench.LogHas("Lock order violated: the resource manager's lock is taken under cMagicLock"));
}

}  // namespace
