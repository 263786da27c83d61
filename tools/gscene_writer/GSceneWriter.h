#pragma once
// Writes "gscene" model files from a description built in code: the header,
// the 23 tables in directory order without gaps (empty tables take no
// space), the three buffer tables, then the vertex and index data.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/GSceneFormat.h"

namespace gscene {

struct sVertexBufferSource {
  uint32_t fvf = 0;                       // kElementFvf: described by `elements`
  std::vector<sVertexElement> elements;   // with the end element, when described
  uint32_t vertexCount = 0;
  std::vector<uint8_t> data;              // vertexCount x stride bytes
};

struct sSceneDescription {
  uint32_t headerWords[3] = {0, 0, 0};
  std::vector<std::string> strings;       // the pool, one string per string index
  std::vector<uint32_t> textureNames;
  std::vector<sMesh> meshes;
  std::vector<sNodeAnimation> nodeAnimations;
  std::vector<sCollisionShape> collisionShapes;
  std::vector<uint16_t> collisionIndices;
  std::vector<float> keyTimes;
  std::vector<sSubset> subsets;
  std::vector<sAddressMode> addressModes;
  std::vector<sVec2> vector2;
  std::vector<cVector3> vector3;
  std::vector<sQuat> quaternions;
  std::vector<sClip> clips;
  std::vector<sAtlas> atlases;
  std::vector<sMorphSet> morphSets;
  std::vector<sSkeleton> skeletons;
  std::vector<sMorphKey> morphKeys;
  std::vector<sMorphChannel> morphChannels;
  std::vector<sBoneTrack> boneTracks;
  std::vector<sJoint> joints;
  std::vector<sBone> bones;
  std::vector<sBoneWeight> boneWeights;
  std::vector<sVertexBufferSource> vertexBuffers;
  std::vector<std::vector<uint16_t>> indexBuffers;

