#pragma once
// One fixed-function device light. At most four are enabled at once; each
// enabled light holds the lowest free device slot. Lights never enter the
// device-resource list. Main thread only.

#include <cstdint>

#include "foundation/cMatrix4.h"
#include "graphics/cDeviceResource.h"
#include "platform/RenderDevice.h"

class cDirectXLight : public cDeviceResource {
 public:
  static constexpr int kMaxLights = 4;

  cDirectXLight() = default;
  ~cDirectXLight() override;

  void SetDiffuse(float r, float g, float b, float a) { m_light.diffuse = {r, g, b, a}; }
  void SetAmbient(float r, float g, float b, float a) { m_light.ambient = {r, g, b, a}; }
  void SetSpecular(float r, float g, float b, float a) { m_light.specular = {r, g, b, a}; }
  // Position from the translation row, direction from the z axis.
  void SetFromMatrix(const cMatrix4& m);
  // 0 point, 1 spot, anything else directional.
  void SetType(int type);
  // Takes a slot when it has none; sends the current values either way.
  void Enable();
  void Disable();

  int GetSlot() const { return m_slot; }
  const platform::sRdLight& GetLight() const { return m_light; }
  platform::sRdLight& GetLight() { return m_light; }

  static int GetEnabledCount() { return s_enabled; }
  // For effects: light positions (x, y, z, 1) and diffuse colours by slot.
  static const float (*GetPositions())[4] { return s_positions; }
  static const float (*GetColors())[4] { return s_colors; }

 private:
  int m_slot = -1;
  platform::sRdLight m_light;

  static inline int s_enabled = 0;
  static inline bool s_slotUsed[kMaxLights] = {};
  static inline float s_positions[kMaxLights][4] = {};
  static inline float s_colors[kMaxLights][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
};
