/*
 * Turns an in-memory description into one flat byte sequence and can save it to disk. WriteTexanim
 * appends each section in a fixed order through Put and PutString, with a count ahead of each
 * list, so a reader can walk the bytes without offsets. WriteTexanimFile stores that result, and
 * MakeQuadAnimation supplies a small sample description.
 */
#include "texanim_writer/TexanimWriter.h"

#include <cstring>
#include <fstream>

namespace texanim {

namespace {

// T alone sets how many bytes are written, in the host's byte order; where T is deduced, changing
// a field's type changes the file layout.
template <class T>
void Put(std::vector<uint8_t>& out, T value) {
  const size_t at = out.size();
  out.resize(at + sizeof(T));
  // Copying bytes avoids misaligned stores: the vertex count, for one, starts at offset 2, right
  // after the tag.
  std::memcpy(out.data() + at, &value, sizeof(T));
}

// No terminator is stored: "walk" takes 4 + 4 = 8 bytes.
void PutString(std::vector<uint8_t>& out, const std::string& s) {
  Put<uint32_t>(out, uint32_t(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

std::vector<uint8_t> WriteTexanim(const sDescription& d) {
  std::vector<uint8_t> out;
  Put<uint16_t>(out, d.tag);
  Put<uint32_t>(out, uint32_t(d.vertices.size()));
  for (const sVertex& v : d.vertices)
    for (float f : {v.x, v.y, v.z, v.u, v.v}) Put(out, f);
  Put<uint32_t>(out, uint32_t(d.indices.size()));
  for (uint16_t i : d.indices) Put(out, i);
  Put<uint32_t>(out, uint32_t(d.frames.size()));
  for (const sFrame& f : d.frames) {
    // Five 4-byte values plus six box floats give 44 bytes.
    for (uint32_t u : {0u, 0u, f.firstIndex, f.indexCount, f.texture}) Put(out, u);
    for (float b : f.box) Put(out, b);
  }
  Put<uint32_t>(out, uint32_t(d.animations.size()));
  for (const sAnimation& a : d.animations) {
    PutString(out, a.name);
    Put<uint8_t>(out, a.loop ? 1 : 0);
    Put<uint32_t>(out, uint32_t(a.steps.size()));
    for (const sStep& s : a.steps) {
      Put(out, s.frame);
      Put(out, s.duration);
    }
  }
  Put<uint32_t>(out, uint32_t(d.textures.size()));
  for (const std::string& t : d.textures) PutString(out, t);
  return out;
}

bool WriteTexanimFile(const sDescription& d, const std::string& path) {
  const std::vector<uint8_t> bytes = WriteTexanim(d);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(file);
}

sDescription MakeQuadAnimation() {
  sDescription d;
  d.vertices = {{-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}, {1, 1, 0, 1, 0}, {-1, 1, 0, 0, 0}};
  // Both triangles run clockwise seen from +z and share edge 0-2.
  d.indices = {0, 2, 1, 0, 3, 2};
  for (uint32_t i = 0; i < 4; ++i) {
    const float e = 1.0f + float(i);
    // Each frame draws the same six indices; i = 2 gives e = 3, a box wider than the quad.
    d.frames.push_back({0, 6, i, {-e, -e, 0, e, e, 0}});
    d.textures.push_back("tex" + std::to_string(i));
  }
  d.animations = {{"walk", false, {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}}},
                  {"even", true, {{0, 0.1f}, {1, 0.1f}, {2, 0.1f}, {3, 0.1f}}},
                  {"twice", false, {{3, 0.5f}}},
                  {"twice", true, {{1, 0.1f}, {2, 0.1f}}},
                  {"empty", false, {}},
                  {"zero", false, {{0, 0.0f}, {1, 0.0f}}}};
  return d;
}

}  // namespace texanim
