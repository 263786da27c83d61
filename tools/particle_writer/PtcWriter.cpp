#include "particle_writer/PtcWriter.h"

#include "particle_writer/ParticleBytes.h"

namespace emitterwriter {

std::vector<uint8_t> WritePtcFile(const sPtcFile& file, const char* tag) {
  cBytes out(nullptr);
  for (int i = 0; i < 4; ++i) out.Byte(static_cast<uint8_t>(tag[i]));
  out.U32(1);
  out.Count(static_cast<uint32_t>(file.emitters.size()));
  for (const sPtcEmitter& emitter : file.emitters) {
    out.String(emitter.name);
    out.F32(emitter.durationMs);
    out.Byte(emitter.loop);
    out.Count(static_cast<uint32_t>(emitter.types.size()));
    for (const sPtcType& type : emitter.types) {
      out.String(type.texture);
      out.Byte(type.intense);
      const std::vector<uint8_t> desc = WriteEmitterDesc(type.desc);
      out.Bytes().insert(out.Bytes().end(), desc.begin(), desc.end());
    }
  }
  return std::move(out.Bytes());
}

bool WritePtcFileTo(const sPtcFile& file, const std::string& path) {
  return WriteParticleBytesTo(WritePtcFile(file), path);
}

sPtcFile MakePortalGlow() {
  // Glow: a few large soft discs that swell and fade around the centre,
  // drawn additively so they brighten what lies behind.
  sPtcType glow;
  glow.texture = "portal_glow.png";
  glow.intense = 1;
  glow.desc.emitterControllers = {
      {ckTime, ppRate, 0, {Scalar(0, 6), Scalar(3, 6)}},
      {ckTime, ppSpawnArea, 0, {Vector(0, 18, 18, 0)}},
      {ckTime, ppLifetime, 0, {Scalar(0, 2)}},
      {ckTime, ppSize, 0, {Scalar(0, 80)}},
  };
  glow.desc.particleControllers = {
      {ckAge, ppColor, 0, {Colour(0, 0.5f, 0.8f, 1, 0), Colour(0.4f, 0.6f, 0.9f, 1, 0.8f), Colour(1, 0.4f, 0.6f, 1, 0)}},
      {ckAge, ppSize, 0, {Scalar(0, 0), Scalar(1, 40)}},
  };
  // Sparks: small plain dots born on a ring-wide box that drift up (y is
  // down in the layer) and fade.
  sPtcType sparks;
  sparks.texture = "portal_spark.png";
  sparks.desc.emitterControllers = {
      {ckTime, ppRate, 0, {Scalar(0, 25), Scalar(3, 25)}},
      {ckTime, ppSpawnArea, 0, {Vector(0, 50, 50, 0)}},
      {ckTime, ppLifetime, 0, {Scalar(0, 1.5f)}},
      {ckTime, ppSize, 0, {Scalar(0, 8)}},
  };
  sparks.desc.particleControllers = {
      {ckAgeSeeded, ppVelocity, 0, {Vector(0, -12, -60, 0), Vector(0, 12, -25, 0)}},
      {ckAge, ppColor, 0, {Colour(0, 0.9f, 0.95f, 1, 1), Colour(1, 0.5f, 0.7f, 1, 0)}},
  };
  sPtcEmitter portal;
  // Its motion is the "main" that a scene plays on its form while it stands.
  portal.name = "Main";
  portal.durationMs = 3000;
  portal.loop = 1;
  portal.types = {glow, sparks};
  sPtcFile file;
  file.emitters = {portal};
  return file;
}

}  // namespace emitterwriter
