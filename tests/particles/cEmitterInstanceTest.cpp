// Emitter instances stepped with fixed steps and a seeded generator.

#include <cmath>
#include <limits>

#include "ParticleTestSupport.h"
#include "foundation/MathUtils.h"
#include "particles/cBillboardBasis.h"
#include "particles/cEmitterInstance.h"

namespace {

using namespace particletest;

// The identity camera: depth is z, corners lie in the xy plane.
const cBillboardBasis kFlatBasis =
    cBillboardBasis::Build(cVector3(1, 0, 0), cVector3(0, 1, 0), cVector3(0, 0, 1), cVector3());

// Steps a single cEmitterInstance by hand and checks spawning, ageing, looping and removal. Make
// loads a file, seeds the generator and builds the instance, and Step then advances it with a
// fixed camera basis. Particles are spawned from an accumulator filled by earlier steps, so
// nothing appears in the first step. Two tests update a bare cParticle instead, to check its
// colour and corner arithmetic without an emitter.
class EmitterInstanceTest : public ParticleTest {
 protected:
  // Each call replaces the previous instance, so a reference returned earlier must not be used
  // afterwards.
  cEmitterInstance& Make(const ew::sEmitterFile& file) {
    SeedRandom(1234);
    const cEmitterData* data = Load(file)->GetData();
    m_instance = std::make_unique<cEmitterInstance>(*data->m_emitters.at(0));
    return *m_instance;
  }
  uint32_t Step(float dt, bool loop, const cVector3& origin = cVector3(), const cColorRGBA& color = cColorRGBA()) {
    // The count starts at zero on each call, so the result is the number of particles alive after
    // this step alone.
    uint32_t count = 0;
    m_instance->Step(origin, kFlatBasis, dt, count, loop, color);
    return count;
  }
  size_t Newborn(float dt) const {
    size_t n = 0;
    // A particle is aged in the step that spawns it, so one born in the latest step is exactly dt
    // old. The exact comparison holds only when the dt of that step is passed in.
    for (const cParticle& p : m_instance->m_particles) n += p.m_age == dt;
    return n;
  }
  std::unique_ptr<cEmitterInstance> m_instance;
};

TEST_F(EmitterInstanceTest, LoopedDefaultsSpawnAHundredPerSecondFromTheSecondStep) {
  cEmitterInstance& instance = Make(OneEmitter({}));
  // An eighth of a second is exact in binary, so the times add up without rounding and can be
  // compared for equality.
  const float dt = 0.125f;
  EXPECT_EQ(Step(dt, true), 0u);
  EXPECT_EQ(Step(dt, true), 12u);  // 12.5 gathered in the first step
  for (int i = 0; i < 5; ++i) Step(dt, true);
  // Seven steps have spawned 6 x 12.5 particles, none has reached its lifetime yet.
  EXPECT_EQ(instance.m_particles.size(), 75u);
  // The half particle left over each time is carried on, so the steps spawn 12 and 13 in turn.
  const cParticle& p = instance.m_particles.front();
  EXPECT_EQ(p.m_lifetime, 1.0f);
  EXPECT_EQ(p.m_vertices[0].color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(p.m_vertices[2].x - p.m_vertices[0].x, 100.0f);  // size 100
  EXPECT_FLOAT_EQ(p.m_vertices[2].y - p.m_vertices[0].y, 100.0f);
}

TEST_F(EmitterInstanceTest, WithoutLoopSpawningStopsAtTheDurationAndParticlesDieAtTheirLifetime) {
  cEmitterInstance& instance = Make(OneEmitter({DurationTwo()}));
  const float dt = 0.125f;
  size_t born = 0;
  for (int step = 1; step <= 30; ++step) {
    Step(dt, false);
    born += Newborn(dt);
    for (const cParticle& p : instance.m_particles) ASSERT_LT(p.m_age, 1.0f) << "step " << step;
    // Step 16 reaches time 2.0, the duration, and nothing may spawn from there on.
    if (step >= 16) {
      EXPECT_EQ(Newborn(dt), 0u) << "step " << step;
    }
    // A batch reaches age 1 seven steps after its birth, so the 14th step's batch dies in step 21
    // and only the 15th step's remains. That one has 13 because the total goes from 162 (13 *
    // 12.5, cut) to 175.
    if (step == 21) {
      EXPECT_EQ(instance.m_particles.size(), 13u);  // born in the 15th step
    }
  }
  EXPECT_EQ(born, 175u);  // steps 2 to 15, 12.5 each
  EXPECT_TRUE(instance.m_particles.empty());
  EXPECT_EQ(instance.m_time, 30 * dt);
}

TEST_F(EmitterInstanceTest, LoopRestartTable) {
  struct sCase {
    bool durationTwo;
    float start, dt, time, stepLength;
  };
  // After a wrap the instance steps only by the time past the duration: 1.95 + 0.1 - 2 leaves
  // 0.05. When that remainder is not below the duration, it restarts with the full dt instead.
  const sCase cases[] = {
      {true, 1.95f, 0.1f, 0.05f, 0.05f},  // wraps by the duration
      {false, 0.0f, 0.1f, 0.1f, 0.1f},    // duration 0 restarts at dt
      {false, 3.0f, 0.1f, 0.1f, 0.1f},
      {true, 1.0f, 5.0f, 5.0f, 5.0f},     // 6 - 2 is not below 2
      {true, 0.5f, 0.1f, 0.6f, 0.1f},     // below the duration: no restart
  };
  for (const sCase& c : cases) {
    cEmitterInstance& instance = Make(c.durationTwo ? OneEmitter({DurationTwo()}) : OneEmitter({}));
    instance.m_time = c.start;
    Step(c.dt, true);
    EXPECT_NEAR(instance.m_time, c.time, 1e-5) << c.start << " + " << c.dt;
    EXPECT_NEAR(instance.m_dt, c.stepLength, 1e-5) << c.start << " + " << c.dt;
  }
}

TEST_F(EmitterInstanceTest, AnImpulseAtTimeZeroNeverFires) {
  ew::sController burst{ckImpulse, ppRate, 0, {ew::Scalar(0, 1000)}};
  cEmitterInstance& instance = Make(OneEmitter({burst, DurationTwo()}));
  for (int i = 0; i < 12; ++i) {
    Step(0.5f, true);  // passes two restarts
    EXPECT_TRUE(instance.m_particles.empty()) << i;
    // A rate controller exists, so the default rate is not added either. The accumulator would
    // pass 1 only if the burst of 1000 fired.
    EXPECT_LT(instance.m_spawnAccumulator, 1.0f) << i;
  }
}

TEST_F(EmitterInstanceTest, BoxSpawnDrawsOneNumberPerParticleOnTheBoxSegment) {
  ew::sController box{ckTime, ppSpawnArea, 0, {ew::Vector(0, 0, 5, 0), ew::Vector(2, 0, 5, 0)}};
  cEmitterInstance& instance = Make(OneEmitter({box}));
  const cVector3 origin(1, 2, 3);
  // Seeded again after Make, so that the first number drawn belongs to the first particle.
  SeedRandom(77);
  // Nothing spawns in this step, but the controller switches box spawning on for the next one.
  Step(0.125f, false, origin);
  ASSERT_TRUE(instance.m_boxSpawn);
  Step(0.125f, false, origin);
  ASSERT_EQ(instance.m_particles.size(), 12u);
  // Replays the same sequence against the particles in list order. One extra draw for any particle
  // would shift all the later ones.
  SeedRandom(77);
  for (const cParticle& p : instance.m_particles) {
    EXPECT_EQ(p.m_origin.x, 1.0f);
    EXPECT_EQ(p.m_origin.z, 3.0f);
    // The half extent of 5 around the origin's y of 2 gives the range from -3 to 7. The other two
    // extents are 0, so x and z stay at the origin.
    EXPECT_FLOAT_EQ(p.m_origin.y, -3.0f + RandomUnit() * 10.0f);
  }
}

TEST(ParticleUpdate, ColourIsTheSmallerPerChannelPackedAndTruncated) {
  cParticle state, particle;
  state.m_color = cColorRGBA{0.5f, 1, 1, 0.25f};
  particle.Init(cVector3(), 1);
  particle.m_color = cColorRGBA{1, 0.5f, 1, 1};
  EXPECT_TRUE(particle.Update(state, kFlatBasis, 0.5f));
  // The smaller channels are r 0.5, g 0.5, b 1 and a 0.25. Times 255 and truncated, 127.5 becomes
  // 7F and 63.75 becomes 3F, packed in the order alpha, red, green, blue.
  for (const sParticleVertex& v : particle.m_vertices) EXPECT_EQ(v.color, 0x3F7F7FFFu);
}

TEST(ParticleUpdate, PlacesRotatedCornersAndDepthAndDiesAtItsLifetime) {
  cParticle state, particle;
  state.m_size = 2;                      // half size 1, with the particle's 0
  state.m_velocity = cVector3(0, 0, 4);  // 4 deep after 1 s
  particle.Init(cVector3(10, 0, 0), 1);
  particle.m_angle = static_cast<float>(M_PI / 2);
  // The update that ends the particle still writes its depth and corners, which the checks below
  // read.
  EXPECT_FALSE(particle.Update(state, kFlatBasis, 1.0f));  // alive only while lifetime > age
  EXPECT_FLOAT_EQ(particle.m_depth, 4.0f);
  // Corner 0 is -right-up = (-1, -1), turned a quarter: (1, -1).
  EXPECT_NEAR(particle.m_vertices[0].x, 11.0f, 1e-5);
  EXPECT_NEAR(particle.m_vertices[0].y, -1.0f, 1e-5);
  EXPECT_EQ(particle.m_vertices[0].z, 4.0f);
  EXPECT_EQ(particle.m_vertices[0].u, 1.0f);  // texture coordinates untouched
}

TEST_F(EmitterInstanceTest, RemovingTheSecondOfThreeMovesTheThirdUpdatedOnce) {
  cEmitterInstance& instance = Make(OneEmitter({}));
  // The middle particle has lifetime 0 and dies in its first update.
  const float lifetimes[] = {5, 0, 5};
  for (int i = 0; i < 3; ++i) {
    instance.m_particles.emplace_back().Init(cVector3(float(i), 0, 0), lifetimes[i]);
  }
  instance.m_time = 1;  // past the duration: no spawning
  EXPECT_EQ(Step(0.25f, false), 2u);
  ASSERT_EQ(instance.m_particles.size(), 2u);
  EXPECT_EQ(instance.m_particles[1].m_origin.x, 2.0f);
  // The third particle moves into the freed slot during the loop. Its age would be 0 if the loop
  // had skipped it and 0.5 if it had been updated twice.
  EXPECT_EQ(instance.m_particles[1].m_age, 0.25f);
}

TEST_F(EmitterInstanceTest, AnExtremeRateStopsAtTheParticleCap) {
  // At 2000000 a second each step of 1/60 s gathers about 33333, so two steps' worth exceeds the
  // cap. Nothing dies within the five steps, so the count has to stay there.
  ew::sController rate{ckTime, ppRate, 0, {ew::Scalar(0, 2000000), ew::Scalar(10, 2000000)}};
  cEmitterInstance& instance = Make(OneEmitter({rate}));
  for (int i = 0; i < 5; ++i) Step(1.0f / 60, false);
  EXPECT_EQ(instance.m_particles.size(), cEmitterInstance::kMaxParticles);
  EXPECT_TRUE(instance.m_spawnCapped);
}

TEST_F(EmitterInstanceTest, SpawnCountTable) {
  struct sCase {
    float accumulator;
    size_t spawned;
    float left;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Whole particles are spawned and the fraction is kept, and a negative value waits unchanged.
  // NaN and infinity must be caught before the conversion to an integer, which is undefined for
  // them; they spawn nothing and clear the accumulator. A finite excess fills up to the cap and
  // drops the rest.
  const sCase cases[] = {
      {3.75f, 3, 0.75f}, {0.5f, 0, 0.5f}, {-4.0f, 0, -4.0f}, {std::nanf(""), 0, 0.0f}, {inf, 0, 0.0f},
      {1e30f, cEmitterInstance::kMaxParticles, 0.0f},
  };
  for (const sCase& c : cases) {
    cEmitterInstance& instance = Make(OneEmitter({}));
    instance.m_spawnAccumulator = c.accumulator;
    instance.Spawn(cVector3());
    EXPECT_EQ(instance.m_particles.size(), c.spawned) << c.accumulator;
    EXPECT_EQ(instance.m_spawnAccumulator, c.left) << c.accumulator;
  }
}

}  // namespace
