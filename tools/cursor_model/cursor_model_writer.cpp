// Writes the demo's small models as "gscene" files:
//   cursor_model_writer <output file> [size]
//     the cursors: objects "g_cursor" and "g_finger", squares of `size`
//     units (32 unless given) whose top-left corner is the origin, so that a
//     cursor drawn at the mouse point covers the picture below and right of
//     it; textures "cursor_arrow" and "cursor_finger".
//   cursor_model_writer -shapes <output file>
//     the same two at 32 units, then the game's other shapes: "g_lens" and
//     "g_down" (textures "cursor_lens" and "cursor_down"), and "g_empty"
//     ("cursor_empty", clear: the cursor drawn by the thing carried).
//   cursor_model_writer -ui <output file>
//     the start screen's controls: object "g_button", 200 by 60 units about
//     the origin, showing the top-left cell of the 2 by 2 atlas
//     "button_atlas" (the button moves the texture to show its state).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gscene_writer/GSceneWriter.h"

namespace {

struct sQuad {
  float left, top, right, bottom;  // y grows upwards
  float uMax, vMax;
};

void AddQuad(gscene::sSceneDescription& s, const char* object, const char* texture, const sQuad& q) {
  const uint32_t index = uint32_t(s.meshes.size());
  gscene::sMesh mesh = gscene::MakeMesh(s.String(object), index, {0, 4}, index, {0, 6});
  const float lo[3] = {q.left, q.bottom, 0}, hi[3] = {q.right, q.top, 0};
  std::memcpy(mesh.boxMin, lo, sizeof lo);
  std::memcpy(mesh.boxMax, hi, sizeof hi);
  const uint32_t firstName = uint32_t(s.textureNames.size());
  s.textureNames.push_back(s.String(texture));
  s.subsets.push_back(gscene::sSubset{0, 2, {0, 0}, {firstName, firstName + 1}});
  mesh.subsets = {uint32_t(s.subsets.size() - 1), uint32_t(s.subsets.size())};
  s.meshes.push_back(mesh);
  gscene::sVertexBufferSource vb;
  vb.fvf = 0x102;  // position and one texture set
  vb.vertexCount = 4;
  gscene::AppendVertexXyzUv(vb.data, q.left, q.top, 0, 0, 0);
  gscene::AppendVertexXyzUv(vb.data, q.right, q.top, 0, q.uMax, 0);
  gscene::AppendVertexXyzUv(vb.data, q.right, q.bottom, 0, q.uMax, q.vMax);
  gscene::AppendVertexXyzUv(vb.data, q.left, q.bottom, 0, 0, q.vMax);
  s.vertexBuffers.push_back(vb);
  s.indexBuffers.push_back({0, 1, 2, 0, 2, 3});
}

}  // namespace

int Usage() {
  std::fprintf(stderr, "usage: cursor_model_writer <output file> [size]\n"
                       "       cursor_model_writer -shapes <output file>\n"
                       "       cursor_model_writer -ui <output file>\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Usage();
  gscene::sSceneDescription scene;
  const char* path = argv[1];
  if (std::strcmp(argv[1], "-ui") == 0) {
    if (argc != 3) return Usage();
    path = argv[2];
    AddQuad(scene, "g_button", "button_atlas", {-100, 30, 100, -30, 0.5f, 0.5f});
  } else if (std::strcmp(argv[1], "-shapes") == 0) {
    if (argc != 3) return Usage();
    path = argv[2];
    const sQuad square = {0, 0, 32, -32, 1, 1};
    AddQuad(scene, "g_cursor", "cursor_arrow", square);
    AddQuad(scene, "g_finger", "cursor_finger", square);
    AddQuad(scene, "g_lens", "cursor_lens", square);
    AddQuad(scene, "g_down", "cursor_down", square);
    // "empty": a clear picture, for a hand that carries something itself.
    AddQuad(scene, "g_empty", "cursor_empty", square);
  } else {
    const float size = argc == 3 ? float(std::atof(argv[2])) : 32.0f;
    if (!(size > 0.0f)) return Usage();
    AddQuad(scene, "g_cursor", "cursor_arrow", {0, 0, size, -size, 1, 1});
    AddQuad(scene, "g_finger", "cursor_finger", {0, 0, size, -size, 1, 1});
  }
  if (!gscene::WriteGSceneFile(scene, path)) {
    std::fprintf(stderr, "cursor_model_writer: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
