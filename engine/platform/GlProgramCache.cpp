/*
 * Turns a key describing the combiner setup into a linked GL program, building each one the first
 * time its key is asked for. Get looks the key up and, on a miss, has Link generate both shader
 * texts, compile them and collect the uniform locations. The vertex text places and lights the
 * vertex, and the fragment text runs the texture stages in order and then the alpha test. Choices
 * in the key become different source text instead of branches in the shader, so a new key field
 * has to reach the text builders.
 */
#include "platform/GlProgramCache.h"

#include "platform/GlLighting.h"
#include "platform/RenderDevice.h"

namespace platform {

namespace {

std::string StageSuffix(int s) { return std::to_string(s); }

// Alpha replication comes before the complement, so a stage 1 texture with both flags gives
// (vec4(1.0) - vec4(t1.a)).
std::string ArgExpr(uint8_t arg, int stage) {
  std::string base;
  switch (arg & taSelectMask) {
    case taDiffuse: base = "v_diffuse"; break;
    case taCurrent: base = "cur"; break;
    case taTexture: base = "t" + StageSuffix(stage); break;
    case taTFactor: base = "u_tfactor"; break;
    case taSpecular: base = "v_specular"; break;
    default: base = "vec4(0.0)"; break;
  }
  if (arg & taAlphaReplicate) base = "vec4(" + base + ".a)";
  if (arg & taComplement) base = "(vec4(1.0) - " + base + ")";
  return base;
}

// Each result is a name, a call or a bracketed product, so the caller can append .rgb or .a to it.
// Ops without a case pass the first argument through.
std::string OpExpr(uint8_t op, const std::string& a1, const std::string& a2) {
  switch (op) {
    case topSelectArg2: return a2;
    case topModulate: return "(" + a1 + " * " + a2 + ")";
    case topModulate2x: return "clamp(" + a1 + " * " + a2 + " * 2.0, 0.0, 1.0)";
    case topModulate4x: return "clamp(" + a1 + " * " + a2 + " * 4.0, 0.0, 1.0)";
    case topAdd: return "clamp(" + a1 + " + " + a2 + ", 0.0, 1.0)";
    case topAddSigned: return "clamp(" + a1 + " + " + a2 + " - 0.5, 0.0, 1.0)";
    case topSubtract: return "clamp(" + a1 + " - " + a2 + ", 0.0, 1.0)";
    default: return a1;
  }
}

// The 0.002 margin is about half of an 8-bit step (1/255 is about 0.0039), so it absorbs rounding
// yet keeps 128 and 129 apart.
const char* AlphaCompare(uint8_t func) {
  switch (func) {
    case cmpNever: return "false";
    case cmpLess: return "a < u_alphaRef";
    case cmpEqual: return "abs(a - u_alphaRef) < 0.002";
    case cmpLessEqual: return "a <= u_alphaRef + 0.002";
    case cmpGreater: return "a > u_alphaRef + 0.002";
    case cmpNotEqual: return "abs(a - u_alphaRef) >= 0.002";
    case cmpGreaterEqual: return "a >= u_alphaRef - 0.002";
    default: return "true";
  }
}

}  // namespace

// Hashes the key's raw bytes, padding included, so equal keys must match byte for byte or they
// land on different hashes.
size_t sGlProgramKeyHash::operator()(const sGlProgramKey& k) const {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&k);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof k; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return static_cast<size_t>(h);
}

