// Controllers applied to an emitter instance built in code, with the engine's
// generator seeded: curves, pair blends, impulse windows, age controllers and
// their choices, and what each property does with the value.

#include <climits>

#include "ParticleTestSupport.h"
#include "foundation/MathUtils.h"
#include "particles/cEmitterData.h"
#include "particles/cEmitterInstance.h"

namespace {

using namespace particletest;

// Adds up the fields that additive properties change, so a test can tell by how much a controller
// moved a particle without knowing which field the property maps to. Lifetime and colour are left
// out, as they are replaced and not added to.
float SumOfAddedFields(const cParticle& p) {
  return p.m_size + p.m_angle + p.m_angularVelocity + p.m_angularAcceleration + p.m_accelerationScale + p.m_offset.x +
         p.m_offset.y + p.m_offset.z + p.m_velocity.x + p.m_velocity.y + p.m_velocity.z + p.m_acceleration.x +
         p.m_acceleration.y + p.m_acceleration.z;
}

// Tests set the instance's clock by hand and apply controllers directly. The instance itself is
// never updated, so nothing moves, ages or spawns between two calls. Time and impulse kinds write
// to m_state or the spawn accumulator, age kinds to the entries of m_particles.
class ParticleControllerTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    // Made first: making the factory fills the random table from the generator.
    GetParticleControllerFactory();
    SeedRandom(1234);
  }
  // Applies the controller once at emitter time t after a step of `step`.
  void ApplyAt(const ew::sController& c, float t, float step = 0.1f) {
    // A new controller for each call, so what carries over from one call to the next is in the
    // instance alone.
    std::unique_ptr<cParticleController> controller = MakeController(c);
    ASSERT_NE(controller, nullptr);
    instance.m_time = t;
    // An impulse looks at the span from t - step to t, so the step matters as much as the time.
    instance.m_dt = step;
    controller->Apply(instance);
  }
  // The reference points into m_particles, so do not rely on it once another particle has been
  // added.
  cParticle& AddParticle(float age, float lifetime) {
    cParticle& p = instance.m_particles.emplace_back();
    p.Init(cVector3(), lifetime);
    p.m_age = age;
    return p;
  }

  // Declared before the instance, which is built from it; members are constructed in this order.
  cEmitterDesc desc;
  cEmitterInstance instance{desc};
};

TEST_F(ParticleControllerTest, TimeCurvesInterpolateAndHoldTheirEnds) {
  // From 10 at 0 s to 30 at 2 s the curve climbs 10 a second: t 0.5 gives 15 and t 1 gives 20. At
  // -1 and 5 the nearest end holds.
  const ew::sController curve{ckTime, ppSize, 0, {ew::Scalar(0, 10), ew::Scalar(2, 30)}};
  const struct {
    float t, expected;
  } cases[] = {{1, 20}, {5, 30}, {-1, 10}, {0, 10}, {2, 30}, {0.5f, 15}};
  for (auto c : cases) {
    // Size is added to what is there, so without the reset the cases would pile up.
    instance.m_state.m_size = 0;
    ApplyAt(curve, c.t);
    EXPECT_FLOAT_EQ(instance.m_state.m_size, c.expected) << "t " << c.t;
  }
  for (float t : {0.0f, 1.0f, 7.0f}) {
    instance.m_state.m_size = 0;
    // A single key at 1 s holds before, at and after its time.
    ApplyAt({ckTime, ppSize, 0, {ew::Scalar(1, 7)}}, t);
    EXPECT_FLOAT_EQ(instance.m_state.m_size, 7.0f) << "t " << t;
  }
}

TEST_F(ParticleControllerTest, AnImpulseFiresOnlyTheFirstKeyOfItsWindow) {
  const struct {
    std::vector<ew::sKey> keys;
    float t, step, expected;
  } cases[] = {
      {{ew::Scalar(0.5f, 3), ew::Scalar(0.55f, 5)}, 0.6f, 0.2f, 3},  // only one key per step
      {{ew::Scalar(0.6f, 4)}, 0.6f, 0.2f, 4},                        // a key at t fires
      {{ew::Scalar(0.4f, 4)}, 0.6f, 0.2f, 0},                        // one at t - step fired before
      {{ew::Scalar(0, 4)}, 0.1f, 0.1f, 0},                           // a key at 0 never fires
      {{ew::Scalar(1, 4)}, 0.6f, 0.2f, 0},
  };
  // The window leaves out t - step and takes in t. At 0.6 with a step of 0.2 it runs from just
  // over 0.4 to 0.6, so the key at 0.4 stays silent.
  for (const auto& c : cases) {
    instance.m_spawnAccumulator = 0;
    ApplyAt({ckImpulse, ppRate, 0, c.keys}, c.t, c.step);
    EXPECT_FLOAT_EQ(instance.m_spawnAccumulator, c.expected) << "t " << c.t;
  }
  // A rate over time is particles per second: value x step.
  instance.m_spawnAccumulator = 0;
  ApplyAt({ckTime, ppRate, 0, {ew::Scalar(0, 50)}}, 1.0f, 0.1f);
  // 50 a second x 0.1 s = 5, whereas the impulses above added their key's value whole, whatever
  // the step.
  EXPECT_FLOAT_EQ(instance.m_spawnAccumulator, 5.0f);
}

