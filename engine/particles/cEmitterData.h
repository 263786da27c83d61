#pragma once
// The contents of one "emitter" file: its emitter descriptions, the texture
// all of them draw with, a name and the loop flag.

#include <memory>
#include <string>
#include <vector>

#include "graphics/cResourceITexture.h"
#include "particles/cEmitterDesc.h"
#include "resources/cResourceRef.h"

class cStream;

class cEmitterData {
 public:
  cEmitterData();
  ~cEmitterData();
  cEmitterData(const cEmitterData&) = delete;
  cEmitterData& operator=(const cEmitterData&) = delete;

  // Reads a whole file. Every count and length is checked against the bytes
  // left before anything is reserved; on a failure the data is left empty
  // and `error` says what was wrong.
  bool Read(cStream& stream, std::string& error);
  void Clear();

  std::vector<std::unique_ptr<cEmitterDesc>> m_emitters;
  cTextureRef m_texture;  // empty when no texture has the stored name
  std::string m_name;
  bool m_loop = false;

 private:
  bool ReadParts(cStream& stream, std::string& textureName, std::string& error);
};
