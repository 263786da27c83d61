#pragma once
// Writes "texanim" texture-animation files from a description built in code:
// tag 0, vertices (x, y, z, u, v), 16-bit indices, 44-byte frames, named
// animations of {frame, duration} steps and the texture names.

#include <cstdint>
#include <string>
#include <vector>

namespace texanim {

struct sVertex {
  float x = 0, y = 0, z = 0, u = 0, v = 0;
};

struct sFrame {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  uint32_t texture = 0;
  float box[6] = {};  // min x, y, z, max x, y, z
};

struct sStep {
  uint32_t frame = 0;
  float duration = 0;
};

struct sAnimation {
  std::string name;
  bool loop = false;
  std::vector<sStep> steps;
};

struct sDescription {
  uint16_t tag = 0;
  std::vector<sVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<sFrame> frames;
  std::vector<sAnimation> animations;  // in file order; names may repeat
  std::vector<std::string> textures;
};

std::vector<uint8_t> WriteTexanim(const sDescription& d);
bool WriteTexanimFile(const sDescription& d, const std::string& path);

// One quad (-1, -1)..(1, 1) at z 0, two triangles. Four frames draw it with
// textures "tex0".."tex3"; frame i's box is (-1-i, -1-i, 0)..(1+i, 1+i, 0).
// Animations: "walk" frames 0, 1, 2 for 0.1, 0.2, 0.3 s; "even" (looping)
// frames 0..3 for 0.1 s each; "twice" stored twice, first as frame 3 for
// 0.5 s, then (looping) frames 1, 2 for 0.1 s each; "empty" without steps;
// "zero" frames 0, 1 for 0 s.
sDescription MakeQuadAnimation();

}  // namespace texanim