TEST_F(ParticleControllerTest, SeededKindsBlendAlikeEveryStepRandomKindsAnew) {
  // Two keys at the same time form a pair, low 0 and high 10, so the size comes out as ten times
  // the random fraction.
  const std::vector<ew::sKey> pair = {ew::Scalar(0, 0), ew::Scalar(0, 10)};
  std::unique_ptr<cParticleController> seeded = MakeController({ckTimeSeeded, ppSize, 0, pair});
  seeded->m_randomIndex = 3;
  // The entry is picked by the state's seed and the controller's index. Neither changes with time,
  // so each step gives the same blend.
  const float fixed = 10.0f * instance.m_state.TableRandom(3);
  for (float t : {0.1f, 0.2f, 5.0f}) {
    instance.m_state.m_size = 0;
    instance.m_time = t;
    seeded->Apply(instance);
    EXPECT_FLOAT_EQ(instance.m_state.m_size, fixed);
  }

  std::unique_ptr<cParticleController> fresh = MakeController({ckTimeRandom, ppSize, 0, pair});
  SeedRandom(99);
  std::vector<float> expected;
  // Notes the next three draws, then the same seed lets the controller make them itself. This
  // matches only if each Apply takes exactly one RandomUnit.
  for (int i = 0; i < 3; ++i) expected.push_back(10.0f * RandomUnit());
  SeedRandom(99);
  for (float want : expected) {
    instance.m_state.m_size = 0;
    fresh->Apply(instance);
    EXPECT_FLOAT_EQ(instance.m_state.m_size, want);
  }
  // If the draws were equal, a kind that drew once and kept its value would pass as well.
  EXPECT_NE(expected[0], expected[1]);
}

// Between pairs the low and the high curves are interpolated, then blended;
// before the first pair that pair's own blend holds.
TEST_F(ParticleControllerTest, PairBlendsFollowTheLowAndHighCurves) {
  const ew::sController pairs{
      ckTimeSeeded, ppSize, 0, {ew::Scalar(1, 0), ew::Scalar(1, 10), ew::Scalar(3, 20), ew::Scalar(3, 40)}};
  // Rests on the controllers that ApplyAt makes having the random index 0.
  const float r = instance.m_state.TableRandom(0);
  const struct {
    float t, low, high;
  } cases[] = {{0, 0, 10}, {1, 0, 10}, {2, 10, 25}, {3, 20, 40}, {9, 20, 40}};
  // At t 2, halfway between the pairs, low is (0 + 20) / 2 = 10 and high is (10 + 40) / 2 = 25; a
  // blend r of 0.5 would then give 17.5.
  for (auto c : cases) {
    instance.m_state.m_size = 0;
    ApplyAt(pairs, c.t);
    EXPECT_NEAR(instance.m_state.m_size, (1 - r) * c.low + r * c.high, 1e-4) << "t " << c.t;
  }
}

