// The emitter renderer over the recording device, and emitter objects on it.

#include <algorithm>

#include "ParticleTestSupport.h"
#include "foundation/MathUtils.h"
#include "particles/ParticleLibrary.h"
#include "particles/cEmitterRenderer.h"
#include "scene/cEmitterComponent.h"

namespace {

using namespace particletest;
using gfxtest::Recorder;


// Drives cEmitterRenderer through Update and Draw and reads the result from its instances, its
// vertex buffer and the calls logged by the recording device. Make builds a playing renderer for a
// file and Run advances it. At least two steps are needed before there is anything to draw, since
// the first only gathers particles to spawn. Tests that inspect device calls clear the recorder
// just before Draw. The last test reaches the renderer through a cEmitterComponent, by name.
class EmitterRendererTest : public ParticleDeviceTest {
 protected:
  // The renderer has to go before the base class tears down the device it was built on.
  void TearDown() override {
    m_renderer.reset();
    ParticleDeviceTest::TearDown();
  }
  cEmitterRenderer& Make(const ew::sEmitterFile& file, bool loop) {
    // The old renderer is destroyed before the new one is built, so the two never exist together
    // and earlier references become invalid.
    m_renderer.reset();
    // The running number gives each file loaded by a test its own resource name.
    m_renderer = std::make_unique<cEmitterRenderer>(*Load(file, "effect" + std::to_string(m_made++))->GetData());
    m_renderer->loop = loop;
    m_renderer->playing = true;
    return *m_renderer;
  }
  void Run(int steps, float dt = 0.125f) {
    for (int i = 0; i < steps; ++i) m_renderer->Update(dt, cColorRGBA());
  }
  int Draws() const { return Recorder()->Count("DrawIndexedPrimitive"); }

