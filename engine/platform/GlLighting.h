#pragma once
// The four fixed-function lights in the generated vertex programs: point,
// spot and directional lights with range, attenuation and the spot cone,
// lit in world space as the original device did.

#include <string>

#include "platform/GlFunctions.h"
#include "platform/RenderDevice.h"

namespace platform {

// Uniform declarations and `vec4 LightSum(vec3 worldPos, vec3 worldNormal,
// vec4 matDiffuse, vec4 matAmbient)`: the colour the enabled lights add.
std::string LightingGlslDeclarations();

// What the lights of the device hold.
struct sGlLights {
  sRdLight lights[kRdMaxLights];
  bool enabled[kRdMaxLights] = {};
};

// Sends the lights and the world matrix to a program that uses the
// declarations above.
void SetLightingUniforms(const sGl& gl, GLuint program, const sGlLights& lights, const float world[16]);

}  // namespace platform