TEST_F(ParticleControllerTest, RandomImpulsesDrawOnceWhetherAKeyFiresOrNot) {
  SeedRandom(7);
  const float first = RandomUnit();
  // The comma operator makes the second draw and drops it, so this is the value after two draws,
  // one for each ApplyAt below.
  const int third = (RandomUnit(), Random());
  SeedRandom(7);
  const ew::sController burst{ckImpulseRandom, ppRate, 0, {ew::Scalar(1, 10), ew::Scalar(1, 20)}};
  ApplyAt(burst, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(instance.m_spawnAccumulator, 10 + 10 * first);
  ApplyAt(burst, 3.0f, 0.5f);  // nothing fires, one value drawn
  EXPECT_FLOAT_EQ(instance.m_spawnAccumulator, 10 + 10 * first);
  // Had the call that fired nothing skipped its draw, the generator would be one value behind
  // here.
  EXPECT_EQ(Random(), third);
}

TEST_F(ParticleControllerTest, ColourOverAgeGoesThroughThePackedForm) {
  cParticle& p = AddParticle(0.5f, 1.0f);
  ApplyAt({ckAge, ppColor, 0, {ew::Colour(0, 1, 0, 0, 1), ew::Colour(1, 0, 0, 1, 0)}}, 0);
  // Halfway between 1 and 0 is 127.5 of 255; packing into a byte drops the fraction and leaves
  // 127.
  const float half = 127.0f / 255.0f;
  EXPECT_FLOAT_EQ(p.m_color.r, half);
  EXPECT_FLOAT_EQ(p.m_color.g, 0.0f);
  EXPECT_FLOAT_EQ(p.m_color.b, half);
  EXPECT_FLOAT_EQ(p.m_color.a, half);
  EXPECT_NEAR(p.m_color.r, 0.498f, 1e-3);
  // A colour straight from a key (here after the last) keeps its floats.
  p.m_age = 1.0f;
  ApplyAt({ckAge, ppColor, 0, {ew::Colour(0, 0, 0, 0, 0), ew::Colour(1, 0.3f, 0.6f, 0.9f, 0.1f)}}, 0);
  // Packing would have turned 0.3, which is 76.5 of 255, into 76 / 255, so an exact match shows
  // that the key's floats were used.
  EXPECT_EQ(p.m_color, (cColorRGBA{0.3f, 0.6f, 0.9f, 0.1f}));
}

TEST_F(ParticleControllerTest, ChoosableAgeControllersSplitTheParticles) {
  // The third value in the braces marks a controller as choosable: two sizes to choose between,
  // then a plain size and a plain angle.
  cResourceEmitter* resource = Load(OneEmitter({}, {{ckAge, ppSize, 1, {ew::Scalar(0, 1)}},
                                                    {ckAge, ppSize, 1, {ew::Scalar(0, 2)}},
                                                    {ckAge, ppSize, 0, {ew::Scalar(0, 100)}},
                                                    {ckAge, ppAngle, 0, {ew::Scalar(0, 5)}}}));
  const cEmitterDesc& d = *resource->GetData()->m_emitters[0];
  cEmitterInstance played(d);
  for (int choice : {0, 1, 0}) {
    cParticle& p = played.m_particles.emplace_back();
    p.Init(cVector3(), 1.0f);
    // A choice is kept for each property, so the one for size says nothing about angle.
    p.m_choice[ppSize] = static_cast<uint8_t>(choice);
  }
  cParticle& dead = played.m_particles.emplace_back();
  // With no lifetime the particle is dead from the start. Its choice is valid, so only its being
  // dead can explain a size of 0.
  dead.Init(cVector3(), 0.0f);
  dead.m_choice[ppSize] = 0;
  for (auto& c : d.m_particleControllers) c->Apply(played);
  // Choice 0 takes the controller of size 1 and choice 1 that of size 2. The plain size of 100 is
  // passed over when choosable ones exist, otherwise these would be 101 and 102.
  const float sizes[] = {1, 2, 1, 0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(played.m_particles[i].m_size, sizes[i]) << "particle " << i;
    // No choosable angle controller: the plain one acts on every live particle.
    EXPECT_EQ(played.m_particles[i].m_angle, i < 3 ? 5.0f : 0.0f) << "particle " << i;
  }
}

TEST_F(ParticleControllerTest, SpawnAreaSetsTheBoxFromAbsoluteValues) {
  ApplyAt({ckTime, ppSpawnArea, 0, {ew::Vector(0, -3, 2, 0)}}, 1);
  EXPECT_TRUE(instance.m_boxSpawn);
  // The sign of -3 is dropped, so the extents are never negative.
  EXPECT_EQ(instance.m_spawnExtents, cVector3(3, 2, 0));
}

// Lifetime and colour replace the value; every other property adds to it.
TEST_F(ParticleControllerTest, LifetimeAndColourWriteTheOthersAdd) {
  // Starts at 5, so a controller that added would give 7 and not 2.
  instance.m_state.m_lifetime = 5;
  ApplyAt({ckTime, ppLifetime, 0, {ew::Scalar(0, 2)}}, 1);
  EXPECT_EQ(instance.m_state.m_lifetime, 2.0f);
  ApplyAt({ckTime, ppColor, 0, {ew::Colour(0, 0.25f, 0.5f, 0.75f, 1)}}, 1);
  EXPECT_EQ(instance.m_state.m_color, (cColorRGBA{0.25f, 0.5f, 0.75f, 1}));

  const int additive[] = {ppOffset, ppVelocity, ppAcceleration, ppAngle, ppAngularVelocity, ppAngularAcceleration,
                          ppAccelerationScale, ppSize, ppOffsetX, ppOffsetY, ppOffsetZ, ppVelocityX, ppVelocityY,
                          ppVelocityZ, ppAccelerationX, ppAccelerationY, ppAccelerationZ};
  for (int property : additive) {
    for (int kind : {int(ckTime), int(ckAge)}) {
      cParticle start;
      start.m_offset = start.m_velocity = start.m_acceleration = cVector3(1, 1, 1);
      // Fields start at 1, so a controller that overwrote them with 2 would raise them by 1 and
      // not by the 2 expected.
      start.m_angle = start.m_angularVelocity = start.m_angularAcceleration = 1;
      start.m_accelerationScale = start.m_size = 1;
      start.m_lifetime = 1;
      // Time kinds act on the state and age kinds on particles. The list is emptied first, so one
      // particle is the only target.
      cParticle& target = kind == ckTime ? instance.m_state : (instance.m_particles.clear(), AddParticle(0, 1));
      // Runs from right to left: the start values go into the target, then into the copy kept for
      // comparison.
      const cParticle before = target = start;
      ApplyAt({kind, property, 0, {ew::sKey{0, {2, 2, 2, 0}}}}, 1);
      const float added = SumOfAddedFields(target) - SumOfAddedFields(before);
      // A vector property adds 2 to each of x, y and z, 6 in all; a single-axis or scalar one adds
      // 2.
      const int components = ParticleValueTypeOf(property) == pvVector ? 3 : 1;
      EXPECT_FLOAT_EQ(added, 2.0f * components) << "property " << property << " kind " << kind;
    }
  }
}

// Rate, lifetime and spawn area are the emitter's: age kinds leave them.
TEST_F(ParticleControllerTest, AgeKindsOfEmitterPropertiesDoNothing) {
  cParticle& p = AddParticle(0.5f, 1.0f);
  const cParticle before = p;
  // Two keys at time 0 form a full pair, so the seeded and random kinds cannot be idle merely for
  // want of usable keys.
  for (int property : {int(ppRate), int(ppLifetime), int(ppSpawnArea)})
    for (int kind : {int(ckAge), int(ckAgeSeeded), int(ckAgeRandom)})
      ApplyAt({kind, property, 0, {ew::sKey{0, {2, 2, 2, 0}}, ew::sKey{0, {3, 3, 3, 0}}}}, 1);
  EXPECT_EQ(p.m_lifetime, before.m_lifetime);
  EXPECT_EQ(instance.m_spawnAccumulator, 0.0f);
  EXPECT_FALSE(instance.m_boxSpawn);
}

// Keys that cannot be evaluated contribute nothing and read nothing past them.
TEST_F(ParticleControllerTest, ControllersWithoutUsableKeysContributeNothing) {
  // Plain kinds without keys, and pair kinds given one key, two keys at different times, or three
  // keys, so no list splits into whole pairs.
  const std::vector<ew::sController> unusable = {
      {ckTime, ppSize, 0, {}},
      {ckAge, ppSize, 0, {}},
      {ckTimeSeeded, ppSize, 0, {ew::Scalar(0, 1)}},
      {ckTimeRandom, ppSize, 0, {ew::Scalar(0, 1), ew::Scalar(1, 2)}},
      {ckImpulseSeeded, ppSize, 0, {ew::Scalar(1, 1), ew::Scalar(1, 2), ew::Scalar(1, 3)}},
      {ckAgeRandom, ppSize, 0, {ew::Scalar(0, 1)}},
  };
  // A live particle gives the age kinds something to write to.
  AddParticle(0.5f, 1.0f);
  for (const ew::sController& c : unusable) ApplyAt(c, 1.0f, 1.0f);
  // The state starts with the default size and a particle with 0, so "unchanged" means a different
  // number for each.
  EXPECT_EQ(instance.m_state.m_size, cEmitterDesc::kDefaultSize);
  EXPECT_EQ(instance.m_particles[0].m_size, 0.0f);
}

TEST_F(ParticleControllerTest, TableRandomWrapsTheSeedPlusIndex) {
  cParticle seeded, plain;
  seeded.m_seed = 97;
  plain.m_seed = 2;
  // 97 + 5 = 102, which wraps to entry 2 of 100.
  EXPECT_EQ(seeded.TableRandom(5), plain.TableRandom(0));
  seeded.m_seed = INT_MAX;  // a counter that wrapped
  plain.m_seed = 48;        // (2^31 - 1 + 1) mod 100
  // A signed sum would overflow here, which is undefined; the unsigned sum 2147483648 wraps to
  // entry 48.
  EXPECT_EQ(seeded.TableRandom(1), plain.TableRandom(0));
  seeded.m_seed = -1;
  plain.m_seed = 95;  // (2^32 - 1) mod 100
  EXPECT_EQ(seeded.TableRandom(0), plain.TableRandom(0));
}

TEST_F(ParticleControllerTest, TheSeedCounterStartsAgainWithEveryInstance) {
  cParticle a, b;
  EXPECT_EQ(b.m_seed, a.m_seed + 1);
  cEmitterInstance another(desc);
  EXPECT_EQ(another.m_state.m_seed, 0);
  // The state's seed of 0 does not use up a number: the first particle made after the instance has
  // 0 again.
  EXPECT_EQ(cParticle().m_seed, 0);
  EXPECT_EQ(cParticle().m_seed, 1);
}

}  // namespace
