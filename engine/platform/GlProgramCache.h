#pragma once
// The fixed-function pipeline as GLSL 330 programs: one program per
// combination of vertex format, lighting, alpha test and texture-stage
// combiners, generated on first use and kept for the life of the context.

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/GlFunctions.h"

namespace platform {

struct sGlStageKey {
  uint8_t colorOp, colorArg1, colorArg2;
  uint8_t alphaOp, alphaArg1, alphaArg2;
  uint8_t texSet;      // texture coordinate set the stage reads
  uint8_t hasTexture;  // 0: the texture argument reads opaque white
};

// Plain bytes, zero-filled before use, so that equality and hashing can run
// over the whole record.
struct sGlProgramKey {
  sGlStageKey stages[8];
  uint8_t stageCount;
  uint8_t transformed;  // pre-transformed (screen-space) positions
  uint8_t hasDiffuse;
  uint8_t hasSpecular;
  uint8_t lighting;
  uint8_t diffuseFromMaterial;
  uint8_t alphaFunc;  // 0: no alpha test, else the compare function
  uint8_t pad;

  sGlProgramKey() { std::memset(this, 0, sizeof *this); }
  bool operator==(const sGlProgramKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

struct sGlProgramKeyHash {
  size_t operator()(const sGlProgramKey& k) const;
};

// Attribute slots shared by every generated program.
enum eGlAttrib { attribPosition = 0, attribNormal = 1, attribDiffuse = 2, attribSpecular = 3, attribTex0 = 4 };

struct sGlProgram {
  GLuint program = 0;
  GLint wvp = -1, viewport = -1, pixelShift = -1, tfactor = -1, alphaRef = -1;
  GLint ambient = -1, matAmbient = -1, matDiffuse = -1, matEmissive = -1;
  GLint texMatrix[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// The GLSL text for a key; exposed so tests can check what a key generates.
std::string BuildVertexShader(const sGlProgramKey& key);
std::string BuildFragmentShader(const sGlProgramKey& key);

class cGlProgramCache {
 public:
  explicit cGlProgramCache(const sGl& gl) : m_gl(gl) {}
  ~cGlProgramCache();
  cGlProgramCache(const cGlProgramCache&) = delete;
  cGlProgramCache& operator=(const cGlProgramCache&) = delete;

  // The program for the key, compiled on first use; null when it fails.
  const sGlProgram* Get(const sGlProgramKey& key);
  // Programs compiled so far (failed ones included).
  int CompileCount() const { return m_compiles; }
  const std::string& LastError() const { return m_error; }

 private:
  GLuint Compile(GLenum type, const std::string& source);
  sGlProgram Link(const sGlProgramKey& key);

  const sGl& m_gl;
  std::unordered_map<sGlProgramKey, sGlProgram, sGlProgramKeyHash> m_programs;
  int m_compiles = 0;
  std::string m_error;
};

}  // namespace platform
