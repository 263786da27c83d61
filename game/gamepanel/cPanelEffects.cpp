/*
 * Plays named particle effects from descriptions read at construction. Play copies what it needs
 * from a description into a new running entry, Update steps the entries and erases the ones that
 * are done, and Draw draws the rest.
 */
#include "gamepanel/cPanelEffects.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "foundation/cXmlNode.h"
#include "graphics/cGraphics.h"
#include "particles/cParticleSystem.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

cPanelEffects::cPanelEffects() { ReadDescriptions(); }

// The systems go before the resources they read.
cPanelEffects::~cPanelEffects() { m_running.clear(); }

void cPanelEffects::ReadDescriptions() {
  cXmlResourceRef resource(kResourceName);
  if (!resource) return;
  for (const cXmlNode* node = resource->GetRoot().GetFirstChild(); node; node = node->GetNext()) {
    if (node->GetName() != "effect") continue;
    const std::string particles = XmlGetAttribute(node, "particles", std::string());
    // operator[] makes the entry before the particle resource is looked up, so an effect whose
    // particles are not found is still listed; Play refuses it. A repeated name writes over the
    // earlier entry.
    sEffectDesc& desc = m_descs[XmlGetAttribute(node, "name", std::string())];
    if (!desc.particles.SetByName(particles))
      DK_WARNING("Panel effect \"%s\": particle resource \"%s\" not found",
                 XmlGetAttribute(node, "name", std::string()).c_str(), particles.c_str());
    const cXmlNode* length = node->FindAttribute("length");
    desc.length = length ? ParseFloat(length->GetValue()) : 1.0f;
    desc.matrix.SetIdentity();
    if (const cXmlNode* matrix = node->FindAttribute("matrix")) ParseMatrix3x4(matrix->GetValue(), desc.matrix);
  }
}

const cPanelEffects::sEffectDesc* cPanelEffects::FindDesc(const std::string& name) const {
  auto it = m_descs.find(name);
  return it == m_descs.end() ? nullptr : &it->second;
}

cParticleSystem* cPanelEffects::Play(const std::string& name, const cVector3& position, cMatrix4* matrixOut) {
  const sEffectDesc* desc = FindDesc(name);
  if (!desc || !desc->particles) return nullptr;
  if (matrixOut) *matrixOut = desc->matrix;
  sRunning running;
  running.resource = desc->particles;
  running.system = std::make_unique<cParticleSystem>(running.resource->GetDesc());
  cMatrix4 placement = desc->matrix;
  placement.SetTranslationRow(position);
  running.system->SetMatrix(placement);
  running.system->m_period = running.system->m_remaining = desc->length;
  running.system->SetMode("play");
  running.duration = running.system->m_period;
  m_running.push_back(std::move(running));
  // The system lives on the heap, so this pointer holds while m_running grows or closes a gap.
  return m_running.back().system.get();
}

void cPanelEffects::Update(float dt) {
  for (size_t i = 0; i < m_running.size();) {
    sRunning& running = m_running[i];
    running.system->Update(dt);
    running.elapsed += dt;
    // With a length of 1 and steps of 0.4 the elapsed time is 0.4, 0.8, then 1.2, so the third
    // Update removes the effect. The index stays put after an erase, because the next entry has
    // moved into its place.
    if (running.system->m_active && running.elapsed < running.duration) {
      ++i;
      continue;
    }
    m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void cPanelEffects::Draw() {
  cGraphics* graphics = cGraphics::Current();
  if (!graphics || m_running.empty()) return;
  const bool depth = graphics->GetZEnable();
  for (sRunning& running : m_running) {
    // Set again for each system, so none depends on the state the one before left behind.
    graphics->SetWorldMatrix(cMatrix4::Identity());
    graphics->SetZEnable(false);
    running.system->Draw();
  }
  graphics->SetZEnable(depth);
}
