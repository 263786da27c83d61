/*
 * Looks up effect parameters by name, giving an empty variable for a null effect or name, and
 * widens 2D matrices to 4 x 4.
 */
#include "graphics/cDirectXShaderVariable.h"

#include "graphics/cEffect.h"

cDirectXShaderVariable cDirectXShaderVariable::Find(cEffectInterface* effect, const char* name) {
  if (effect == nullptr || name == nullptr) return {};
  return cDirectXShaderVariable(effect, effect->GetParameterByName(name));
}

cDirectXShaderVariable cDirectXShaderVariable::Find(cEffect* effect, const char* name) {
  return Find(effect ? effect->GetInterface() : nullptr, name);
}

cMatrix4 cDirectXShaderVariable::ToMatrix4(const cMatrix3& m) {
  cMatrix4 out;
  // The translation stays in row 2: an offset of (5, 7) gives (5, 7, 1, 0).
  const float rows[4][4] = {{m.m[0][0], m.m[0][1], 0, 0},
                            {m.m[1][0], m.m[1][1], 0, 0},
                            {m.m[2][0], m.m[2][1], 1, 0},
                            {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = rows[r][c];
  return out;
}
