#pragma once
// The panel's particle effects: named descriptions read once from the XML
// resource "effects_desc" (a "particle" resource, a placement matrix and a
// length each), and the systems played from them. The panel owns what it
// plays: each system is advanced by Update and deleted once the duration it
// started with has run out or it went inactive, so callers never free one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "foundation/cVector3.h"
#include "particles/cResourceParticle.h"
#include "resources/cResourceRef.h"

class cParticleSystem;

class cPanelEffects {
 public:
  struct sEffectDesc {
    cParticleResourceRef particles;
    cMatrix4 matrix;
    float length = 1.0f;
  };

  static constexpr const char* kResourceName = "effects_desc";

  // Reads "effects_desc"; without it there are no descriptions.
  cPanelEffects();
  virtual ~cPanelEffects();
  cPanelEffects(const cPanelEffects&) = delete;
  cPanelEffects& operator=(const cPanelEffects&) = delete;

  // Starts the named effect at `position` with the description's rotation
  // and scale; `matrixOut` (optional) receives the description's matrix.
  // The system stays the panel's: the pointer is only to look at, valid
  // until a later Update frees it. Null for an unknown name or an effect
  // without a particle resource.
  cParticleSystem* Play(const std::string& name, const cVector3& position, cMatrix4* matrixOut = nullptr);
  virtual void Update(float dt);
  // Every running system in start order, identity world, depth test off.
  virtual void Draw();

  const sEffectDesc* FindDesc(const std::string& name) const;
  size_t GetRunningCount() const { return m_running.size(); }

 private:
  struct sRunning {
    std::unique_ptr<cParticleSystem> system;
    // Keeps the description the system reads alive.
    cParticleResourceRef resource;
    float elapsed = 0.0f;
    float duration = 0.0f;
  };

  void ReadDescriptions();

  std::map<std::string, sEffectDesc> m_descs;
  std::vector<sRunning> m_running;
};
