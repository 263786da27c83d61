#pragma once
// One emitter of our emitter layer: a template from a "ptc" file played as
// one cEmitterInstance per particle type, in the layer's 2D space (x right,
// y down). Time is in milliseconds. The emitter emits while its time is
// before the duration (always when looping) and it is not interrupted; it
// is finished once it no longer emits and no particle is left.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "particles/cEmitterInstance.h"
#include "particles/cMagicFile.h"

// The corners of one particle as the layer hands them out: position and
// texture coordinates per corner, one ARGB colour.
struct sMagicParticleVertexes {
  struct sCorner {
    float x = 0, y = 0, u = 0, v = 0;
  };
  sCorner corners[4];
  uint32_t color = 0;
};

class cMagicEmitter {
 public:
  // Steps of a seek; a seek never runs more than kMaxSeekSteps of them, and
  // once its steps have moved kMaxSeekParticleSteps particles in all, one
  // step of the rest lands it at the target.
  static constexpr double kSeekStepMs = 1000.0 / 60.0;
  static constexpr int kMaxSeekSteps = 60 * 600;
  static constexpr size_t kMaxSeekParticleSteps = size_t(1) << 20;
  static constexpr uint32_t kStateVersion = 1;

  explicit cMagicEmitter(std::shared_ptr<const sMagicEmitterTemplate> source);
  // A new emitter of the same template with this one's settings (loop,
  // random, modes, position, direction) and a fresh run.
  std::unique_ptr<cMagicEmitter> Duplicate() const;

  // From the beginning: time 0, no particles, not interrupted.
  void Restart();
  // Ends the run: no particles, time 0.
  void Stop();
  // Advances by ms; false once finished.
  bool Update(double ms);
  bool InInterval() const;
  // Restarts and advances to ms in steps of kSeekStepMs (the rest last).
  void Seek(double ms);
  double GetTime() const { return m_timeMs; }
  double GetDuration() const { return m_source->durationMs; }
  const std::string& GetName() const { return m_source->name; }

  size_t GetTypeCount() const { return m_types.size(); }
  const sMagicParticleType& GetType(size_t t) const { return m_source->types[t]; }
  const std::vector<cParticle>& GetParticles(size_t t) const { return m_types[t]->m_particles; }
  // The particle's corners, turned by the direction about its birth point.
  void GetVertexes(const cParticle& particle, sMagicParticleVertexes& out) const;

  // The state block: version, byte length, time, flags and every type's
  // instance with its live particles.
  void SaveState(std::vector<uint8_t>& out) const;
  // Reads a block written by SaveState from [data, data + size); `used`
  // receives its length. False, with nothing changed, for a block that is
  // cut, of another version or of another type count.
  bool LoadState(const uint8_t* data, size_t size, size_t& used);

  bool m_loop = false;
  bool m_interrupt = false;
  bool m_random = false;  // kept only: every draw comes from the engine's generator
  int m_positionMode = 0;
  int m_directionMode = 0;
  float m_x = 0, m_y = 0;
  float m_direction = 0;  // degrees

 private:
  bool Emits() const;
  bool HasParticles() const;
  size_t LiveParticles() const;
  void MakeInstances();

  std::shared_ptr<const sMagicEmitterTemplate> m_source;
  std::vector<std::unique_ptr<cEmitterInstance>> m_types;
  double m_timeMs = 0;
};
