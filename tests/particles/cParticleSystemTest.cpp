// The particle-system runtime over the recording device with the screen
// view applied: modes and time, the burst window, particle motion, colour
// and size, depth order, shape scatter and the draw.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "ParticleTestSupport.h"
#include "foundation/MathUtils.h"
#include "particles/cBillboardBasis.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cTextureStage.h"
#include "particles/cParticleSystem.h"

namespace {

using namespace particletest;
using gfxtest::Recorder;

// Tests drive one system at a time through Make and Run and read its members directly. The steps
// of 0.125 s are exact in binary, so times can mostly be compared without a tolerance.
class ParticleSystemTest : public ParticleDeviceTest {
 protected:
  void TearDown() override {
    // The system owns a vertex buffer on the device, so it has to go before the base class takes
    // the device down.
    m_system.reset();
    ParticleDeviceTest::TearDown();
  }
  cParticleSystem& Make(const cParticleSystemDesc& desc, const std::string& mode = "play") {
    // The old system was built from m_desc and may still refer to it, so it goes before m_desc is
    // overwritten.
    m_system.reset();
    m_desc = desc;
    // Built from the member and not from the argument, which can be a temporary such as
    // PlainPsys() and would be gone after the call.
    m_system = std::make_unique<cParticleSystem>(m_desc);
    m_system->SetMode(mode);
    return *m_system;
  }
  // Steps of dt; the number of them that burst.
  int Run(int steps, float dt = 0.125f) {
    int bursts = 0;
    for (int i = 0; i < steps; ++i) {
      m_system->Update(dt);
      // A burst sets the timer back to exactly 0, while a step without one leaves the time added
      // up so far. This is why steps of 0 would be miscounted.
      bursts += m_system->m_emitTimer == 0;
    }
    return bursts;
  }
  // Vertices 0 and 1 are neighbours on the quad, so their distance is the size as drawn, with the
  // fade factor in it.
  static float Edge(const cPSystemParticle& p) {
    const sParticleVertex &a = p.m_vertices[0], &b = p.m_vertices[1];
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
  }

