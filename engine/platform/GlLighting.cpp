/*
 * Computes the fixed-function lights per vertex, in two halves that must agree: GLSL text that
 * declares the uniforms and sums the lights, and the upload that packs each sRdLight into them.
 * Spare w components carry the type, range and falloff, so a change to the packing has to be made
 * in both halves.
 */
#include "platform/GlLighting.h"

#include <cmath>

namespace platform {

std::string LightingGlslDeclarations() {
  // Type 3 is directional and skips range and attenuation; type 2 adds the cone to the point
  // light's path. A larger angle has a smaller cosine, so rho at or below cp is outside the cone
  // and rho at or above ct gets full light. With ct 0.866, cp 0.707 and falloff 1, a rho of 0.8
  // gives a factor of about 0.58.
  return "uniform mat4 u_world;\n"
         "uniform vec4 u_lightPos[4];\n"      // xyz, type
         "uniform vec4 u_lightDir[4];\n"      // xyz, range
         "uniform vec4 u_lightAtt[4];\n"      // attenuation 0, 1, 2, falloff
         "uniform vec4 u_lightSpot[4];\n"     // cos(theta / 2), cos(phi / 2), enabled
         "uniform vec4 u_lightDiffuse[4];\n"
         "uniform vec4 u_lightAmbient[4];\n"
         "vec4 LightSum(vec3 p, vec3 n, vec4 matDiffuse, vec4 matAmbient) {\n"
         "  vec4 sum = vec4(0.0);\n"
         "  for (int i = 0; i < 4; ++i) {\n"
         "    if (u_lightSpot[i].z == 0.0) continue;\n"
         "    int type = int(u_lightPos[i].w + 0.5);\n"
         "    vec3 l;\n"
         "    float att = 1.0;\n"
         "    if (type == 3) {\n"
         "      l = -normalize(u_lightDir[i].xyz);\n"
         "    } else {\n"
         "      vec3 v = u_lightPos[i].xyz - p;\n"
         "      float d = length(v);\n"
         "      if (d > u_lightDir[i].w) continue;\n"
         "      l = d > 0.0 ? v / d : vec3(0.0, 0.0, 1.0);\n"
         "      float a = u_lightAtt[i].x + u_lightAtt[i].y * d + u_lightAtt[i].z * d * d;\n"
         "      att = a > 0.0 ? 1.0 / a : 1.0;\n"
         "      if (type == 2) {\n"
         "        float rho = dot(-l, normalize(u_lightDir[i].xyz));\n"
         "        float ct = u_lightSpot[i].x, cp = u_lightSpot[i].y;\n"
         "        if (rho <= cp) continue;\n"
         "        if (rho < ct) att *= pow(clamp((rho - cp) / max(ct - cp, 1e-6), 0.0, 1.0), u_lightAtt[i].w);\n"
         "      }\n"
         "    }\n"
         "    float nl = max(dot(n, l), 0.0);\n"
         "    sum += att * (matDiffuse * u_lightDiffuse[i] * nl + matAmbient * u_lightAmbient[i]);\n"
         "  }\n"
         "  return sum;\n"
         "}\n";
}

// The program must already be in use, because glUniform calls write to the current program.
void SetLightingUniforms(const sGl& gl, GLuint program, const sGlLights& state, const float world[16]) {
  float pos[16], dir[16], att[16], spot[16], diffuse[16], ambient[16];
  // The local arrays and the GLSL arrays hold four lights, so kRdMaxLights cannot grow without
  // them.
  for (uint32_t i = 0; i < kRdMaxLights; ++i) {
    const sRdLight& l = state.lights[i];
    float* p = pos + i * 4;
    p[0] = l.position[0], p[1] = l.position[1], p[2] = l.position[2], p[3] = float(l.type);
    float* d = dir + i * 4;
    d[0] = l.direction[0], d[1] = l.direction[1], d[2] = l.direction[2], d[3] = l.range;
    float* a = att + i * 4;
    a[0] = l.attenuation0, a[1] = l.attenuation1, a[2] = l.attenuation2, a[3] = l.falloff;
    float* s = spot + i * 4;
    // Theta and phi are full cone angles in radians, hence the halves.
    s[0] = std::cos(l.theta * 0.5f), s[1] = std::cos(l.phi * 0.5f), s[2] = state.enabled[i] ? 1.0f : 0.0f, s[3] = 0;
    const sRdColor* colors[2] = {&l.diffuse, &l.ambient};
    float* out[2] = {diffuse + i * 4, ambient + i * 4};
    for (int c = 0; c < 2; ++c)
      out[c][0] = colors[c]->r, out[c][1] = colors[c]->g, out[c][2] = colors[c]->b, out[c][3] = colors[c]->a;
  }
  // Sent untransposed, so the translation sits in elements 12 to 14.
  gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "u_world"), 1, GL_FALSE, world);
  gl.glUniform4fv(gl.glGetUniformLocation(program, "u_lightPos"), 4, pos);
  gl.glUniform4fv(gl.glGetUniformLocation(program, "u_lightDir"), 4, dir);
  gl.glUniform4fv(gl.glGetUniformLocation(program, "u_lightAtt"), 4, att);
  gl.glUniform4fv(gl.glGetUniformLocation(program, "u_lightSpot"), 4, spot);
  gl.glUniform4fv(gl.glGetUniformLocation(program, "u_lightDiffuse"), 4, diffuse);
  gl.glUniform4fv(gl.glGetUniformLocation(program, "u_lightAmbient"), 4, ambient);
}

}  // namespace platform