  std::unique_ptr<cEmitterRenderer> m_renderer;
  int m_made = 0;
};

TEST_F(EmitterRendererTest, QuadsGoInstanceByInstanceEachByAscendingDepth) {
  ew::sEmitterFile file = OneEmitter({});
  file.emitters.push_back(file.emitters[0]);
  cEmitterRenderer& renderer = Make(file, true);
  Run(2);
  ASSERT_EQ(renderer.GetParticleCount(), 24u);
  // Overlapping depths in scrambled order, marked through the first corner's u.
  std::vector<float> expected[2];
  for (int i = 0; i < 2; ++i) {
    int k = 0;
    for (cParticle& p : renderer.GetInstances()[i]->m_particles) {
      // Since 7 and 12 share no factor, the formula gives each quad of an instance a different
      // depth from -6 to 5. Both instances cover the same range, so sorting all quads together
      // would mix them and fail the check.
      p.m_depth = p.m_vertices[0].u = float((k++ * 7 + i * 3) % 12) - 6;
      expected[i].push_back(p.m_depth);
    }
    std::sort(expected[i].begin(), expected[i].end());
  }
  renderer.Draw();
  const auto* vertices = reinterpret_cast<const sParticleVertex*>(renderer.GetVertexBuffer().GetData());
  ASSERT_EQ(renderer.GetVertexBuffer().GetCount(), 96u);
  // Every quad has four vertices, so 4 * q is its marked first corner. The first 12 quads belong
  // to instance 0 and the next 12 to instance 1.
  for (int q = 0; q < 24; ++q) EXPECT_EQ(vertices[4 * q].u, expected[q / 12][q % 12]) << "quad " << q;
}

TEST_F(EmitterRendererTest, NoEmittersStopAWholeRunAtOnceAndLoopNothing) {
  ew::sEmitterFile none;
  cEmitterRenderer& stopped = Make(none, false);
  EXPECT_EQ(stopped.duration, 0.0f);
  stopped.Update(0.1f, cColorRGBA());
  EXPECT_FALSE(stopped.playing);
  EXPECT_EQ(stopped.elapsed, 0.0f);
  // This destroys the renderer behind the reference named stopped, which must not be used from
  // here on.
  cEmitterRenderer& looping = Make(none, true);
  Recorder()->ClearCalls();
  for (int i = 0; i < 3; ++i) {
    looping.Update(0.1f, cColorRGBA());
    looping.Draw();
  }
  EXPECT_TRUE(looping.playing);
  EXPECT_EQ(Draws(), 0);
}

TEST_F(EmitterRendererTest, SpeedZeroFreezesTime) {
  cEmitterRenderer& renderer = Make(OneEmitter({DurationTwo()}), false);
  Run(3);
  renderer.speedFactor = 0;
  const float instanceTime = renderer.GetInstances()[0]->m_time;
  Run(3);
  // Only the three steps before the freeze count: 3 * 0.125 = 0.375.
  EXPECT_EQ(renderer.elapsed, 0.375f);
  EXPECT_EQ(renderer.GetInstances()[0]->m_time, instanceTime);
}

TEST_F(EmitterRendererTest, WithoutLoopTheRunEndsWhenTheLastParticleDies) {
  cEmitterRenderer& renderer = Make(OneEmitter({DurationTwo()}), false);
  Run(16);  // every emitter at its duration, particles still alive
  EXPECT_TRUE(renderer.playing);
  EXPECT_GT(renderer.GetParticleCount(), 0u);
  int steps = 16;
  // The limit of 100 keeps a run that fails to end from hanging the test.
  while (renderer.playing && steps < 100) {
    Run(1);
    ++steps;
  }
  EXPECT_EQ(steps, 22);  // the particles of the 15th step die in the 22nd
  EXPECT_EQ(renderer.GetParticleCount(), 0u);
  // The end of a run rewinds both the renderer's own time and that of its instances, ready to be
  // played again.
  EXPECT_EQ(renderer.elapsed, 0.0f);
  EXPECT_EQ(renderer.GetInstances()[0]->m_time, 0.0f);
}

TEST_F(EmitterRendererTest, StoppingAndRestartingKeepsTheOldParticles) {
  cEmitterRenderer& renderer = Make(OneEmitter({DurationTwo()}), false);
  Run(4);
  const size_t before = renderer.GetInstances()[0]->m_particles.size();
  renderer.playing = false;
  Run(4);
  EXPECT_EQ(renderer.GetInstances()[0]->m_particles.size(), before);
  renderer.playing = true;
  renderer.RestartInstances();
  Run(1);
  // The restart set the instance time back to 0, so one step brings it to 0.125.
  EXPECT_EQ(renderer.GetInstances()[0]->m_time, 0.125f);
  // A new instance spawns nothing in its first step. The growth here shows that the restart kept
  // the gathered spawn count along with the living particles.
  EXPECT_GT(renderer.GetInstances()[0]->m_particles.size(), before);
}

TEST_F(EmitterRendererTest, ZeroParticlesDrawNothingAndLeaveTheDepthTest) {
  cEmitterRenderer& renderer = Make(OneEmitter({}), true);
  // One step gathers particles to spawn but creates none yet.
  Run(1);
  m_graphics->SetZEnable(true);
  // Cleared after SetZEnable, so that the call made by the setup is not counted below. Render
  // state 7 is Direct3D's depth test switch.
  Recorder()->ClearCalls();
  renderer.Draw();
  EXPECT_EQ(Draws(), 0);
  EXPECT_EQ(Recorder()->Count("SetRenderState(7,"), 0);
}

TEST_F(EmitterRendererTest, DrawTurnsTheDepthTestOffAroundOneModulatedDraw) {
  cEmitterRenderer& renderer = Make(OneEmitter({}), true);
  Run(2);
  m_graphics->SetZEnable(true);
  // Any colour other than white will do: it makes the return to four 1s after the draw visible.
  m_graphics->SetCurrentColor(0.2f, 0.3f, 0.4f, 0.5f);
  Recorder()->ClearCalls();
  renderer.Draw();
  const auto& calls = Recorder()->Calls();
  auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  // Primitive type 4 is a triangle list. The 12 quads make 48 vertices and 24 triangles.
  const std::string draw = "DrawIndexedPrimitive(4,0,0,48,0,24)";
  EXPECT_EQ(Draws(), 1);
  EXPECT_LT(at("SetRenderState(7,0)"), at(draw));
  EXPECT_LT(at(draw), at("SetRenderState(7,1)"));
  EXPECT_TRUE(m_graphics->GetZEnable());
  const float* colour = m_graphics->GetCurrentColor();
  EXPECT_EQ(std::vector<float>(colour, colour + 4), std::vector<float>(4, 1.0f));
  // 0x142 combines position (2), diffuse colour (0x40) and one set of texture coordinates (0x100).
  EXPECT_TRUE(Recorder()->Has("SetFVF(142)"));  // FVF 322, recorded in hex
  const cTextureStageState& combiner = renderer.GetMaterial().m_stageStates.at(0);
  EXPECT_EQ(renderer.GetMaterial().m_stages.size(), 1u);
  EXPECT_EQ(combiner.colorOp, cTextureStageState::kModulate);
  EXPECT_EQ(combiner.alphaOp, cTextureStageState::kModulate);
  EXPECT_EQ(combiner.colorArg1, cTextureStageState::kTexture);
  EXPECT_EQ(combiner.colorArg2, cTextureStageState::kDiffuse);
  EXPECT_EQ(combiner.alphaArg2, cTextureStageState::kDiffuse);
}

TEST_F(EmitterRendererTest, ManyQuadsDrawInBatchesTheSharedIndicesAddress) {
  // 640000 per second in steps of 1/32 s: 20000 particles in the second step.
  ew::sController rate{ckTime, ppRate, 0, {ew::Scalar(0, 640000), ew::Scalar(10, 640000)}};
  cEmitterRenderer& renderer = Make(OneEmitter({rate}), true);
  Run(2, 1.0f / 32);
  ASSERT_EQ(renderer.GetParticleCount(), 20000u);
  Recorder()->ClearCalls();
  renderer.Draw();
  EXPECT_EQ(Draws(), 2);
  // A batch covers 65536 vertices, as many as 16-bit indices can address, which is 16384 quads or
  // 32768 triangles. The 3616 quads left over need 14464 vertices and 7232 triangles, with the
  // base vertex moved up by 65536.
  EXPECT_TRUE(Recorder()->Has("DrawIndexedPrimitive(4,0,0,65536,0,32768)"));
  EXPECT_TRUE(Recorder()->Has("DrawIndexedPrimitive(4,65536,0,14464,0,7232)"));
}

TEST_F(EmitterRendererTest, AnExtremeRateWarnsOnceAtTheCap) {
  ew::sController rate{ckTime, ppRate, 0, {ew::Scalar(0, 2000000), ew::Scalar(10, 2000000)}};
  cEmitterRenderer& renderer = Make(OneEmitter({rate}), true);
  Run(6, 1.0f / 60);
  EXPECT_EQ(renderer.GetParticleCount(), cEmitterInstance::kMaxParticles);
  // Later steps stay at the cap, yet the warning must not be repeated on each of them.
  EXPECT_EQ(restest::LogCapture::Count("spawning stops at 65536"), 1);
}

TEST_F(EmitterRendererTest, WithoutACameraTimeAdvancesAndNothingSteps) {
  cEmitterRenderer& renderer = Make(OneEmitter({}), true);
  // Stepping an instance needs the current camera for its billboards, so without one only the
  // renderer's own clock can advance.
  cCameraView::ForgetCurrent();
  Run(3);
  EXPECT_EQ(renderer.elapsed, 0.375f);
  EXPECT_EQ(renderer.GetInstances()[0]->m_time, 0.0f);
}

TEST_F(EmitterRendererTest, EmitterObjectsPlayByResourceOrStoredName) {
  InstallParticleLibrary();
  ew::sEmitterFile file = OneEmitter({DurationTwo()});
  // The stored name differs from the resource name, so the loop below shows that either one starts
  // the effect.
  file.name = "stored_sparkle";
  file.loop = 1;
  Load(file, "effect");
  cEmitterComponent component;
  component.SetEmitter("effect");
  ASSERT_NE(dynamic_cast<cEmitterRenderer*>(component.GetRuntime()), nullptr);
  EXPECT_TRUE(component.IsLooping());
  EXPECT_FLOAT_EQ(component.GetLength(), 2.0f);
  for (const std::string name : {"effect", "stored_sparkle"}) {
    // Stopping first makes sure that IsPlaying reports the Play of this round and not the one
    // before.
    component.Stop();
    component.Play(name);
    EXPECT_TRUE(component.IsPlaying(name)) << name;
    // Whichever name was asked for, the current name stays that of the resource.
    EXPECT_EQ(component.GetCurrentName(), "effect");
  }
  component.Stop();
  component.Play("other");
  EXPECT_FALSE(component.IsAnyPlaying());
  // Undoes the installation made at the start, so that later tests do not get this runtime.
  SetEmitterRuntimeFactory(nullptr);
}

}  // namespace
