// "magic_emitter" objects of magic_scene.xml in the game, at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <algorithm>

#include "MagicTestSupport.h"
#include "particles/cMagicEmitterObject.h"
#include "particles/cMagicLock.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

// Runs the magic_emitter objects of a loaded scene frame by frame and compares the state of each
// instance with that of the particle library beneath it. A run first counts through its delay,
// during which it is active but not started, and only then does the library's emitter begin to
// move. Play, Stop and the seek calls act on the instance, while m_bench advances the game. Calls
// into the library are made under a cMagicLockGuard.
class MagicObjectTest : public magictest::MagicSceneTest {
 protected:
  // The library's position is in milliseconds, while the instance's own times are in seconds.
  static double LayerTime(cMagicEmitterInstance& fx) {
    cMagicLockGuard lock;
    return lock.Library().GetPosition(fx.GetEmitterHandle());
  }
};

TEST_F(MagicObjectTest, ADelayedRunIsActiveAndStartsTheFrameAfterTheDelayIsReached) {
  cMagicEmitterInstance& fx = Fx("delayed");
  EXPECT_FALSE(fx.IsAnyPlaying());
  fx.Play("glow");
  float before = 0;
  int frames = 0;
  // A delay of 1.5 s takes about 90 frames, so the limit of 200 only ends a run that never starts.
  while (!fx.IsStarted() && frames++ < 200) {
    EXPECT_TRUE(fx.IsAnyPlaying()) << "the delay counts as active";
    // Keeps the elapsed time from before the last frame. With the checks after the loop it shows
    // that the run started in the very frame that crossed 1.5 s.
    before = fx.GetElapsed();
    m_bench.Step();
  }
  ASSERT_TRUE(fx.IsStarted());
  EXPECT_LT(before, 1.5f);
  EXPECT_GE(fx.GetElapsed(), 1.5f);
  EXPECT_EQ(LayerTime(fx), 0.0) << "restarted, not yet updated";
  m_bench.Step();
  EXPECT_NEAR(LayerTime(fx), 1000.0 / 60.0, 0.01);
  // The emitter sits at the object's world place, y flipped.
  float position[2] = {0, 0};
  // Taken after the last step and held to the end of the test, so the emitter cannot move between
  // these reads.
  cMagicLockGuard lock;
  ASSERT_TRUE(lock.Library().GetEmitterPosition(fx.GetEmitterHandle(), position));
  EXPECT_FLOAT_EQ(position[0], -200);
  EXPECT_FLOAT_EQ(position[1], -100);
}

TEST_F(MagicObjectTest, ProgressAndTimeSeekPastTheDelay) {
  cMagicEmitterInstance& progress = Fx("progress");
  EXPECT_FLOAT_EQ(progress.GetLength(), 3.0f);
  progress.SetProgress(0.5f);
  EXPECT_FLOAT_EQ(progress.GetElapsed(), 1.5f);
  // Half of the 3 s is 1.5 s, of which the first second is delay, so the library stands at 500 ms.
  EXPECT_NEAR(LayerTime(progress), 500.0, 1e-3);
  cMagicEmitterInstance& delayed = Fx("delayed");
  delayed.SetTime(1.0f);
  EXPECT_FLOAT_EQ(delayed.GetTime(), 1.0f);
  // One second is still within the delay of 1.5 s, so the library's emitter stays at its
  // beginning.
  EXPECT_EQ(LayerTime(delayed), 0.0);
}

TEST_F(MagicObjectTest, InterruptStopsARunInItsDelayAndOnlyFlagsAStartedOne) {
  cMagicEmitterInstance& fx = Fx("delayed");
  fx.Play("glow");
  m_bench.Step();
  fx.Play("interrupt");
  EXPECT_FALSE(fx.IsAnyPlaying());
  // A run that has not started has no particles to wait for, so it ends at once and no flag is
  // left behind.
  EXPECT_FALSE(fx.IsInterrupted());

  fx.Play("glow");
  // 1.7 s is past the delay of 1.5 s, so this interrupt meets a started run.
  m_bench.Run(1.7);
  ASSERT_TRUE(fx.IsStarted());
  fx.Play("interrupt");
  EXPECT_TRUE(fx.IsInterrupted());
  EXPECT_TRUE(fx.IsStarted()) << "the run goes on while its particles live";
  EXPECT_FALSE(fx.IsAnyPlaying()) << "out of its interval";
  m_bench.Run(1.1);
  EXPECT_FALSE(fx.IsStarted());
  // Playing again clears the interrupt.
  fx.Play("glow");
  m_bench.Run(1.6);
  EXPECT_FALSE(fx.IsInterrupted());
  EXPECT_TRUE(fx.IsAnyPlaying());
}