  // The string index of the text, added when new.
  uint32_t String(const std::string& text);
  // Appends the values and returns their range.
  sRange AddVector3(const std::vector<cVector3>& values);
  sRange AddKeyTimes(const std::vector<float>& times);
};

// Where each part landed in the file (for tests that damage files).
struct sWrittenLayout {
  uint32_t tableStart[kTableCount + 1] = {};  // file offsets, by table number
  uint32_t bufferTableStart[kBufferTableCount] = {};
  uint32_t vertexStart = 0, indexStart = 0, size = 0;
};

std::vector<uint8_t> WriteGScene(const sSceneDescription& scene, sWrittenLayout* layout = nullptr);
bool WriteGSceneFile(const sSceneDescription& scene, const std::string& path);

// Vertex helpers: position + one texture set (FVF 0x102, 20 bytes).
void AppendVertexXyzUv(std::vector<uint8_t>& data, float x, float y, float z, float u, float v);
// A mesh record with an empty box, no subsets, no controller.
sMesh MakeMesh(uint32_t name, uint32_t vertexBuffer, sRange vertices, uint32_t indexBuffer, sRange indices);

// Resource "box": object "dummy", one quad from (-1, -1) to (1, 1) at z 0
// facing -z, FVF 0x102, one subset of two triangles with the texture
// "quadrants" (u 0..1 left to right, v 0..1 top to bottom).
sSceneDescription MakeBoxScene();
// The same quad from (-half, -half) to (half, half).
sSceneDescription MakeQuadScene(float half);

// Resource "sample": one of each kind of content the engine reads.
//  meshes: "textured" (quad, textures "tex_a", "tex_b", "tex_c", one address
//    record {3, 2}); "twin" twice (the later one uses the element-described
//    buffer 2); "morph" (kind 1, buffer 1 with FVF 0x112, one triangle whose
//    positions rise along z by 1 per key, key times 0, 1, 2, clips "loop"
//    (looping) and "step" (step), both 0..2 over 2 s); "atlas" (kind 2,
//    4 per row, cells 0.25, 16 frames, clip "flip" 0..15 over 1 s, texture "");
//  collision shapes: "tri" (one triangle (0,0,0) (1,0,0) (0,1,0), box
//    (0,0,-1)..(1,1,2)); "pair" (6 points without indices: the triangle above
//    and the same one moved by x + 2); "poly" (kind 3, the square
//    (0,0)..(1,1) at z 0); "layers" (indexed: triangles at z 5 and z 3 over
//    (-1,-1)..(1,1), box reaching back to z -1);
//  no skeleton data, so the last table (bone weights) is empty.
sSceneDescription MakeSampleScene();

// Resource "controls", the models of the control tests and the game bench:
// "button" (100 x 50, the top left cell of the 2 x 2 atlas "atlas_2x2";
// "button_half" only its (0, 0) triangle), "check" (50 x 50, one cell of
// "atlas_4x2"), "slider" (300 x 20), "tracker" (200 x 20), "tracker_short"
// (10 x 20), "tracker_tall" (20 x 200), "knob" (20 x 20), "selection"
// (100 x 50), "clip" (-1..0 x -1..1), "promo" (400 x 300 centred on the
// origin) and the collision shape "label" (100 x 50). All lie at z 0, all but
// "clip" and "promo" with their minimum corner at the origin; u and v run
// from 0 at the minimum corner.
sSceneDescription MakeControlScene();

// Resource "forms", the form tests' model: "quad" (100 x 100 from the
// origin, the white texture "forms_white", tinted by its object's colour).
sSceneDescription MakeFormsScene();

// Resource "window", the message windows' panel motion in the frontend tests
// and the game bench: the box scene with the node animation "still" over key
// times 0..4, whose keys all leave the node where it stands, fully opaque.
sSceneDescription MakeWindowScene();

// Resource "game_types", the models of the game object type tests: "glow"
// (32 x 32, texture "glow", clip "light" of 0.5 s), "figure" and "lonely"
// (64 x 64, textures of their names, clip "idle" of 0.5 s), "red" and
// "green" (100 x 100, textures of their names), all centred at z 0; the
// collision shape "lamp" covers (0, 0)..(100, 100).
sSceneDescription MakeGameTypesScene();

// Resource "extras_items", the item pictures of the add-inventory window's
// tests: "key" (0, 0)..(10, 6), box centre (5, 3), and "rope" (0, 0)..(20, 4),
// both with the white texture "forms_white".
sSceneDescription MakeExtrasItemsScene();

// Resource "spirits_items", the spirits tests' pictures: "spirit_a",
// "spirit_b", "spirit_c" and their silhouettes "spirit_N_sh", each
// (0, 0)..(8, 8) with the white texture "spirits_white".
sSceneDescription MakeSpiritsItemsScene();

// Resource "screen_fade", the screen fade tests' effect: the box scene with
// the node animation "fade_out" (colour keys at times 0 and 1: opaque, clear).
sSceneDescription MakeScreenFadeScene();

// Resource "gallery", the picture galleries' tests: the quads "pic1", "pic2"
// and "pic10" (400 x 300, each with the texture of its name), "thumb"
// (100 x 75, the white texture "forms_white") and the collision shape "thumb"
// covering it, all centred at z 0.
sSceneDescription MakeGalleryScene();

// Resource "ispy_box", the box i-spy minigame's tests: the quads "item"
// (80 x 80), "cloth" (500 x 100) and "box" (400 x 300), all centred at z 0
// with the white texture "forms_white", and the collision shape "item"
// covering the item's quad.
sSceneDescription MakeIspyBoxScene();

// Resource "animal_turn", the guides of the rotating animal tiles: the box
// scene with the node animations "turn_0_0", "turn_0_1", "turn_1_0" and
// "turn_1_1" over key times 0..4. Each carries a guide a quarter turn
// counter-clockwise (y up) about the origin, from the corner of a 2 x 2
// block of 100-unit cells that its name gives (row 0 at the top, (-50, 50)
// for "turn_0_0") to the next corner along the circle; the guide itself
// keeps its orientation (only positions are keyed).
sSceneDescription MakeAnimalTurnScene();
// The four tracks of that scene, named prefix + "<row>_<column>", for cells
// of 2 x half units.
void AddQuarterTurnTracks(sSceneDescription& s, const std::string& prefix, float half);

}  // namespace gscene
