#include "particles/cEmitterDesc.h"

#include <algorithm>

#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"
#include "particles/cParticle.h"
#include "particles/cParticleControllerFactory.h"

namespace {

// Kind, property, choosable flag and key count: the least a controller takes.
constexpr uint32_t kSmallestStoredController = 13;

bool ReadEmitterInt32(cStream& stream, int32_t& value) {
  uint32_t bits = 0;
  const bool ok = StreamReadU32(stream, bits);
  value = static_cast<int32_t>(bits);
  return ok;
}

}  // namespace

cEmitterDesc::cEmitterDesc() = default;
cEmitterDesc::~cEmitterDesc() = default;

bool cEmitterDesc::Read(cStream& stream, std::string& error) {
  m_emitterControllers.clear();
  m_particleControllers.clear();
  m_controlled.reset();
  if (!ReadControllers(stream, m_emitterControllers, error) || !ReadControllers(stream, m_particleControllers, error))
    return false;
  Finish();
  return true;
}

bool cEmitterDesc::ReadControllers(cStream& stream, ControllerList& list, std::string& error) {
  uint32_t count = 0;
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / kSmallestStoredController) {
    error = "controller count";
    return false;
  }
  list.reserve(list.size() + count);
  for (uint32_t i = 0; i < count; ++i) {
    int32_t kind = 0, property = 0;
    uint8_t choosable = 0;
    if (!ReadEmitterInt32(stream, kind) || !ReadEmitterInt32(stream, property) || stream.Read(&choosable, 1) != 1) {
      error = "controller header";
      return false;
    }
    std::unique_ptr<cParticleController> controller =
        GetParticleControllerFactory()->Create(property, kind, choosable != 0);
    if (!controller) {
      error = "no controller for property " + std::to_string(property) + " kind " + std::to_string(kind);
      return false;
    }
    m_controlled.set(static_cast<size_t>(property));
    if (!controller->Load(stream)) {
      error = "keys of property " + std::to_string(property) + " kind " + std::to_string(kind);
      return false;
    }
    list.push_back(std::move(controller));
  }
  return true;
}

void cEmitterDesc::Finish() {
  m_duration = 0;
  int slot = 0;
  for (auto& controller : m_emitterControllers) {
    m_duration = std::max(m_duration, controller->GetLength());
    if (controller->m_kind == ckTimeSeeded || controller->m_kind == ckImpulseSeeded) controller->m_randomIndex = slot++;
  }
  for (auto& choices : m_choices) choices.clear();
  slot = 0;
  for (auto& controller : m_particleControllers) {
    if (controller->m_choosable) {
      auto& choices = m_choices[static_cast<size_t>(controller->m_property)];
      controller->m_choiceIndex = static_cast<int>(choices.size());
      choices.push_back(controller.get());
    }
    if (controller->m_kind == ckAgeSeeded) controller->m_randomIndex = slot++;
  }
  m_duration = std::max(m_duration, 0.0f);
}

bool cEmitterDesc::GroupControlled(int vectorProperty, int firstComponent) const {
  return IsControlled(vectorProperty) || IsControlled(firstComponent) || IsControlled(firstComponent + 1) ||
         IsControlled(firstComponent + 2);
}

void cEmitterDesc::ApplyDefaults(cParticle& state) const {
  if (!IsControlled(ppAccelerationScale)) state.m_accelerationScale = 1.0f;
  if (!IsControlled(ppSize)) state.m_size = kDefaultSize;
  if (!IsControlled(ppLifetime)) state.m_lifetime = kDefaultLifetime;
  const struct {
    int vector, first;
    cVector3& value;
  } groups[] = {{ppOffset, ppOffsetX, state.m_offset},
                {ppVelocity, ppVelocityX, state.m_velocity},
                {ppAcceleration, ppAccelerationX, state.m_acceleration}};
  for (const auto& group : groups)
    if (!IsControlled(group.vector))
      for (int axis = 0; axis < 3; ++axis)
        if (!IsControlled(group.first + axis)) group.value[axis] = 0.0f;
  if (!IsControlled(ppAngle)) state.m_angle = 0.0f;
  if (!IsControlled(ppAngularVelocity)) state.m_angularVelocity = 0.0f;
  if (!IsControlled(ppAngularAcceleration)) state.m_angularAcceleration = 0.0f;
  if (!IsControlled(ppColor)) state.m_color = cColorRGBA();
}

void cEmitterDesc::ResetState(cParticle& state, float& spawnAccumulator, float step, const cColorRGBA& color) const {
  if (GroupControlled(ppOffset, ppOffsetX)) state.m_offset = cVector3();
  if (GroupControlled(ppVelocity, ppVelocityX)) state.m_velocity = cVector3();
  if (GroupControlled(ppAcceleration, ppAccelerationX)) state.m_acceleration = cVector3();
  const struct {
    int property;
    float& value;
  } scalars[] = {{ppAngle, state.m_angle},
                 {ppAngularVelocity, state.m_angularVelocity},
                 {ppAngularAcceleration, state.m_angularAcceleration},
                 {ppAccelerationScale, state.m_accelerationScale},
                 {ppSize, state.m_size},
                 {ppLifetime, state.m_lifetime}};
  for (const auto& scalar : scalars)
    if (IsControlled(scalar.property)) scalar.value = 0.0f;
  if (!IsControlled(ppRate)) spawnAccumulator += step * kDefaultRate;
  state.m_color = color;
}
