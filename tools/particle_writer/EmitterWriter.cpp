#include "particle_writer/EmitterWriter.h"

#include "particle_writer/ParticleBytes.h"

#include <cstring>
#include <utility>

namespace emitterwriter {

namespace {

void WriteKey(cBytes& out, int32_t property, const sKey& key) {
  out.F32(key.time);
  switch (ParticleValueTypeOf(property)) {
    case pvColor:
      for (int channel : {3, 0, 1, 2}) out.F32(key.value[channel]);
      break;
    case pvVector:
      for (int axis = 0; axis < 3; ++axis) out.F32(key.value[axis]);
      break;
    case pvScalar:
      out.F32(key.value[0]);
      break;
  }
}

void WriteKeys(cBytes& out, const sController& c) {
  out.Count(static_cast<uint32_t>(c.keys.size()));
  for (const sKey& key : c.keys) WriteKey(out, c.property, key);
}

void WriteList(cBytes& out, const std::vector<sController>& list) {
  out.Count(static_cast<uint32_t>(list.size()));
  for (const sController& c : list) {
    out.U32(static_cast<uint32_t>(c.kind));
    out.U32(static_cast<uint32_t>(c.property));
    out.Byte(c.choosable);
    WriteKeys(out, c);
  }
}

}  // namespace

sKey Scalar(float time, float v) { return sKey{time, {v, 0, 0, 0}}; }
sKey Vector(float time, float x, float y, float z) { return sKey{time, {x, y, z, 0}}; }
sKey Colour(float time, float r, float g, float b, float a) { return sKey{time, {r, g, b, a}}; }

namespace {

// The first list of a steady emitter: `rate` particles a second for
// `seconds`, born anywhere in a `width` by `height` box, each living
// `lifetime` seconds at `size`.
std::vector<sController> SteadyEmission(float rate, float seconds, float width, float height, float lifetime,
                                        float size) {
  return {
      {ckTime, ppRate, 0, {Scalar(0, rate), Scalar(seconds, rate)}},
      {ckTime, ppSpawnArea, 0, {Vector(0, width, height, 0)}},
      {ckTime, ppLifetime, 0, {Scalar(0, lifetime)}},
      {ckTime, ppSize, 0, {Scalar(0, size)}},
  };
}

// A file of one emitter drawn with the demo's "particle_dot".
sEmitterFile DotEmitterFile(const char* name, uint8_t loop, sEmitter emitter) {
  sEmitterFile file;
  file.texture = "particle_dot";
  file.name = name;
  file.loop = loop;
  file.emitters = {std::move(emitter)};
  return file;
}

}  // namespace

std::vector<uint8_t> WriteEmitterFile(const sEmitterFile& file, std::vector<size_t>* countOffsets) {
  cBytes out(countOffsets);
  out.Count(static_cast<uint32_t>(file.emitters.size()));
  for (const sEmitter& e : file.emitters) {
    WriteList(out, e.emitterControllers);
    WriteList(out, e.particleControllers);
  }
  out.String(file.texture);
  out.String(file.name);
  out.Byte(file.loop);
  return std::move(out.Bytes());
}

std::vector<uint8_t> WriteEmitterDesc(const sEmitter& emitter) {
  cBytes out(nullptr);
  WriteList(out, emitter.emitterControllers);
  WriteList(out, emitter.particleControllers);
  return std::move(out.Bytes());
}

std::vector<uint8_t> WriteControllerKeys(const sController& controller) {
  cBytes out(nullptr);
  WriteKeys(out, controller);
  return std::move(out.Bytes());
}

bool WriteEmitterFileTo(const sEmitterFile& file, const std::string& path) {
  return WriteParticleBytesTo(WriteEmitterFile(file), path);
}

sEmitterFile MakeMenuSparkle() {
  sEmitterFile file;
  file.texture = "particle_dot";
  // Its motion is the "main" that the menu plays on its scene while it stands.
  file.name = "main";
  file.loop = 1;

  // Glitter: a steady trickle over four seconds anywhere in a wide flat box,
  // drifting up, each glint fading in and out while it turns its own way.
  sEmitter glitter;
  glitter.emitterControllers = SteadyEmission(14, 4, 230, 30, 2.5f, 14);
  glitter.emitterControllers.push_back({ckTime, ppVelocityY, 0, {Scalar(0, 10)}});
  glitter.particleControllers = {
      {ckAge, ppColor, 0, {Colour(0, 1, 0.95f, 0.7f, 0), Colour(0.3f, 1, 1, 0.85f, 1), Colour(1, 1, 0.85f, 0.5f, 0)}},
      {ckAge, ppSize, 0, {Scalar(0, 0), Scalar(0.4f, 10), Scalar(1, -8)}},
      {ckAgeSeeded, ppAngularVelocity, 0, {Scalar(0, -2), Scalar(0, 2)}},
  };

  // Bursts: two puffs of sparks that spread, fall and cool from white to gold.
  sEmitter burst;
  burst.emitterControllers = {
      {ckImpulse, ppRate, 0, {Scalar(0.5f, 24), Scalar(2.5f, 16), Scalar(4, 0)}},
      {ckTime, ppSize, 0, {Scalar(0, 10)}},
      {ckTime, ppAccelerationY, 0, {Scalar(0, -90)}},
  };
  burst.particleControllers = {
      {ckAgeSeeded, ppVelocity, 0, {Vector(0, -70, -10, 0), Vector(0, 70, 90, 0)}},
      {ckAge, ppColor, 0, {Colour(0, 1, 1, 1, 1), Colour(0.5f, 1, 0.8f, 0.3f, 0.8f), Colour(1, 0.9f, 0.5f, 0.1f, 0)}},
  };

  file.emitters = {glitter, burst};
  return file;
}

sEmitterFile MakeIspyTrail() {
  // A dense stream of gold glints left behind where the found item flies,
  // each shrinking and fading within half a second.
  sEmitter stream;
  stream.emitterControllers = SteadyEmission(60, 1, 12, 12, 0.5f, 16);
  stream.particleControllers = {
      {ckAge, ppColor, 0, {Colour(0, 1, 0.95f, 0.6f, 1), Colour(1, 1, 0.7f, 0.2f, 0)}},
      {ckAge, ppSize, 0, {Scalar(0, 0), Scalar(1, -14)}},
  };
  return DotEmitterFile("i_spy_trail", 1, std::move(stream));
}

sEmitterFile MakeIspySparkle() {
  // A few slow white glints around a hidden spot, over two seconds.
  sEmitter glints;
  glints.emitterControllers = SteadyEmission(6, 2, 50, 50, 1.2f, 12);
  glints.particleControllers = {
      {ckAge, ppColor, 0, {Colour(0, 1, 1, 0.9f, 0), Colour(0.4f, 1, 1, 0.9f, 1), Colour(1, 1, 0.9f, 0.6f, 0)}},
      {ckAge, ppSize, 0, {Scalar(0, 0), Scalar(0.4f, 8), Scalar(1, -8)}},
  };
  // Its motion is the "main" that a hidden-object scene loops on its sparkles.
  return DotEmitterFile("main", 0, std::move(glints));
}

}  // namespace emitterwriter