std::string BuildVertexShader(const sGlProgramKey& key) {
  std::string s =
      "#version 330 core\n"
      "in vec4 a_pos;\nin vec4 a_diffuse;\nin vec4 a_specular;\n"
      "uniform mat4 u_wvp;\nuniform vec4 u_viewport;\nuniform vec2 u_pixelShift;\n"
      "uniform vec4 u_ambient;\nuniform vec4 u_matAmbient;\nuniform vec4 u_matDiffuse;\nuniform vec4 u_matEmissive;\n"
      "out vec4 v_diffuse;\nout vec4 v_specular;\n";
  // This condition must match the one around the lighting code below, which uses these
  // declarations.
  if (key.lighting && !key.transformed) s += "in vec3 a_normal;\n" + LightingGlslDeclarations();
  for (int i = 0; i < key.stageCount; ++i) {
    s += "in vec4 a_tex" + StageSuffix(i) + ";\nuniform mat4 u_texm" + StageSuffix(i) + ";\nout vec2 v_tc" +
         StageSuffix(i) + ";\n";
  }
  s += "void main() {\n  vec4 p;\n";
  // In a 640 by 480 viewport at the origin, x 480 and y 120 both give an ndc of 0.5. Multiplying
  // by w cancels the later divide and keeps interpolation perspective correct.
  if (key.transformed) {
    // Screen-space positions: pixels of the target, depth 0..1, 1/w.
    s += "  float w = a_pos.w > 0.0 ? 1.0 / a_pos.w : 1.0;\n"
         "  vec2 ndc = vec2((a_pos.x - u_viewport.x) / u_viewport.z * 2.0 - 1.0,\n"
         "                  1.0 - (a_pos.y - u_viewport.y) / u_viewport.w * 2.0);\n"
         "  p = vec4(ndc * w, (a_pos.z * 2.0 - 1.0) * w, w);\n";
  } else {
    // Clip depth runs 0..w in the engine's matrices.
    s += "  p = u_wvp * vec4(a_pos.xyz, 1.0);\n  p.z = 2.0 * p.z - p.w;\n";
  }
  // Pixel centres sit on integer coordinates in the engine's convention;
  // rows are stored top first, so y is mirrored.
  s += "  p.x += u_pixelShift.x * p.w;\n  p.y = -p.y + u_pixelShift.y * p.w;\n  gl_Position = p;\n";
  s += key.hasDiffuse ? "  vec4 diffuse = a_diffuse;\n" : "  vec4 diffuse = vec4(1.0);\n";
  if (key.lighting && !key.transformed) {
    // With no vertex colour and no material source, dsrc is the white set above.
    s += key.diffuseFromMaterial ? "  vec4 dsrc = u_matDiffuse;\n" : "  vec4 dsrc = diffuse;\n";
    // The lights work in world space, as on the original device.
    s += "  vec3 wp = (u_world * vec4(a_pos.xyz, 1.0)).xyz;\n"
         "  vec3 wn = mat3(u_world) * a_normal;\n"
         "  float wl = length(wn);\n"
         "  wn = wl > 0.0 ? wn / wl : vec3(0.0);\n"
         "  vec4 lit = LightSum(wp, wn, dsrc, u_matAmbient);\n";
    // Lights change the colour only; alpha comes straight from the diffuse source.
    s += "  v_diffuse = vec4(clamp(u_ambient.rgb * u_matAmbient.rgb + u_matEmissive.rgb + lit.rgb, 0.0, 1.0), dsrc.a);\n";
  } else {
    s += "  v_diffuse = diffuse;\n";
  }
  s += key.hasSpecular ? "  v_specular = a_specular;\n" : "  v_specular = vec4(0.0);\n";
  for (int i = 0; i < key.stageCount; ++i) {
    std::string n = StageSuffix(i);
    // The input (u, v, 1, 0) makes the matrix's third column the texture offset and leaves the
    // fourth without effect.
    s += "  v_tc" + n + " = (u_texm" + n + " * vec4(a_tex" + n + ".xy, 1.0, 0.0)).xy;\n";
  }
  s += "}\n";
  return s;
}

// The running colour cur starts as the diffuse colour, so a key with no stages draws just that.
// Specular shows only where a stage selects it.
std::string BuildFragmentShader(const sGlProgramKey& key) {
  std::string s =
      "#version 330 core\n"
      "in vec4 v_diffuse;\nin vec4 v_specular;\n"
      "uniform vec4 u_tfactor;\nuniform float u_alphaRef;\nout vec4 o_color;\n";
  for (int i = 0; i < key.stageCount; ++i)
    s += "in vec2 v_tc" + StageSuffix(i) + ";\nuniform sampler2D u_tex" + StageSuffix(i) + ";\n";
  s += "void main() {\n  vec4 cur = v_diffuse;\n  vec4 r;\n";
  for (int i = 0; i < key.stageCount; ++i) {
    const sGlStageKey& st = key.stages[i];
    std::string n = StageSuffix(i);
    // White stands in for a missing texture, so modulating by it changes nothing.
    s += st.hasTexture ? "  vec4 t" + n + " = texture(u_tex" + n + ", v_tc" + n + ");\n"
                       : "  vec4 t" + n + " = vec4(1.0);\n";
    s += "  r.rgb = " + OpExpr(st.colorOp, ArgExpr(st.colorArg1, i), ArgExpr(st.colorArg2, i)) + ".rgb;\n";
    // Alpha is carried over explicitly, because the whole of r replaces cur below.
    if (st.alphaOp == topDisable)
      s += "  r.a = cur.a;\n";
    else
      s += "  r.a = " + OpExpr(st.alphaOp, ArgExpr(st.alphaArg1, i), ArgExpr(st.alphaArg2, i)) + ".a;\n";
    s += "  cur = r;\n";
  }
  // The test sees the last stage's alpha, and a discarded pixel writes no depth either. An
  // alphaFunc of 0 leaves the test out.
  if (key.alphaFunc != 0) s += "  float a = cur.a;\n  if (!(" + std::string(AlphaCompare(key.alphaFunc)) + ")) discard;\n";
  s += "  o_color = clamp(cur, 0.0, 1.0);\n}\n";
  return s;
}