TEST_F(MagicObjectTest, NamesAreLowerCasedAndRequestsComparedAsGiven) {
  cMagicEmitterInstance& fx = Fx("plain");
  EXPECT_EQ(fx.GetCurrentName(), "glow");
  EXPECT_TRUE(fx.IsCurrent("glow"));
  // Only the stored name was lower-cased. A request is compared as it stands, so capitals never
  // match.
  EXPECT_FALSE(fx.IsCurrent("Glow"));
  fx.Play("GLOW");
  EXPECT_FALSE(fx.IsAnyPlaying());
  fx.Play("glow");
  EXPECT_TRUE(fx.IsPlaying("glow"));
  EXPECT_FALSE(fx.IsPlaying("GLOW"));

  EXPECT_FALSE(fx.IsLooping());
  fx.PlayMode("glow", true);
  EXPECT_TRUE(fx.IsLooping());
  fx.PlayMode("loop", false);
  EXPECT_TRUE(fx.IsLooping()) << "another name changes nothing";
  cMagicLockGuard lock;
  EXPECT_TRUE(lock.Library().GetRandomMode(fx.GetEmitterHandle())) << "\"random\" \"1\"";
}

TEST_F(MagicObjectTest, AnUnknownResourceKeepsTheEmitterAMissingTextureIsLogged) {
  cMagicEmitterObject* object = Object("plain");
  cMagicEmitterInstance& fx = object->GetInstance();
  const uint32_t emitter = fx.GetEmitterHandle();
  ASSERT_NE(emitter, 0u);
  // One line for each of the four objects of "magic_fx".
  EXPECT_EQ(m_bench.LogCount("magic texture loading failed missing"), 4);
  ASSERT_EQ(fx.GetTextureCount(), 3u);
  EXPECT_NE(fx.GetTexture(0), nullptr) << "\"Glow_Tex.png\" is the texture \"glow_tex\"";
  EXPECT_NE(fx.GetTexture(1), nullptr);
  EXPECT_EQ(fx.GetTexture(2), nullptr);

  object->SetProperty("emitter", "no_such_ptc");
  // A failed lookup clears the resource but leaves the old emitter and its textures in place,
  // which is why Play still works below.
  EXPECT_EQ(fx.GetEmitterHandle(), emitter);
  EXPECT_EQ(fx.GetResource(), nullptr);
  EXPECT_EQ(fx.GetTextureCount(), 3u);
  fx.Play("glow");
  EXPECT_TRUE(fx.IsAnyPlaying());
}

TEST_F(MagicObjectTest, OnlyAnActiveRunIsCollectedForDrawing) {
  cMagicEmitterObject* object = Object("plain");
  // Builds a new list on each call and counts only the entries of this object, so other objects in
  // the scene do not affect the result.
  const auto collected = [&] {
    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    object->CollectRenderables(entries, camera);
    return std::count_if(entries.begin(), entries.end(), [&](const cRenderEntry& e) { return e.object == object; });
  };
  EXPECT_EQ(collected(), 0);
  object->GetInstance().Play("glow");
  m_bench.Step();
  EXPECT_EQ(collected(), 1);
  object->GetInstance().Stop();
  EXPECT_EQ(collected(), 0);
}

TEST_F(MagicObjectTest, StartUpRegisteredTheTypes) {
  // A registered type has an index of 0 or more.
  EXPECT_GE(GetSceneManager()->GetFactory().GetIndex("magic_emitter"), 0);
  EXPECT_EQ(GetResourceManager()->GetTypeByExtension("ptc"), "ptc");
  EXPECT_STREQ(m_bench.Find("dense")->GetTypeName(), "magic_emitter");
}

}  // namespace