  cParticleSystemDesc m_desc;
  // Declared after m_desc and so destroyed before it, the same order that Make keeps.
  std::unique_ptr<cParticleSystem> m_system;
};

TEST_F(ParticleSystemTest, StartCapacityComesFromTheRatesAndStaysDefined) {
  struct sCase {
    float lifetime, variance, interval;
    int32_t count;
    uint32_t expected;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // The estimate is (lifetime + variance) / interval x count, for example (0.5 + 0.25) / 0.1 x 3 =
  // 22.5.
  const sCase cases[] = {
      {0.5f, 0.25f, 0.1f, 3, 22},  // 22.5 truncated
      {1, 0, 0.125f, 1, 8},
      {1, 0, 0, 4, 0},             // division by zero
      {0, 0, 0, 4, 0},             // 0 / 0
      {-1, 0, 0.1f, 2, 0},         // negative
      {nan, 0, 0.1f, 2, 0},
      {inf, 0, 0.1f, 2, 0},
      {1000, 0, 0.001f, 1000, cParticleSystem::kMaxStartCapacity},
  };
  for (const sCase& c : cases) {
    cParticleSystemDesc d = PlainPsys();
    d.m_lifetime = c.lifetime;
    d.m_lifetimeVariance = c.variance;
    d.m_emitInterval = c.interval;
    d.m_emitCount = c.count;
    // Negative and non-finite results give 0, as converting them to an unsigned integer would be
    // undefined. 1000 / 0.001 x 1000 is a thousand million and is held at the cap.
    EXPECT_EQ(cParticleSystem::StartCapacity(d), c.expected) << c.lifetime << " " << c.interval << " " << c.count;
  }
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 3;
  cParticleSystem& system = Make(d);
  EXPECT_GE(system.m_particles.capacity(), 24u);
  EXPECT_FALSE(system.m_vertexBuffer.IsDynamic()) << "the device-resource list is left to the main thread";
  system.Draw();
  // Four vertices to a quad: room for 24 particles means 96 vertices.
  EXPECT_GE(system.m_vertexBuffer.GetCapacity(), 96u);
  EXPECT_TRUE(system.m_vertexBuffer.IsDynamic());
  EXPECT_EQ(system.m_vertexBuffer.GetFormat(), kParticleQuadFvf);
}

TEST_F(ParticleSystemTest, ModesStartTheSystemAndUnknownNamesChangeNothing) {
  cParticleSystemDesc d = PlainPsys();
  d.m_modes = {{"play", 2, true}, {"burst", 1, false}, {"play", 3, false}};
  cParticleSystem& system = Make(d, "nope");
  EXPECT_FALSE(system.m_active);
  EXPECT_EQ(system.m_period, 0.0f);
  // With no mode in force an update does nothing.
  Run(2);
  EXPECT_TRUE(system.m_particles.empty());

  system.SetMode("play");
  EXPECT_TRUE(system.m_active);
  EXPECT_FALSE(system.m_loop) << "the later of two same-named modes";
  EXPECT_EQ(system.m_period, 3.0f);
  EXPECT_EQ(system.m_remaining, 3.0f);
  Run(3);
  system.SetMode("nope");
  // Three steps of 0.125 s added 0.375 to the time and left 3 - 0.375 = 2.625 of the period; the
  // unknown name must touch neither.
  EXPECT_EQ(system.m_time, 0.375f);
  EXPECT_EQ(system.m_remaining, 2.625f);
  // Counted just before the switch, since a known mode restarts the clock but keeps the particles.
  const size_t alive = system.m_particles.size();
  system.SetMode("burst");
  EXPECT_EQ(system.m_time, 0.0f);
  EXPECT_EQ(system.m_particles.size(), alive) << "particles stay";
}

TEST_F(ParticleSystemTest, NoParticlesWithoutACountAndParticlesBornInAStepAreDtOld) {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 0;
  Make(d);
  EXPECT_EQ(Run(16), 16) << "the timer still resets";
  EXPECT_TRUE(m_system->m_particles.empty());

  d.m_emitCount = 5;
  Make(d);
  Run(1, 0.2f);
  ASSERT_EQ(m_system->m_particles.size(), 5u);
  // New particles go through the update of the step they are born in, so their age is the whole
  // step and not the time since the burst fell due.
  for (const auto& p : m_system->m_particles) EXPECT_EQ(p->m_age, 0.2f);
}

// Window [0.5, 0.6], interval 0.2, steps of 0.3: the burst due at 0.3
// waits for the step whose interval [0, 0.6] reaches the window.
TEST_F(ParticleSystemTest, ABurstDueOutsideTheWindowWaitsForTheWindow) {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitStart = 0.5f;
  d.m_emitLength = 0.1f;
  d.m_emitInterval = 0.2f;
  cParticleSystem& system = Make(d);
  EXPECT_EQ(Run(1, 0.3f), 0);
  // The timer is past its interval of 0.2, but the span up to 0.3 ends before the window opens at
  // 0.5. The timer keeps its value, so the burst stays due.
  EXPECT_EQ(system.m_emitTimer, 0.3f);
  EXPECT_EQ(Run(1, 0.3f), 1);
  // Three intervals fit into 0.6 s, yet there is one burst: those missed while waiting are not
  // made up for.
  EXPECT_EQ(system.m_particles.size(), 1u);
}

TEST_F(ParticleSystemTest, AOnceModeStopsBurstingOneLifetimeBeforeItsEndAndClearsBelowZero) {
  cParticleSystemDesc d = PlainPsys();
  d.m_lifetime = 0.5f;
  d.m_lifetimeVariance = 0.5f;  // some live up to 0.75 s
  d.m_modes = {{"once", 1.5f, false}, {"short", 0.3f, false}};
  cParticleSystem& system = Make(d, "once");
  // Bursting needs more time left than the lifetime of 0.5 s. The seventh step leaves 0.625 and
  // still bursts, the eighth leaves 0.5 and does not.
  EXPECT_EQ(Run(7), 7) << "remaining 1.375 down to 0.625";
  EXPECT_EQ(Run(4), 0) << "remaining 0.5 and less";
  EXPECT_TRUE(system.m_active);
  // Puts the end one step away: 0.1 - 0.125 is below 0. The particle added next lives at least
  // 0.25 s, so it can only vanish through the clear and not of age.
  system.m_remaining = 0.1f;
  system.m_particles.push_back(std::make_unique<cPSystemParticle>());
  system.m_particles.back()->Init(m_desc, cMatrix4(), cVector3());
  Run(1);
  EXPECT_FALSE(system.m_active);
  EXPECT_TRUE(system.m_particles.empty()) << "all at once";
  const float time = system.m_time;
  Run(2);
  EXPECT_EQ(system.m_time, time) << "inactive: frozen";

  system.SetMode("short");
  // The whole period of 0.3 s is shorter than the lifetime, so this mode never bursts; it ends at
  // its third step, at 0.3 - 0.375.
  EXPECT_EQ(Run(2), 0);
  EXPECT_TRUE(system.m_active);
  EXPECT_EQ(Run(1), 0);
  EXPECT_FALSE(system.m_active);
  EXPECT_TRUE(system.m_particles.empty());
}

TEST_F(ParticleSystemTest, FinishLoopLeavesOnePeriod) {
  cParticleSystem& system = Make(PlainPsys());
  Run(5);
  system.m_remaining = 0.25f;
  system.FinishLoop();
  EXPECT_FALSE(system.m_loop);
  // A looping system gets a full period of 2 s from this moment, not the 0.25 s that were left of
  // the current one.
  EXPECT_EQ(system.m_remaining, 2.0f);
  system.m_remaining = 1.0f;
  system.FinishLoop();
  EXPECT_EQ(system.m_remaining, 1.0f) << "not looping: nothing";
  // Eight steps take off exactly 1.0, so the remaining time is exactly 0 and the strict comparison
  // with 0 is put to the test.
  Run(8);
  EXPECT_TRUE(system.m_active) << "0 left is not below 0";
  Run(1);
  EXPECT_FALSE(system.m_active);
}

TEST_F(ParticleSystemTest, ColourFollowsTheKeysAndWithoutKeysStaysWhite) {
  cParticleSystemDesc d = PlainPsys();
  // With this lifetime the ages 0.125, 0.25, 0.625 and 1.125 fall on the fractions listed below.
  d.m_lifetime = 1.25f;
  d.m_colorKeys = {{0.2f, 1, 0, 0, 1}, {0.8f, 0, 0, 1, 0.5f}};
  const uint32_t first = ColorToArgb(1, 1, 0, 0), last = ColorToArgb(0.5f, 0, 0, 1);
  // The fraction 0.5 lies midway between the keys at 0.2 and 0.8, so each channel is a mean;
  // alpha, passed first, is (1 + 0.5) / 2 = 0.75.
  const uint32_t middle = ColorToArgb(0.75f, 0.5f, 0, 0.5f);
  // Steps to life fractions 0.1, 0.2, 0.5, 0.9.
  const std::pair<float, uint32_t> steps[] = {{0.125f, first}, {0.125f, first}, {0.375f, middle}, {0.5f, last}};
  const cBillboardBasis basis = cBillboardBasis::FromView(m_view.GetViewMatrix());
  // A named variable and not a temporary, so the description outlives the particle that is set up
  // from it.
  const cParticleSystemDesc white = PlainPsys();
  cPSystemParticle keyed, plain;
  keyed.Init(d, cMatrix4(), cVector3());
  plain.Init(white, cMatrix4(), cVector3());
  for (const auto& [dt, colour] : steps) {
    keyed.Update(dt, basis);
    plain.Update(dt, basis);
    EXPECT_EQ(keyed.m_color, colour) << "age " << keyed.m_age;
    // The colour has to reach the vertices as well, since those are what Draw copies.
    EXPECT_EQ(keyed.m_vertices[3].color, colour);
    EXPECT_EQ(plain.m_color, 0xFFFFFFFFu);
  }
}

// Fade in 0.2 s, fade out 0.3 s of a 1 s life: the quad edge is size x
// the fade factor of the age before the step.
TEST_F(ParticleSystemTest, QuadsGrowInAfterBirthAndShrinkOutBeforeDeath) {
  cParticleSystemDesc d = PlainPsys();
  d.m_fadeIn = 0.2f;
  d.m_fadeOut = 0.3f;
  const cBillboardBasis basis = cBillboardBasis::FromView(m_view.GetViewMatrix());
  // At 0.1 half of the fade-in is done, so 5 of the size 10. At 0.85 there are 0.15 s left of the
  // 0.3, again 5, and at 0.99 there are 0.01 / 0.3 x 10 = 1/3.
  const std::pair<float, float> ages[] = {{0, 0}, {0.1f, 5}, {0.2f, 10}, {0.5f, 10}, {0.85f, 5}, {0.99f, 1.0f / 3}};
  for (const auto& [age, edge] : ages) {
    cPSystemParticle p;
    p.Init(d, cMatrix4(), cVector3());
    // Set after Init, so the fade-out counts back from exactly 1 s.
    p.m_lifetime = 1;
    p.Update(age, basis);
    // The first update brings the particle to its age but builds the quad for the age before. This
    // one of 0 s builds it for the age wanted.
    EXPECT_TRUE(p.Update(0, basis)) << age;
    EXPECT_NEAR(Edge(p), edge, 1e-4f) << "age " << age;
  }
}

TEST_F(ParticleSystemTest, AMovedSystemsParticlesLeanAndSpreadAlongTheMove) {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 4;
  cParticleSystem& system = Make(d);
  Run(1);
  for (const auto& p : system.m_particles) EXPECT_EQ(p->m_velocity, cVector3(0, 10, 0));
  cMatrix4 moved;
  moved.SetTranslation(8, 0, 0);
  system.SetMatrix(moved);
  // Drops the particles born before the move, so the checks below see new ones only.
  system.Clear();
  Run(1);
  ASSERT_EQ(system.m_particles.size(), 4u);
  bool spread = false;
  for (const auto& p : system.m_particles) {
    // The move shows up as 10 along x, equal to the upward speed, and not as its distance of 8 or
    // the 64 a second that 8 in 0.125 s would make.
    EXPECT_EQ(p->m_velocity, cVector3(10, 10, 0));
    EXPECT_EQ(p->m_origin, cVector3(8, 0, 0));
    // Jitter s in -1..1: s x 0.125 x 10 along x from the velocity, s x 8 from the move.
    EXPECT_LE(std::fabs(p->m_offset.x - 1.25f), 9.25f + 1e-4f);
    // The jitter is random and may be small for one particle, so a single one beyond 1.25 is
    // enough.
    spread = spread || std::fabs(p->m_offset.x) > 1.25f;
  }
  EXPECT_TRUE(spread);
}

TEST_F(ParticleSystemTest, ParticlesAreSortedByAscendingDepth) {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 40;
  d.m_polarAngle = kPi / 2;
  d.m_azimuthVariance = kPi;  // all around in x and z
  cParticleSystem& system = Make(d);
  Run(3);
  // Three steps with a burst of 40 in each.
  ASSERT_EQ(system.m_particles.size(), 120u);
  EXPECT_TRUE(std::is_sorted(system.m_particles.begin(), system.m_particles.end(), [](const auto& a, const auto& b) {
    return a->m_vertices[0].z < b->m_vertices[0].z;
  }));
  // If all depths were equal, any order would pass as sorted.
  EXPECT_NE(system.m_particles.front()->m_vertices[0].z, system.m_particles.back()->m_vertices[0].z);
}

TEST_F(ParticleSystemTest, IntervalZeroAndPeriodZeroRunDefined) {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitInterval = 0;
  d.m_modes = {{"play", 0, true}};
  cParticleSystem& system = Make(d);
  Run(12);
  // Twelve steps of 0.125 s. A period of 0 cannot be used to wrap the time, as a remainder by 0 is
  // not a number, so the time just grows.
  EXPECT_EQ(system.m_time, 1.5f) << "no wrap";
  EXPECT_FALSE(system.m_particles.empty());
  system.Draw();
}

// Large bursts piled up hundreds of thousands of live particles.
TEST_F(ParticleSystemTest, LiveParticlesStopAtTheCapWithOneWarning) {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 20000;
  // Long enough that none die in five steps: without the cap there would be 5 x 20000 = 100000.
  d.m_lifetime = 100;
  Make(d);
  // Three bursts make 60000, the fourth has room for 5536 and the fifth for none. Both still reset
  // the timer, so they count as bursts.
  EXPECT_EQ(Run(5), 5);
  EXPECT_EQ(m_system->m_particles.size(), cParticleSystem::kMaxLiveParticles);
  EXPECT_EQ(restest::LogCapture::Count("1:Particle system: bursts stop at 65536 live particles"), 1)
      << restest::LogCapture::All();
}

TEST_F(ParticleSystemTest, WithoutACameraTheAxesFaceTheQuads) {
  // Takes away the view that the fixture applied, so the system has no camera to take its axes
  // from.
  cCameraView::ForgetCurrent();
  cParticleSystem& system = Make(PlainPsys());
  Run(2);
  const cPSystemParticle& p = *system.m_particles.front();
  EXPECT_FLOAT_EQ(p.m_vertices[1].y - p.m_vertices[0].y, 10);  // up is +y
  EXPECT_FLOAT_EQ(p.m_vertices[2].x - p.m_vertices[1].x, 10);  // right is +x
}

// The texture (or none) modulated by the vertex colour, world identity,
// the depth test off around one draw, the caller's blend state kept, and
// the particles' vertices copied in their order.
TEST_F(ParticleSystemTest, DrawCopiesTheQuadsUnderTheCallersBlendState) {
  const std::string folder = testfolders::MakeProcessFolder("psys-texture");
  std::filesystem::copy_file(std::string(MV_FIXTURES_DIR) + "/images/checker4.png", folder + "/psys_dot.png");
  // The folder has to be known before Make, as the texture is looked up by name when the system is
  // built.
  GetResourceManager()->AddFile(folder);
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 3;
  d.m_texture = "psys_dot";
  cParticleSystem& textured = Make(d);
  ASSERT_NE(textured.m_texture, nullptr);
  Run(2);
  // Two bursts of 3 give the six quads, 24 vertices and 12 triangles of the draw call expected
  // below.
  ASSERT_EQ(textured.m_particles.size(), 6u);

  cBlendState additive;
  additive.enable = true;
  additive.destination = 2;
  const cBlendState* blend = m_graphics->GetBlendState(additive);
  m_graphics->SetBlendState(blend);
  cMatrix4 world;
  // Set away from identity, so the check after the draw can tell that Draw put identity in its
  // place.
  world.SetTranslation(5, 6, 7);
  GetGraphicsTransforms()->SetWorldMatrix(world);
  m_graphics->SetZEnable(true);
  // Drops the calls made by the set-up, so the order and the counts below come from Draw alone.
  Recorder()->ClearCalls();
  textured.Draw();

  EXPECT_EQ(m_graphics->GetCurrentBlendState(), blend);
  EXPECT_EQ(GetGraphicsTransforms()->GetWorldMatrix(), cMatrix4::Identity());
  EXPECT_EQ(m_graphics->GetTexture(0), cTextureStage::DeviceTextureOf(textured.m_texture));
  EXPECT_NE(m_graphics->GetTexture(0), nullptr);
  for (int stage = 1; stage < cGraphics::kStages; ++stage) EXPECT_EQ(m_graphics->GetTexture(stage), nullptr);
  const cTextureStageState& combiner = m_graphics->GetTextureStageState(0);
  EXPECT_EQ(std::vector<int32_t>({combiner.colorOp, combiner.colorArg1, combiner.colorArg2, combiner.alphaOp,
                                  combiner.alphaArg1, combiner.alphaArg2}),
            std::vector<int32_t>({4, 2, 0, 4, 2, 0}));
  const auto& calls = Recorder()->Calls();
  // Gives the place of a call's first match in the record, so the order of two calls can be
  // compared.
  auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  const std::string draw = "DrawIndexedPrimitive(4,0,0,24,0,12)";
  EXPECT_EQ(Recorder()->Count("DrawIndexedPrimitive"), 1);
  EXPECT_LT(at("SetRenderState(7,0)"), at(draw));
  EXPECT_LT(at(draw), at("SetRenderState(7,1)"));
  EXPECT_TRUE(m_graphics->GetZEnable());
  EXPECT_TRUE(Recorder()->Has("SetFVF(142)"));  // FVF 322, recorded in hex
  const auto* vertices = reinterpret_cast<const sParticleVertex*>(textured.m_vertexBuffer.GetData());
  // Vertex 2 of quad q is at 4 x q + 2, so for quad 5 at 22 of 24. Comparing by index shows that
  // the sorted order is kept.
  for (size_t q = 0; q < 6; ++q)
    EXPECT_EQ(vertices[4 * q + 2].z, textured.m_particles[q]->m_vertices[2].z) << q;

  // Make destroys the textured system, so neither its reference nor the vertex pointer may be used
  // from here on.
  cParticleSystem& plain = Make(PlainPsys());
  Run(1);
  plain.Draw();
  EXPECT_EQ(m_graphics->GetTexture(0), nullptr) << "no texture name: untextured";
  plain.Clear();
  Recorder()->ClearCalls();
  plain.Draw();
  // An empty system issues no draw call at all.
  EXPECT_EQ(Recorder()->Count("DrawIndexedPrimitive"), 0);
}

TEST_F(ParticleSystemTest, ManyQuadsDrawInBatchesTheSharedIndicesAddress) {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 20000;
  cParticleSystem& system = Make(d);
  Run(1);
  ASSERT_EQ(system.m_particles.size(), 20000u);
  Recorder()->ClearCalls();
  system.Draw();
  // One batch ends at 65536 vertices, as far as a 16-bit index reaches: 16384 quads or 32768
  // triangles. The other 3616 quads make the 14464 vertices and 7232 triangles of the second.
  EXPECT_EQ(Recorder()->Count("DrawIndexedPrimitive"), 2);
  EXPECT_TRUE(Recorder()->Has("DrawIndexedPrimitive(4,0,0,65536,0,32768)"));
  // The second batch starts again at index 0 and is shifted by a base vertex of 65536, so both use
  // the same indices.
  EXPECT_TRUE(Recorder()->Has("DrawIndexedPrimitive(4,65536,0,14464,0,7232)"));
}

}  // namespace