// Deleting programs needs the context still current.
cGlProgramCache::~cGlProgramCache() {
  for (auto& [key, p] : m_programs)
    if (p.program != 0) m_gl.glDeleteProgram(p.program);
}

// A failed link is stored too, with program 0, so a bad key returns null on each call without
// being compiled again.
const sGlProgram* cGlProgramCache::Get(const sGlProgramKey& key) {
  auto it = m_programs.find(key);
  if (it == m_programs.end()) {
    ++m_compiles;
    it = m_programs.emplace(key, Link(key)).first;
  }
  return it->second.program != 0 ? &it->second : nullptr;
}

// Returns 0 on failure and keeps the log, cut to 1023 characters, in m_error.
GLuint cGlProgramCache::Compile(GLenum type, const std::string& source) {
  GLuint shader = m_gl.glCreateShader(type);
  const char* text = source.c_str();
  m_gl.glShaderSource(shader, 1, &text, nullptr);
  m_gl.glCompileShader(shader);
  GLint ok = 0;
  m_gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    m_gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    m_error = log;
    m_gl.glDeleteShader(shader);
    return 0;
  }
  return shader;
}

sGlProgram cGlProgramCache::Link(const sGlProgramKey& key) {
  sGlProgram p;
  GLuint vs = Compile(GL_VERTEX_SHADER, BuildVertexShader(key));
  GLuint fs = Compile(GL_FRAGMENT_SHADER, BuildFragmentShader(key));
  if (vs == 0 || fs == 0) {
    if (vs) m_gl.glDeleteShader(vs);
    if (fs) m_gl.glDeleteShader(fs);
    return p;
  }
  GLuint prog = m_gl.glCreateProgram();
  m_gl.glAttachShader(prog, vs);
  m_gl.glAttachShader(prog, fs);
  // Locations take effect only at linking, so they are bound first. Fixed numbers let all programs
  // share one attribute numbering, and names that a shader lacks are ignored.
  m_gl.glBindAttribLocation(prog, attribPosition, "a_pos");
  m_gl.glBindAttribLocation(prog, attribNormal, "a_normal");
  m_gl.glBindAttribLocation(prog, attribDiffuse, "a_diffuse");
  m_gl.glBindAttribLocation(prog, attribSpecular, "a_specular");
  for (int i = 0; i < key.stageCount; ++i)
    m_gl.glBindAttribLocation(prog, attribTex0 + i, ("a_tex" + StageSuffix(i)).c_str());
  m_gl.glLinkProgram(prog);
  // The attached shaders are only marked here and go away with the program.
  m_gl.glDeleteShader(vs);
  m_gl.glDeleteShader(fs);
  GLint ok = 0;
  m_gl.glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    m_gl.glGetProgramInfoLog(prog, sizeof log, nullptr, log);
    m_error = log;
    m_gl.glDeleteProgram(prog);
    return p;
  }
  p.program = prog;
  // A uniform absent from this variant gives -1, which glUniform calls silently ignore.
  auto loc = [&](const char* name) { return m_gl.glGetUniformLocation(prog, name); };
  p.wvp = loc("u_wvp");
  p.viewport = loc("u_viewport");
  p.pixelShift = loc("u_pixelShift");
  p.tfactor = loc("u_tfactor");
  p.alphaRef = loc("u_alphaRef");
  p.ambient = loc("u_ambient");
  p.matAmbient = loc("u_matAmbient");
  p.matDiffuse = loc("u_matDiffuse");
  p.matEmissive = loc("u_matEmissive");
  // Sampler units are set once, as they stay with the program. This changes the program in use, so
  // a caller has to select its own after Get.
  m_gl.glUseProgram(prog);
  for (int i = 0; i < key.stageCount; ++i) {
    p.texMatrix[i] = loc(("u_texm" + StageSuffix(i)).c_str());
    m_gl.glUniform1i(loc(("u_tex" + StageSuffix(i)).c_str()), i);
  }
  return p;
}

}  // namespace platform

