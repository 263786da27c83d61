// The emitter's own record: the defaults of undriven properties, and the
// per-step reset that lets the controllers rebuild driven values from zero.

#include "ParticleTestSupport.h"
#include "particles/cEmitterData.h"
#include "particles/cEmitterInstance.h"

namespace {

using namespace particletest;

// Checks the two ways a cEmitterDesc writes into a particle state. ApplyDefaults fills in the
// properties no controller drives, and ResetState clears the driven ones before a step and hands
// over the owner's colour. Both are run on a state filled with 7s, so an untouched field can be
// told from one set to zero. The last test follows the defaults into cEmitterInstance, on
// construction and on Reset.
class EmitterDescTest : public ParticleTest {
 protected:
  // The reference points into the loaded resource's data, so that resource has to stay alive as
  // long as the description is used.
  const cEmitterDesc& Read(std::vector<ew::sController> first, std::vector<ew::sController> second = {}) {
    return *Load(OneEmitter(std::move(first), std::move(second)))->GetData()->m_emitters.at(0);
  }
  // Every value 7, so that what is written shows.
  static cParticle Filled() {
    cParticle p;
    p.m_offset = p.m_velocity = p.m_acceleration = cVector3(7, 7, 7);
    p.m_angle = p.m_angularVelocity = p.m_angularAcceleration = p.m_accelerationScale = p.m_size = p.m_lifetime = 7;
    p.m_color = cColorRGBA{0.7f, 0.7f, 0.7f, 0.7f};
    return p;
  }
};

TEST_F(EmitterDescTest, DefaultsGoOnlyToUndrivenProperties) {
  cParticle state = Filled();
  Read({}).ApplyDefaults(state);
  EXPECT_EQ(state.m_size, 100.0f);
  EXPECT_EQ(state.m_lifetime, 1.0f);
  EXPECT_EQ(state.m_accelerationScale, 1.0f);
  EXPECT_EQ(state.m_color, cColorRGBA());
  EXPECT_EQ(state.m_offset, cVector3());
  EXPECT_EQ(state.m_velocity, cVector3());
  EXPECT_EQ(state.m_acceleration, cVector3());
  // Adding the three angular values checks them in one line. Each was 7 before, so one left
  // untouched would show in the sum.
  EXPECT_EQ(state.m_angle + state.m_angularVelocity + state.m_angularAcceleration, 0.0f);

  const ew::sKey one = ew::Scalar(0, 1);
  state = Filled();
  Read({{ckTime, ppSize, 0, {one}}, {ckTime, ppOffsetY, 0, {one}}, {ckTime, ppAngle, 0, {one}}},
       {{ckAge, ppVelocity, 0, {ew::Vector(0, 1, 1, 1)}}, {ckAge, ppColor, 0, {ew::Colour(0, 1, 1, 1, 1)}}})
      .ApplyDefaults(state);
  EXPECT_EQ(state.m_size, 7.0f);
  // Defaults work per axis: only y is driven and keeps its 7, while x and z fall back to 0.
  EXPECT_EQ(state.m_offset, cVector3(0, 7, 0));
  EXPECT_EQ(state.m_angle, 7.0f);
  EXPECT_EQ(state.m_velocity, cVector3(7, 7, 7));
  EXPECT_EQ(state.m_color.r, 0.7f);
  EXPECT_EQ(state.m_lifetime, 1.0f);
}

TEST_F(EmitterDescTest, TheResetZeroesDrivenGroupsWholeAndTakesTheOwnersColour) {
  const ew::sKey one = ew::Scalar(0, 1);
  const cEmitterDesc& driven =
      Read({{ckTime, ppOffsetY, 0, {one}}, {ckTime, ppAccelerationZ, 0, {one}}, {ckTime, ppSize, 0, {one}},
            {ckTime, ppLifetime, 0, {one}}, {ckTime, ppRate, 0, {one}}},
           {{ckAge, ppAngularVelocity, 0, {one}}, {ckAge, ppColor, 0, {ew::Colour(0, 1, 1, 1, 1)}}});
  cParticle state = Filled();
  float accumulator = 0.5f;
  const cColorRGBA owner{0.1f, 0.2f, 0.3f, 0.4f};
  driven.ResetState(state, accumulator, 0.1f, owner);
  // Only y is driven, yet all three axes are cleared. This differs from ApplyDefaults, which
  // treats each axis separately.
  EXPECT_EQ(state.m_offset, cVector3());
  EXPECT_EQ(state.m_acceleration, cVector3());
  // Velocity has no controller here, so the reset leaves it alone.
  EXPECT_EQ(state.m_velocity, cVector3(7, 7, 7));
  EXPECT_EQ(state.m_size, 0.0f);
  EXPECT_EQ(state.m_lifetime, 0.0f);
  EXPECT_EQ(state.m_angularVelocity, 0.0f);
  EXPECT_EQ(state.m_angle, 7.0f);
  EXPECT_EQ(state.m_accelerationScale, 7.0f);
  EXPECT_EQ(state.m_color, owner);
  EXPECT_EQ(accumulator, 0.5f) << "a rate controller fills the accumulator itself";

  state = Filled();
  Read({}).ResetState(state, accumulator, 0.1f, owner);
  // With no rate controller the reset adds the default of 100 particles a second: 0.5 + 0.1 * 100
  // = 10.5.
  EXPECT_FLOAT_EQ(accumulator, 0.5f + 0.1f * 100.0f);
  EXPECT_EQ(state.m_size, 7.0f);
  EXPECT_EQ(state.m_offset, cVector3(7, 7, 7));
  // The owner's colour is taken even though no colour controller exists.
  EXPECT_EQ(state.m_color, owner);
}

// A new instance starts from the description's defaults with lifetime 3
// kept when a lifetime controller exists; Reset binds another description.
TEST_F(EmitterDescTest, InstancesStartFromTheDefaults) {
  const cEmitterDesc& plain = Read({});
  cEmitterInstance instance(plain);
  EXPECT_EQ(instance.m_state.m_lifetime, 1.0f);
  EXPECT_EQ(instance.m_state.m_size, 100.0f);
  EXPECT_EQ(instance.m_particles.capacity(), 1000u);
  EXPECT_EQ(instance.m_desc, &plain);

  const cEmitterDesc& timed = Read({{ckTime, ppLifetime, 0, {ew::Scalar(2, 5)}}});
  instance.m_time = 1.5f;
  instance.m_boxSpawn = true;
  // Reset takes the new duration, 2 from the key at time 2, and clears the box flag, but it keeps
  // the running time.
  instance.Reset(timed);
  EXPECT_EQ(instance.m_duration, 2.0f);
  EXPECT_EQ(instance.m_time, 1.5f);
  EXPECT_FALSE(instance.m_boxSpawn);
  // The driven lifetime is skipped by the defaults, so the starting 3 survives where the plain
  // instance got 1.
  EXPECT_EQ(cEmitterInstance(timed).m_state.m_lifetime, 3.0f);
}

}  // namespace
