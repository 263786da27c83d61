// Writes the demo start menu's models, the message windows' models and the
// inventory item pictures as three "gscene" files:
//   demo_content_writer <menu file> <windows file> <items file>
// Objects (units are pixels of the 1024 x 768 picture, y grows upwards):
//   "g_panel_body", "g_panel_trim", "g_panel_gem": the pieces of the menu
//     panel, textures "menu_panel_body", "menu_panel_trim", "menu_panel_gem";
//   "g_button_options", "g_button_quit": 200 by 60 buttons showing the
//     top-left cell of their 2 by 2 atlases "button_options", "button_quit";
//   "g_focus_glow": the frame drawn around the focused button
//     ("menu_focus_glow"), with the node animation "glow" (colour keys at
//     times 0, 1, 2: hidden, shown, pressed);
//   "g_banner": a banner of 80 by 300 hanging from the origin, skinned to a
//     chain of four bones, clip "normal" (keys 0 to 8) swaying it as a wave
//     runs down the chain ("menu_banner");
//   "g_sparkle": a 64 by 64 glint for the "flash" objects ("menu_sparkle");
//   "g_chimney": the 44 by 90 brick chimney at the right ("menu_chimney");
//   "g_check_banners": the 160 by 40 "Banners" checkbox showing one cell of
//     its 4 by 2 atlas ("check_banners");
//   "g_start_light": the 232 by 92 glow of the start button's "light", a
//     two-frame atlas ("menu_start_light": dark, lit) whose clip "light"
//     lights it once over 0.8 s;
//   the click shape "text_button": 240 by 50 around the middle of a centred
//     text button's line (x 392 to 632, y -10 to 40 from its position).
// The windows file:
//   "g_window_shade": a dark veil over the whole picture ("window_shade");
//   "g_window_panel": the 460 by 260 window ("window_panel");
//   "g_window_field": the 300 by 40 ground of the edit field ("window_field");
//   "g_button_ok", "g_button_yes", "g_button_no", "g_button_cancel": 160 by
//     50 buttons showing the top-left cell of their 2 by 2 atlases;
//   the node animation "fade" (colour keys at times 0 and 1: clear, opaque)
//     that the windows appear and disappear with, and "roll" (position keys
//     at times 0 and 1: 420 down, 420 up) that the credits roll with;
//   "g_guide_book": the strategy guide's 900 by 610 window, "window_panel"
//     cut in nine (corners of 16 pixels kept one to one);
//   "g_logo_brenvo", "g_logo_droveks": the start-up logos' 512 by 256
//     pictures ("brenvo_logo", "droveks_logo"); "g_button_blank": a 160 by
//     50 button body without a label ("button_blank");
//   "g_minigame_picture": the 400 by 220 framed painting of the first
//     minigame ("minigame_picture");
//   "g_panel_strip": the game panel's 1000 by 100 strip along the bottom
//     edge ("panel_strip"), "g_panel_lock": its 48 by 48 lock ("panel_lock"),
//     "g_panel_house": its 48 by 48 house button ("panel_house"),
//     and the node animation "slide" (position keys at times 0 and 1: 70
//     down, in place) that slides the panel in and out; "g_panel_slot": a
//     72 by 72 inventory slot ("panel_slot"), also the click shape of the
//     slots and, stretched, of the strip's frame;
//   "g_hot_swirl": the 48 by 48 swirl the misclick penalty shows at the
//     mouse ("hot_swirl");
//   "g_panel_hint": the 56 by 56 doll of the hint button, the top-left cell
//     of its 2 by 2 atlas ("panel_hint"),
//     "g_hint_glow": the 72 by 72 ring a hint shows over an object
//     ("hint_glow"), "g_hint_star": the 40 by 40 star over usable objects
//     ("hint_star");
//   "g_button_resume", "g_button_menu", "g_button_guide", "g_button_exit",
//     "g_button_game_options": the in-game menu's 200 by 50 buttons, and
//     "g_panel_menu", the panel's 100 by 40 "Menu" button;
//   "g_help_note", "g_help_arrow": the tutorial's 280 by 90 note and its
//     64 by 64 arrow ("help_note", "help_arrow");
//   "g_console_panel": the developer console's 560 by 480 window
//     ("console_panel"), "g_console_entry": the 360 by 28 ground of one
//     completion line ("console_entry"), which is also the click shape
//     "console_entry" (from the text's origin: 24 up, 4 down, 360 right).
// The items file (the pictures the "inventory" scene names):
//   "key", "coin": 64 by 64 slot pictures ("item_key", "item_coin");
//   "key_b": the key's 96 by 96 form carried on the cursor ("item_key_b");
//   "spirit_a", "spirit_b", "spirit_c": the altar's 64 by 64 spirits
//     ("item_spirit_N"), and "spirit_N_sh", the silhouettes the spirits
//     panel shows until each is found ("item_spirit_N_sh").

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gscene_writer/GSceneWriter.h"

namespace {

using namespace gscene;

constexpr float kPi = 3.14159265f;

struct sRect {
  float left, top, right, bottom;  // y grows upwards
};

void SetBox(sMesh& mesh, float minX, float minY, float maxX, float maxY) {
  const float lo[3] = {minX, minY, 0}, hi[3] = {maxX, maxY, 0};
  std::memcpy(mesh.boxMin, lo, sizeof lo);
  std::memcpy(mesh.boxMax, hi, sizeof hi);
}

// One subset over the mesh's whole index range with one texture.
void AddTexturedSubset(sSceneDescription& s, sMesh& mesh, const char* texture, uint32_t triangles) {
  const uint32_t name = uint32_t(s.textureNames.size());
  s.textureNames.push_back(s.String(texture));
  s.subsets.push_back(sSubset{0, triangles, {0, 0}, {name, name + 1}});
  mesh.subsets = {uint32_t(s.subsets.size() - 1), uint32_t(s.subsets.size())};
}

// A quad in its own vertex and index buffer, showing [0, uMax] x [0, vMax]
// of its texture.
sMesh& AddQuad(sSceneDescription& s, const char* object, const char* texture, const sRect& r, float uMax = 1,
               float vMax = 1) {
  const uint32_t buffer = uint32_t(s.vertexBuffers.size());
  sMesh mesh = MakeMesh(s.String(object), buffer, {0, 4}, buffer, {0, 6});
  SetBox(mesh, r.left, r.bottom, r.right, r.top);
  AddTexturedSubset(s, mesh, texture, 2);
  sVertexBufferSource vb;
  vb.fvf = 0x102;  // position and one texture set
  vb.vertexCount = 4;
  AppendVertexXyzUv(vb.data, r.left, r.top, 0, 0, 0);
  AppendVertexXyzUv(vb.data, r.right, r.top, 0, uMax, 0);
  AppendVertexXyzUv(vb.data, r.right, r.bottom, 0, uMax, vMax);
  AppendVertexXyzUv(vb.data, r.left, r.bottom, 0, 0, vMax);
  s.vertexBuffers.push_back(vb);
  s.indexBuffers.push_back({0, 1, 2, 0, 2, 3});
  s.meshes.push_back(mesh);
  return s.meshes.back();
}

// A frame picture cut in nine: the corners keep their size (border pixels of
// the texture, drawn one to one), the edges stretch along one axis and the
// middle along both, so a frame of any size keeps its line widths.
void AddNinePartQuad(sSceneDescription& s, const char* object, const char* texture, const sRect& r, float textureWidth,
                     float textureHeight, float border) {
  const uint32_t buffer = uint32_t(s.vertexBuffers.size());
  sMesh mesh = MakeMesh(s.String(object), buffer, {0, 16}, buffer, {0, 54});
  SetBox(mesh, r.left, r.bottom, r.right, r.top);
  AddTexturedSubset(s, mesh, texture, 18);
  const float xs[4] = {r.left, r.left + border, r.right - border, r.right};
  const float ys[4] = {r.top, r.top - border, r.bottom + border, r.bottom};
  const float us[4] = {0, border / textureWidth, 1 - border / textureWidth, 1};
  const float vs[4] = {0, border / textureHeight, 1 - border / textureHeight, 1};
  sVertexBufferSource vb;
  vb.fvf = 0x102;  // position and one texture set
  vb.vertexCount = 16;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) AppendVertexXyzUv(vb.data, xs[column], ys[row], 0, us[column], vs[row]);
  std::vector<uint16_t> indices;
  for (uint16_t row = 0; row < 3; ++row)
    for (uint16_t column = 0; column < 3; ++column) {
      const uint16_t corner = uint16_t(row * 4 + column);
      for (uint16_t index : {corner, uint16_t(corner + 1), uint16_t(corner + 5), corner, uint16_t(corner + 5),
                             uint16_t(corner + 4)})
        indices.push_back(index);
    }
  s.vertexBuffers.push_back(vb);
  s.indexBuffers.push_back(indices);
  s.meshes.push_back(mesh);
}

// A colour animation of three keys at times 0, 1 and 2.
void AddThreeColourKeys(sSceneDescription& s, const char* name, const std::array<std::array<float, 4>, 3>& keys) {
  sNodeAnimation animation{};
  animation.name = s.String(name);
  animation.keyTimes = s.AddKeyTimes({0, 1, 2});
  const uint32_t first = uint32_t(s.quaternions.size());
  for (const auto& key : keys) s.quaternions.push_back({key[0], key[1], key[2], key[3]});
  animation.colors = {first, first + 3};
  s.nodeAnimations.push_back(animation);
}

// Colour keys of the focus frame: hidden, shown, pressed (darker).
void AddGlowAnimation(sSceneDescription& s) {
  AddThreeColourKeys(s, "glow", {{{1, 1, 1, 0}, {1, 1, 1, 1}, {0.55f, 0.55f, 0.55f, 1}}});
}

// The banner: nine rows of two vertices from y 0 down to -300, four bones
// of 75 units each along the chain. Rows on a joint are shared half and half
// by the bones above and below it, so the cloth bends smoothly.
constexpr int kBones = 4;
constexpr int kRows = 9;
constexpr float kSegment = 75.0f;
constexpr float kHalfWidth = 40.0f;
constexpr int kSwayKeys = 9;  // one period; the last key repeats the first

sQuat TurnAboutZ(float radians) { return {0, 0, std::sin(radians / 2), std::cos(radians / 2)}; }

void AddBannerSkeleton(sSceneDescription& s) {
  const uint32_t firstTrack = uint32_t(s.boneTracks.size());
  const uint32_t firstJoint = uint32_t(s.joints.size());
  const uint32_t firstBone = uint32_t(s.bones.size());
  for (int b = 0; b < kBones; ++b) {
    // Each joint turns a little more than the one above, a quarter period later.
    const uint32_t rotations = uint32_t(s.quaternions.size());
    const float amplitude = (b == 0 ? 3.0f : 7.0f) * kPi / 180.0f;
    for (int k = 0; k < kSwayKeys; ++k)
      s.quaternions.push_back(TurnAboutZ(amplitude * std::sin(2 * kPi * float(k) / 8 - float(b) * kPi / 4)));
    s.boneTracks.push_back({100u + uint32_t(b), {}, {rotations, rotations + kSwayKeys}, {}});

    const uint32_t self = firstJoint + uint32_t(b);
    const sRange children = b + 1 < kBones ? sRange{self + 1, self + 2} : sRange{self + 1, self + 1};
    s.joints.push_back({100u + uint32_t(b), uint32_t(b), {1, 1, 1}, {0, b == 0 ? 0.0f : -kSegment, 0}, {0, 0, 0, 1},
                        children});
  }
  // Weights: vertex rows by bone; the offset matrix takes a vertex from the
  // model's rest pose into its bone's space (row-vector layout).
  for (int b = 0; b < kBones; ++b) {
    const uint32_t firstWeight = uint32_t(s.boneWeights.size());
    for (int row = 0; row < kRows; ++row) {
      float weight = 0;
      if (row == 2 * b + 1 || (row == kRows - 1 && b == kBones - 1) || (row == 0 && b == 0))
        weight = 1;
      else if (row == 2 * b || row == 2 * b + 2)
        weight = 0.5f;
      if (weight == 0) continue;
      for (uint32_t side = 0; side < 2; ++side) s.boneWeights.push_back({uint32_t(row) * 2 + side, weight});
    }
    sBone bone{s.String("banner_" + std::to_string(b)),
               {firstWeight, uint32_t(s.boneWeights.size())},
               {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, kSegment * float(b), 0, 1}};
    s.bones.push_back(bone);
  }
  s.skeletons.push_back(sSkeleton{{},
                                  {firstBone, firstBone + kBones},
                                  {firstJoint, firstJoint + 1},
                                  {firstTrack, firstTrack + kBones}});
}

void AddBanner(sSceneDescription& s) {
  const uint32_t buffer = uint32_t(s.vertexBuffers.size());
  sVertexBufferSource vb;
  vb.fvf = 0x102;
  vb.vertexCount = kRows * 2;
  std::vector<uint16_t> indices;
  for (int row = 0; row < kRows; ++row) {
    const float y = -kSegment * float(kBones) * float(row) / float(kRows - 1);
    const float v = float(row) / float(kRows - 1);
    AppendVertexXyzUv(vb.data, -kHalfWidth, y, 0, 0, v);
    AppendVertexXyzUv(vb.data, kHalfWidth, y, 0, 1, v);
    if (row + 1 < kRows) {
      const uint16_t a = uint16_t(row * 2);
      indices.insert(indices.end(), {a, uint16_t(a + 1), uint16_t(a + 3), a, uint16_t(a + 3), uint16_t(a + 2)});
    }
  }
  s.vertexBuffers.push_back(vb);
  const uint32_t indexCount = uint32_t(indices.size());
  s.indexBuffers.push_back(indices);

  const std::vector<float> times = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  const sRange keyTimes = s.AddKeyTimes(times);
  const uint32_t clip = uint32_t(s.clips.size());
  s.clips.push_back({s.String("normal"), 0, 8, 2.4f, kClipLoop});

  sMesh mesh = MakeMesh(s.String("g_banner"), buffer, {0, kRows * 2}, buffer, {0, indexCount});
  // Room for the sway on both sides.
  SetBox(mesh, -kHalfWidth - 50, -kSegment * kBones, kHalfWidth + 50, 0);
  AddTexturedSubset(s, mesh, "menu_banner", indexCount / 3);
  mesh.controllerKind = ckSkeleton;
  mesh.controllerIndex = uint32_t(s.skeletons.size());
  mesh.clips = {clip, clip + 1};
  mesh.keyTimes = keyTimes;
  AddBannerSkeleton(s);
  s.meshes.push_back(mesh);
}

// The start button's glow: frames side by side, shown by the clip "light".
void AddStartLight(sSceneDescription& s) {
  sMesh& mesh = AddQuad(s, "g_start_light", "menu_start_light", {-116, 46, 116, -46}, 0.5f, 1.0f);
  mesh.controllerKind = ckTextureFrames;
  mesh.controllerIndex = uint32_t(s.atlases.size());
  s.atlases.push_back(sAtlas{0.5f, 1.0f, 2, 2});
  const uint32_t clip = uint32_t(s.clips.size());
  s.clips.push_back({s.String("light"), 0, 1, 0.8f, 0});
  mesh.clips = {clip, clip + 1};
}

// A click shape covering the rectangle at z 0 (two triangles).
void AddRectShape(sSceneDescription& s, const char* name, const sRect& r) {
  sCollisionShape shape{};
  shape.name = s.String(name);
  const float lo[3] = {r.left, r.bottom, 0}, hi[3] = {r.right, r.top, 0};
  std::memcpy(shape.boxMin, lo, sizeof lo);
  std::memcpy(shape.boxMax, hi, sizeof hi);
  shape.points = s.AddVector3({{r.left, r.bottom, 0}, {r.right, r.bottom, 0}, {r.right, r.top, 0},
                               {r.left, r.bottom, 0}, {r.right, r.top, 0}, {r.left, r.top, 0}});
  const auto end = static_cast<uint32_t>(s.collisionIndices.size());
  shape.indices = {end, end};
  s.collisionShapes.push_back(shape);
}

sSceneDescription MakeMenuScene() {
  sSceneDescription s;
  AddQuad(s, "g_panel_body", "menu_panel_body", {-150, 170, 150, -170});
  AddQuad(s, "g_panel_trim", "menu_panel_trim", {-170, 12, 170, -12});
  AddQuad(s, "g_panel_gem", "menu_panel_gem", {-16, 16, 16, -16});
  AddQuad(s, "g_chimney", "menu_chimney", {-22, 45, 22, -45});
  AddQuad(s, "g_button_options", "button_options", {-100, 30, 100, -30}, 0.5f, 0.5f);
  AddQuad(s, "g_button_quit", "button_quit", {-100, 30, 100, -30}, 0.5f, 0.5f);
  AddQuad(s, "g_button_high_score", "button_high_score", {-100, 30, 100, -30}, 0.5f, 0.5f);
  AddQuad(s, "g_focus_glow", "menu_focus_glow", {-116, 46, 116, -46});
  AddQuad(s, "g_sparkle", "menu_sparkle", {-32, 32, 32, -32});
  AddQuad(s, "g_check_banners", "check_banners", {-80, 20, 80, -20}, 0.25f, 0.5f);
  // A centred one-line text button's click area: its text stands in the
  // middle of a screen-wide line that starts at the button's own position.
  AddRectShape(s, "text_button", {392, 40, 632, -10});
  AddBanner(s);
  AddGlowAnimation(s);
  AddStartLight(s);
  return s;
}

void AddFadeAnimation(sSceneDescription& s) {
  sNodeAnimation fade{};
  fade.name = s.String("fade");
  fade.keyTimes = s.AddKeyTimes({0, 1});
  const uint32_t first = uint32_t(s.quaternions.size());
  s.quaternions.push_back({1, 1, 1, 0});
  s.quaternions.push_back({1, 1, 1, 1});
  fade.colors = {first, first + 2};
  s.nodeAnimations.push_back(fade);
}

// A node animation named `name` that moves from `from` to `to` over its run.
void AddMoveAnimation(sSceneDescription& s, const char* name, const cVector3& from, const cVector3& to) {
  sNodeAnimation move{};
  move.name = s.String(name);
  move.keyTimes = s.AddKeyTimes({0, 1});
  const uint32_t first = uint32_t(s.vector3.size());
  s.vector3.push_back(from);
  s.vector3.push_back(to);
  move.positions = {first, first + 2};
  s.nodeAnimations.push_back(move);
}

// The game panel's slide: 70 units down (a lip stays on the screen for the
// mouse to find), then in place.
void AddSlideAnimation(sSceneDescription& s) { AddMoveAnimation(s, "slide", cVector3(0, -70, 0), cVector3(0, 0, 0)); }

// The credits' roll: from 420 units down to 420 up, so the lines pass
// from the lower edge of the screen to the upper one.
void AddRollAnimation(sSceneDescription& s) { AddMoveAnimation(s, "roll", cVector3(0, -420, 0), cVector3(0, 420, 0)); }

void AddRectShape(sSceneDescription& s, const char* name, const sRect& r);

sSceneDescription MakeWindowsScene() {
  sSceneDescription s;
  AddQuad(s, "g_window_shade", "window_shade", {-512, 384, 512, -384});
  AddQuad(s, "g_window_panel", "window_panel", {-230, 130, 230, -130});
  AddQuad(s, "g_window_field", "window_field", {-150, 20, 150, -20});
  AddQuad(s, "g_scores_panel", "scores_panel", {-260, 300, 260, -300});
  for (const char* button : {"ok", "yes", "no", "cancel"}) {
    const std::string object = std::string("g_button_") + button, texture = std::string("button_") + button;
    AddQuad(s, object.c_str(), texture.c_str(), {-80, 25, 80, -25}, 0.5f, 0.5f);
  }
  AddFadeAnimation(s);
  AddRollAnimation(s);
  // The strategy guide's 900 by 610 book (its foot clear of the game
  // panel): the window picture cut in nine,
  // its frame as fine as the small windows'.
  AddNinePartQuad(s, "g_guide_book", "window_panel", {-450, 330, 450, -280}, 256, 128, 16);
  // The start-up logos' 512 by 256 pictures, and the plain button body
  // that text buttons sit on, 160 by 50 (the top-left cell of its atlas).
  AddQuad(s, "g_logo_brenvo", "brenvo_logo", {-256, 128, 256, -128});
  AddQuad(s, "g_logo_droveks", "droveks_logo", {-256, 128, 256, -128});
  AddQuad(s, "g_button_blank", "button_blank", {-80, 25, 80, -25}, 0.5f, 0.5f);
  // The speech bubble with its close button and the heroine's portrait, and
  // the story card.
  AddQuad(s, "g_bubble", "bubble_panel", {-256, 80, 256, -80});
  AddQuad(s, "g_bubble_close", "button_close", {-60, 20, 60, -20}, 0.5f, 0.5f);
  AddQuad(s, "g_portrait_heroine", "portrait_heroine", {-64, 64, 64, -64});
  AddQuad(s, "g_story_card", "story_card", {-280, 180, 280, -180});
  AddQuad(s, "g_minigame_picture", "minigame_picture", {-200, 110, 200, -110});
  AddQuad(s, "g_panel_strip", "panel_strip", {-500, -284, 500, -384});
  AddQuad(s, "g_panel_lock", "panel_lock", {-24, 24, 24, -24});
  AddQuad(s, "g_panel_house", "panel_house", {-24, 24, 24, -24});
  AddQuad(s, "g_panel_slot", "panel_slot", {-36, 36, 36, -36});
  AddQuad(s, "g_hot_swirl", "hot_swirl", {-24, 24, 24, -24});
  AddQuad(s, "g_panel_hint", "panel_hint", {-28, 28, 28, -28}, 0.5f, 0.5f);
  AddQuad(s, "g_hint_glow", "hint_glow", {-36, 36, 36, -36});
  AddQuad(s, "g_hint_star", "hint_star", {-20, 20, 20, -20});
  AddSlideAnimation(s);
  // The options window: a 40 by 40 checkbox (one cell of the 4 by 2 atlas
  // "check_box"), the slider's 300 by 16 track and 24 by 32 knob, and the
  // 60 by 40 plus and minus buttons and 160 by 50 "Support" and "About"
  // buttons.
  AddQuad(s, "g_check_box", "check_box", {-20, 20, 20, -20}, 0.25f, 0.5f);
  AddQuad(s, "g_slider_track", "slider_track", {-150, 8, 150, -8});
  AddQuad(s, "g_slider_knob", "slider_knob", {-12, 16, 12, -16});
  AddQuad(s, "g_button_plus", "button_plus", {-30, 20, 30, -20}, 0.5f, 0.5f);
  AddQuad(s, "g_button_minus", "button_minus", {-30, 20, 30, -20}, 0.5f, 0.5f);
  AddQuad(s, "g_button_support", "button_support", {-80, 25, 80, -25}, 0.5f, 0.5f);
  AddQuad(s, "g_button_about", "button_about", {-80, 25, 80, -25}, 0.5f, 0.5f);
  // The in-game menu's 200 by 50 buttons and the tutorial's 280 by 90 note
  // and 64 by 64 arrow (pointing down from the note's corner).
  for (const char* button : {"resume", "menu", "guide", "exit", "game_options"}) {
    const std::string object = std::string("g_button_") + button, texture = std::string("button_") + button;
    AddQuad(s, object.c_str(), texture.c_str(), {-100, 25, 100, -25}, 0.5f, 0.5f);
  }
  // The panel's own 100 by 40 "Menu" button (the same atlas, smaller).
  AddQuad(s, "g_panel_menu", "button_menu", {-50, 20, 50, -20}, 0.5f, 0.5f);
  AddQuad(s, "g_help_note", "help_note", {-140, 45, 140, -45});
  AddQuad(s, "g_help_arrow", "help_arrow", {-32, 32, 32, -32});
  // The developer console: its window and the ground and click shape of a
  // completion line.
  AddQuad(s, "g_console_panel", "console_panel", {-280, 240, 280, -240});
  AddQuad(s, "g_console_entry", "console_entry", {0, 24, 360, -4});
  AddRectShape(s, "console_entry", {0, 24, 360, -4});
  // The bonus section: its backdrop, the six 140 by 44 tab buttons, the
  // music page's 100 by 36 "Play", "Stop" and "Save" and the 600 by 44
  // highlight of the playing line, the minigame page's 200 by 110 thumbnail
  // of the casket (with its click shape) and the 80 by 80 seal of the
  // locked bonus-chapter page.
  AddQuad(s, "g_bonus_back", "bonus_back", {-512, 384, 512, -384});
  for (const char* tab : {"wallpapers", "outtakes", "music", "video", "minigames", "conceptart"}) {
    const std::string object = std::string("g_bonus_tab_") + tab, texture = std::string("bonus_tab_") + tab;
    AddQuad(s, object.c_str(), texture.c_str(), {-70, 22, 70, -22}, 0.5f, 0.5f);
  }
  for (const char* button : {"play", "stop", "save"}) {
    const std::string object = std::string("g_button_") + button, texture = std::string("button_") + button;
    AddQuad(s, object.c_str(), texture.c_str(), {-50, 18, 50, -18}, 0.5f, 0.5f);
  }
  AddQuad(s, "g_bonus_selection", "bonus_selection", {-300, 22, 300, -22});
  AddQuad(s, "g_bonus_thumb_casket", "bonus_thumb_casket", {-100, 55, 100, -55});
  AddRectShape(s, "bonus_thumb_casket", {-100, 55, 100, -55});
  AddQuad(s, "g_bonus_seal", "bonus_seal", {-40, 40, 40, -40});
  // The galleries' pictures (800 by 500) and their 200 by 125 thumbnails
  // (the picture itself in small, with one click shape), and the minigame
  // and video pages' further 200 by 110 thumbnails.
  for (const char* picture : {"wall_study", "wall_hall", "wall_show", "outtake_fall", "concept_owl", "concept_hall"}) {
    const std::string texture = std::string("bonus_") + picture;
    AddQuad(s, ("g_bonus_" + std::string(picture)).c_str(), texture.c_str(), {-400, 250, 400, -250});
    AddQuad(s, ("g_bonus_thumb_" + std::string(picture)).c_str(), texture.c_str(), {-100, 62.5f, 100, -62.5f});
  }
  AddRectShape(s, "bonus_thumb_picture", {-100, 62.5f, 100, -62.5f});
  for (const char* thumb : {"coloring", "wire", "fangs", "shards", "story", "intro"}) {
    const std::string texture = std::string("bonus_thumb_") + thumb;
    AddQuad(s, ("g_" + texture).c_str(), texture.c_str(), {-100, 55, 100, -55});
  }
  return s;
}

sSceneDescription MakeItemsScene() {
  sSceneDescription s;
  AddQuad(s, "key", "item_key", {-32, 32, 32, -32});
  AddQuad(s, "key_b", "item_key_b", {-48, 48, 48, -48});
  AddQuad(s, "coin", "item_coin", {-32, 32, 32, -32});
  for (const std::string spirit : {"spirit_a", "spirit_b", "spirit_c"}) {
    AddQuad(s, spirit.c_str(), ("item_" + spirit).c_str(), {-32, 32, 32, -32});
    AddQuad(s, (spirit + "_sh").c_str(), ("item_" + spirit + "_sh").c_str(), {-32, 32, 32, -32});
  }
  return s;
}

// The study's lamp light breathes: colour keys at times 0, 1, 2 (dim,
// bright, dim), looped by the room's script as "glow".
void AddLampGlowAnimation(sSceneDescription& s) {
  AddThreeColourKeys(s, "lamp_glow", {{{1, 1, 1, 0.35f}, {1, 1, 1, 1}, {1, 1, 1, 0.35f}}});
}

struct sFrameClip {
  const char* name;
  float first, last, length;
};

// A quad showing one cell of a one- or two-row atlas, with stepped frame
// clips over the cells.
void AddFramesQuad(sSceneDescription& s, const char* object, const char* texture, const sRect& r, uint32_t perRow,
                   uint32_t rows, const std::vector<sFrameClip>& clips) {
  const float cellWidth = 1.0f / float(perRow), cellHeight = 1.0f / float(rows);
  sMesh& mesh = AddQuad(s, object, texture, r, cellWidth, cellHeight);
  mesh.controllerKind = ckTextureFrames;
  mesh.controllerIndex = uint32_t(s.atlases.size());
  s.atlases.push_back(sAtlas{cellWidth, cellHeight, perRow * rows, perRow});
  const uint32_t first = uint32_t(s.clips.size());
  for (const sFrameClip& clip : clips) s.clips.push_back({s.String(clip.name), clip.first, clip.last, clip.length, kClipStep});
  mesh.clips = {first, uint32_t(s.clips.size())};
}

// The study's decor: the lamp on the desk and its light, the owl above the
// door (cells: open, shut, half open, open; looking left twice, right, ahead;
// its click shape)
// and the two birds that take turns on the desk (sitting, pecking, wings up,
// sitting).
void AddStudyDecor(sSceneDescription& s) {
  AddQuad(s, "g_room_lamp", "room_lamp", {-40, 80, 40, -80});
  AddQuad(s, "g_lamp_light", "lamp_light", {-130, 130, 130, -130});
  AddLampGlowAnimation(s);
  AddFramesQuad(s, "g_room_owl", "room_owl", {-48, 60, 48, -60}, 4, 2,
                {{"owl_blink", 0, 3, 0.6f}, {"owl_turn", 4, 7, 2.0f}});
  // A click on the owl shows its popup.
  AddRectShape(s, "room_owl", {-48, 60, 48, -60});
  for (const char* bird : {"room_bird_a", "room_bird_b"}) {
    const std::string object = std::string("g_") + bird;
    AddFramesQuad(s, object.c_str(), bird, {-36, 30, 36, -30}, 4, 1, {{"idle", 0, 3, 1.6f}});
  }
}

// The hall's cups close-up: cup N's swaps and lift as one position track per
// cup ("cups_cup_N"), offsets from the cup's place 220 units apart. Key
// times 0 to 3 lift it 150 units, hold and set it down ("cat_up_N"); each
// swap of a pair with it ("change_1_2", "change_1_3", "change_2_3") has five
// keys at times 10, 20 or 30 onwards, the first cup of the pair arcing over
// the front, the second over the back.
void AddCupTracks(sSceneDescription& s) {
  constexpr float kCupSpacing = 220.0f, kLift = 150.0f, kArc = 40.0f;
  const int pairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
  for (int cup = 1; cup <= 3; ++cup) {
    std::vector<float> times = {0, 1, 2, 3};
    std::vector<cVector3> positions = {{0, 0, 0}, {0, kLift, 0}, {0, kLift, 0}, {0, 0, 0}};
    for (int p = 0; p < 3; ++p) {
      const int a = pairs[p][0], b = pairs[p][1];
      if (cup != a && cup != b) continue;
      const int other = cup == a ? b : a;
      const float dx = float(other - cup) * kCupSpacing, arc = cup == a ? -kArc : kArc;
      for (int k = 0; k <= 4; ++k) {
        const float f = float(k) / 4.0f;
        times.push_back(float(10 * (p + 1) + k));
        positions.push_back({dx * f, arc * std::sin(kPi * f), 0});
      }
    }
    sNodeAnimation track{};
    track.name = s.String("cups_cup_" + std::to_string(cup));
    track.keyTimes = s.AddKeyTimes(times);
    track.positions = s.AddVector3(positions);
    s.nodeAnimations.push_back(track);
  }
}

// The hall's cash register (a side close-up): its body, three number wheels
// sharing one strip of eleven cells (0 to 9, then 0 again) with a clip per
// turn, "move_A_B", from cell A to the next, and its lever, cells up, down,
// up: "down" pulls it, "up" lets it go back. The wheels and the lever are
// also their own click shapes.
void AddCashbox(sSceneDescription& s) {
  constexpr float kTurn = 0.2f, kPull = 0.4f;
  std::vector<sFrameClip> turns;
  std::vector<std::string> names;
  for (int digit = 0; digit <= 9; ++digit)
    names.push_back("move_" + std::to_string(digit) + "_" + std::to_string((digit + 1) % 10));
  for (int digit = 0; digit <= 9; ++digit) turns.push_back({names[digit].c_str(), float(digit), float(digit + 1), kTurn});
  AddFramesQuad(s, "g_cash_wheel", "cash_wheel", {-30, 40, 30, -40}, 11, 1, turns);
  AddRectShape(s, "cash_wheel", {-30, 40, 30, -40});
  AddFramesQuad(s, "g_cash_lever", "cash_lever", {-30, 60, 30, -60}, 3, 1, {{"down", 0, 1, kPull}, {"up", 1, 2, kPull}});
  AddRectShape(s, "cash_lever", {-30, 60, 30, -60});
}

// A node animation of its own for one object: keys at the times, each
// track (positions, turns about z in radians, colours) empty or one value
// a key.
void AddDoorTrack(sSceneDescription& s, const std::string& name, const std::vector<float>& times,
                  const std::vector<cVector3>& positions, const std::vector<float>& turns = {},
                  const std::vector<std::array<float, 4>>& colours = {}) {
  sNodeAnimation track{};
  track.name = s.String(name);
  track.keyTimes = s.AddKeyTimes(times);
  if (!positions.empty()) track.positions = s.AddVector3(positions);
  if (!turns.empty()) {
    const uint32_t first = uint32_t(s.quaternions.size());
    for (float turn : turns) s.quaternions.push_back(TurnAboutZ(turn));
    track.rotations = {first, uint32_t(s.quaternions.size())};
  }
  if (!colours.empty()) {
    const uint32_t first = uint32_t(s.quaternions.size());
    for (const auto& c : colours) s.quaternions.push_back({c[0], c[1], c[2], c[3]});
    track.colors = {first, uint32_t(s.quaternions.size())};
  }
  s.nodeAnimations.push_back(track);
}

// The keeper's clock door (the door minigame, "l2_4_minigames_door"), in
// door units (pixels of the 1024 x 768 picture, centred, y up). Pictures and
// click shapes "door_*"; the clips' tracks:
//   "door_ball_N": ball N from its recess up to its place (keys 0, 1);
//   "door_cradle", "door_coil": the spring pulled 50 and 25 units down (keys
//     0, 1) and let go (keys 10, 11);
//   "door_flight_N": from the spring's seat up the rail and over to hole N
//     (keys 0 to 3, a hit), or over it and down into the gutter (keys 10 to
//     15, a miss); "door_land_N": from the gutter back to ball N's place;
//   "door_hand_hour", "_minute", "_second": a hand's turn, key V at hour V
//     (0 to 12), counted from the hand's start in the scene (2, 0 and 7.2);
//   colour and slide tracks for the fish, the clock's hatch and bird, the
//     lamp's plug, cowl, bulb, glow and switch, the egg, the painting's
//     pieces and frame, the spare bulb and the opened door.
void AddDoor(sSceneDescription& s) {
  const auto part = [&s](const std::string& name, const sRect& rect) {
    const std::string object = "g_" + name;
    AddQuad(s, object.c_str(), name.c_str(), rect);
    AddRectShape(s, name.c_str(), rect);
  };
  part("door_body", {-512, 384, 512, -384});
  part("door_open", {-512, 384, 512, -384});
  for (int n = 1; n <= 4; ++n) part("door_ball_" + std::to_string(n), {-18, 18, 18, -18});
  part("door_cradle", {-28, 14, 28, -14});
  part("door_coil", {-15, 30, 15, -30});
  part("door_seat_area", {-30, 25, 30, -25});
  part("door_fish", {-30, 18, 30, -18});
  // The hands turn about their foot, the clock's centre.
  part("door_hand_hour", {-7, 62, 7, -8});
  part("door_hand_minute", {-5, 92, 5, -8});
  part("door_hand_second", {-3, 104, 3, -10});
  part("door_hatch", {-40, 28, 40, -28});
  part("door_bird", {-26, 22, 26, -22});
  part("door_egg", {-26, 32, 26, -32});
  part("door_cowl", {-55, 35, 55, -35});
  part("door_bulb", {-20, 28, 20, -28});
  part("door_glow", {-70, 70, 70, -70});
  part("door_plug", {-20, 12, 20, -12});
  part("door_switch", {-20, 30, 20, -30});
  part("door_switch_handle", {-7, 15, 7, -15});
  part("door_frame", {-160, 110, 160, -110});
  part("door_place", {-45, 45, 45, -45});
  for (int n = 1; n <= 6; ++n) part("door_shard_" + std::to_string(n), {-45, 45, 45, -45});
  part("door_house", {-45, 45, 45, -45});
  for (int n = 1; n <= 5; ++n) part("door_house_" + std::to_string(n), {-40, 55, 40, -55});

  // The spring shooter: balls rest at x -360 + 50 (N - 1), y 60, and rise to
  // y 110; the seat stands at (-460, 166); holes at x -400 + 60 (N - 1),
  // y 300; misses end in the gutter at (-250, 35).
  const cVector3 seat(-460, 166, -3), gutter(-250, 35, -3);
  for (int n = 1; n <= 4; ++n) {
    const float x = -360.0f + 50.0f * float(n - 1);
    AddDoorTrack(s, "door_ball_" + std::to_string(n), {0, 1}, {{x, 60, -3}, {x, 110, -3}});
    AddDoorTrack(s, "door_land_" + std::to_string(n), {0, 1, 2}, {gutter, {x, 35, -3}, {x, 110, -3}});
  }
  AddDoorTrack(s, "door_cradle", {0, 1, 10, 11}, {{-460, 140, -2}, {-460, 90, -2}, {-460, 90, -2}, {-460, 140, -2}});
  AddDoorTrack(s, "door_coil", {0, 1, 10, 11}, {{-460, 95, -1}, {-460, 70, -1}, {-460, 70, -1}, {-460, 95, -1}});
  for (int n = 1; n <= 6; ++n) {
    const float hole = -400.0f + 60.0f * float(n - 1), middle = (seat.x + hole) / 2;
    AddDoorTrack(s, "door_flight_" + std::to_string(n), {0, 1, 2, 3, 10, 11, 12, 13, 14, 15},
                 {seat, {-460, 330, -3}, {middle, 362, -3}, {hole, 300, -3}, seat, {-460, 330, -3},
                  {middle, 362, -3}, {hole + 20, 318, -3}, {hole + 30, 200, -3}, gutter});
  }
  // The fish that swims across the board once every ball has landed.
  AddDoorTrack(s, "door_fish", {0, 1, 2}, {{-470, 210, -4}, {-300, 235, -4}, {-120, 215, -4}}, {},
               {{{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}}});

  // The clock's hands: a hand posed at the scene's start hour `start`
  // turns on by (V - start) hours at key V; clockwise is a negative turn.
  const struct {
    const char* name;
    float start;
  } hands[] = {{"door_hand_hour", 2.0f}, {"door_hand_minute", 0.0f}, {"door_hand_second", 7.2f}};
  for (const auto& hand : hands) {
    std::vector<float> times, turns;
    for (int v = 0; v <= 12; ++v) {
      times.push_back(float(v));
      turns.push_back(-(float(v) - hand.start) * 2 * kPi / 12);
    }
    AddDoorTrack(s, hand.name, times, {}, turns);
  }
  // The hatch above the clock slides aside; the bird shows in it.
  AddDoorTrack(s, "door_hatch", {0, 1}, {{300, 335, -3}, {212, 335, -3}});
  AddDoorTrack(s, "door_clock_bird", {0, 1}, {}, {}, {{{1, 1, 1, 0}, {1, 1, 1, 1}}});

  // The lamp: the plug slides into the wall socket, the cowl lifts away, the
  // socket's bulb (dark when put in, clear when lit or empty), the glow, the
  // switch (the plate keeps its look, the handle goes down and up), the
  // egg's shell fading as it cracks.
  AddDoorTrack(s, "door_plug", {0, 1}, {{-20, 60, -3}, {22, 60, -3}});
  AddDoorTrack(s, "door_cowl", {0, 1}, {{60, 300, -4}, {150, 345, -4}});
  AddDoorTrack(s, "door_socket", {0, 1, 10, 11}, {}, {},
               {{{0.45f, 0.45f, 0.45f, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0.45f, 0.45f, 0.45f, 1}}});
  AddDoorTrack(s, "door_glow", {0, 1, 10, 11}, {}, {}, {{{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}}});
  AddDoorTrack(s, "door_switch", {0, 1, 10, 11}, {}, {}, {{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}});
  AddDoorTrack(s, "door_switch_handle", {0, 1, 10, 11},
               {{130, 215, -4}, {130, 185, -4}, {130, 185, -4}, {130, 215, -4}});
  AddDoorTrack(s, "door_egg", {0, 1}, {}, {}, {{{1, 1, 1, 1}, {1, 1, 1, 0}}});
  // The spare bulb rises over the finished house.
  AddDoorTrack(s, "door_spare_bulb", {0, 1}, {{450, -40, -3}, {450, 5, -3}}, {},
               {{{1, 1, 1, 0}, {1, 1, 1, 1}}});

  // The painting: pieces 4 and 5 slide out from behind the frame; the
  // finished painting's pieces and its frame fade, leaving the house.
  AddDoorTrack(s, "door_shard_4", {0, 1}, {{-205, -170, 1}, {-20, -229, -2}});
  AddDoorTrack(s, "door_shard_5", {0, 1}, {{-205, -70, 1}, {-20, -45, -2}});
  AddDoorTrack(s, "door_fade", {0, 1}, {}, {}, {{{1, 1, 1, 1}, {1, 1, 1, 0}}});
  // The door swings open: the doorway's light fades in over everything.
  AddDoorTrack(s, "door_open", {0, 1}, {}, {}, {{{1, 1, 1, 0}, {1, 1, 1, 1}}});
}

// The demo's locations: a picture and a click shape of the same name for
// each object of the study, the desk close-up (with its hidden-object list)
// and the hall.

// The coloured balls' carrier: a move of line L from level V to V + 1 is
// the pair of keys 2 * (4 * (L - 1) + V) and one more; the free ball's
// "end" (into the pocket below) and "start_game" (up to the free place)
// follow. Tubes at x -150, 0, 150; levels 1 to 3 at y 100, 40, -20; the
// top of a tube at y 170; the free place at (280, -140).
void AddBallCarrierTrack(sSceneDescription& s) {
  const cVector3 free{280, -140, 0};
  const auto at = [](int line, int level) {
    const float x = -150.0f + 150.0f * float(line - 1);
    return level == 0 ? cVector3{x, 170, 0} : cVector3{x, 160.0f - 60.0f * float(level), 0};
  };
  std::vector<float> times;
  std::vector<cVector3> positions;
  for (int line = 1; line <= 3; ++line)
    for (int level = 0; level <= 3; ++level) {
      times.push_back(float(times.size()));
      positions.push_back(at(line, level));
      times.push_back(float(times.size()));
      positions.push_back(level == 3 ? free : at(line, level + 1));
    }
  for (const cVector3& p : {free, cVector3{280, -260, 0}, cVector3{280, -300, 0}, free}) {
    times.push_back(float(times.size()));
    positions.push_back(p);
  }
  sNodeAnimation track{};
  track.name = s.String("ball_carrier");
  track.keyTimes = s.AddKeyTimes(times);
  track.positions = s.AddVector3(positions);
  s.nodeAnimations.push_back(track);
}

// The board minigames. The plates: the board with its paths, a plate's
// click shape, the light of a free neighbour (clear, then a gold ring), the
// clown and the doll with their glow (clear, gold, red: "attack" flashes
// red and fades). The balls: the board with three tubes, the holes' and the
// free place's click shapes, the lever (up, pulled, up), four balls and the
// carrier's track ("ball_carrier": two keys a move, see the scene). The
// bride grid: a cell (the anchor's size), the figures, the selection ring,
// a move target, the guard facing each of its four quarters (then the
// first again), the reset button, the goals' rings and the final light.
template <class AddPart>
void AddBoardMinigames(sSceneDescription& s, const AddPart& addPart) {
  addPart("wire_board", {-400, 250, 400, -250});
  AddRectShape(s, "wire_plate", {-28, 28, 28, -28});
  AddFramesQuad(s, "g_wire_light", "wire_light", {-32, 32, 32, -32}, 2, 1,
                {{"light_on", 0, 1, 0.2f}, {"light_off", 1, 0, 0.2f}});
  addPart("wire_clown", {-24, 24, 24, -24});
  addPart("wire_doll", {-24, 24, 24, -24});
  AddFramesQuad(s, "g_wire_glow", "wire_glow", {-30, 30, 30, -30}, 3, 1,
                {{"light_on", 0, 1, 0.2f}, {"light_off", 1, 0, 0.2f}, {"attack", 2, 0, 0.4f}});

  addPart("balls_board", {-400, 250, 400, -250});
  AddRectShape(s, "ball_hole", {-50, 30, 50, -30});
  AddRectShape(s, "ball_free", {-40, 40, 40, -40});
  AddFramesQuad(s, "g_ball_lever", "ball_lever", {-30, 60, 30, -60}, 3, 1, {{"down_level", 0, 1, 0.4f}});
  AddRectShape(s, "ball_lever", {-30, 60, 30, -60});
  for (const char* kind : {"blue", "red", "gold", "black"}) addPart(std::string("ball_") + kind, {-24, 24, 24, -24});
  AddBallCarrierTrack(s);

  addPart("bridal_board", {-220, 160, 220, -160});
  addPart("bridal_cell", {-28, 28, 28, -28});
  addPart("bridal_bride", {-22, 22, 22, -22});
  addPart("bridal_fiance", {-22, 22, 22, -22});
  addPart("bridal_ring", {-28, 28, 28, -28});
  addPart("bridal_target", {-26, 26, 26, -26});
  AddFramesQuad(s, "g_bridal_guard", "bridal_guard", {-26, 26, 26, -26}, 5, 1,
                {{"move_0_1", 0, 1, 0.3f}, {"move_1_2", 1, 2, 0.3f}, {"move_2_3", 2, 3, 0.3f}, {"move_3_4", 3, 4, 0.3f}});
  addPart("bridal_reset", {-60, 22, 60, -22});
  AddFramesQuad(s, "g_bridal_goal", "bridal_goal", {-30, 30, 30, -30}, 2, 1, {{"finish", 0, 1, 0.5f}});
  AddFramesQuad(s, "g_bridal_final", "bridal_final", {-120, 20, 120, -20}, 2, 1, {{"finish", 0, 1, 0.5f}});
}

sSceneDescription MakeRoomsScene() {
  struct sRoomPart {
    const char* name;
    sRect rect;
  };
  const sRoomPart parts[] = {
      {"room_door", {-90, 150, 90, -150}},  {"room_chest", {-110, 60, 110, -60}},
      {"room_desk", {-140, 70, 140, -70}},  {"desk_top", {-400, 250, 400, -250}},
      {"desk_item", {-40, 40, 40, -40}},    {"hall_floor", {-512, 384, 512, -384}},
      {"hall_arch", {-100, 160, 100, -160}},
      // The desk's listed objects, their shadows and found pictures, and the
      // bar that strikes a list line out.
      {"desk_pen", {-40, 40, 40, -40}},     {"desk_cup", {-40, 40, 40, -40}},
      {"desk_book", {-40, 40, 40, -40}},    {"desk_coin", {-40, 40, 40, -40}},
      {"desk_glasses", {-40, 40, 40, -40}}, {"desk_shadow", {-44, 44, 44, -44}},
      {"desk_found", {-30, 30, 30, -30}},   {"ispy_strike", {-36, 2, 36, -2}},
      // The altar close-up: its top (the background) and the stone the
      // spirits are set on.
      {"altar_top", {-400, 250, 400, -250}}, {"altar_stone", {-160, 55, 160, -55}},
      {"hall_altar", {-120, 70, 120, -70}},
      // The keeper's note as it lies on the opened chest.
      {"room_note", {-32, 40, 32, -40}},
      // The seal's casket (the box i-spy minigame): the open box, the three
      // things hidden in it and the clutter that covers them.
      {"casket_box", {-300, 180, 300, -180}}, {"casket_ring", {-35, 35, 35, -35}},
      {"casket_key", {-35, 35, 35, -35}},     {"casket_brooch", {-35, 35, 35, -35}},
      {"casket_cloth", {-80, 60, 80, -60}},   {"casket_letters", {-75, 55, 75, -55}},
      {"casket_ribbon", {-75, 55, 75, -55}},
      // The hall's dice cup with its drawer, and its close-up: a felt tray
      // and the six faces of a die.
      {"hall_dice_cup", {-60, 50, 60, -50}},  {"hall_dice_drawer", {-60, 20, 60, -20}},
      {"dice_tray", {-300, 180, 300, -180}},  {"die_face_1", {-50, 50, 50, -50}},
      {"die_face_2", {-50, 50, 50, -50}},     {"die_face_3", {-50, 50, 50, -50}},
      {"die_face_4", {-50, 50, 50, -50}},     {"die_face_5", {-50, 50, 50, -50}},
      {"die_face_6", {-50, 50, 50, -50}},
  };
  sSceneDescription s;
  const auto addPart = [&s](const std::string& name, const sRect& rect) {
    const std::string object = "g_" + name;
    AddQuad(s, object.c_str(), name.c_str(), rect);
    AddRectShape(s, name.c_str(), rect);
  };
  for (const sRoomPart& part : parts) addPart(part.name, part.rect);
  // The door's lock: its plate and six numbered buttons, up and down.
  addPart("lock_plate", {-220, 150, 220, -150});
  // A tab of the diary (its label is the diary's own text).
  addPart("diary_tab", {-75, 20, 75, -20});
  for (int n = 1; n <= 6; ++n) {
    addPart("lock_button_" + std::to_string(n), {-35, 35, 35, -35});
    addPart("lock_down_" + std::to_string(n), {-35, 35, 35, -35});
  }
  // The game panel's press area, the strip, without a picture: presses on it
  // are the panel's, not the location's, and a press on the spirits part
  // puts a carried spirit back.
  AddRectShape(s, "panel_area", {-500, -284, 500, -384});
  AddStudyDecor(s);
  // The note read close: the parchment of the form "note", which is also its
  // close button, so its 2 by 2 atlas repeats the same sheet in every state.
  AddQuad(s, "g_note_sheet", "note_sheet", {-200, 140, 200, -140}, 0.5f, 0.5f);
  // The hall's cups close-up: the table under the tent, a cup (its own
  // click shape), the ball, the keeper's bowl and the marble the ball earns,
  // and the cups on the hall's shelf.
  addPart("cups_table", {-400, 250, 400, -250});
  addPart("cups_cup", {-60, 70, 60, -70});
  addPart("cups_ball", {-22, 22, 22, -22});
  addPart("cups_bowl", {-80, 30, 80, -30});
  addPart("cups_marble", {-16, 16, 16, -16});
  addPart("hall_cups", {-70, 50, 70, -50});
  AddCupTracks(s);
  // The hall's cash register, the calendar that gives its code, and the
  // close-up: the register's front and the coin it pays out.
  addPart("hall_cashbox", {-80, 60, 80, -60});
  addPart("hall_calendar", {-60, 70, 60, -70});
  addPart("cash_body", {-400, 250, 400, -250});
  addPart("cash_coin", {-32, 32, 32, -32});
  AddCashbox(s);
  // The flower box's close-up: its bed, four flowers dark and lit; in the
  // study the box, the box in bloom and the stained glass over it.
  addPart("flowers_bed", {-400, 250, 400, -250});
  for (const char* flower : {"rose", "bell", "lyli", "sunflower"}) {
    addPart(std::string("flower_") + flower, {-60, 90, 60, -90});
    addPart(std::string("flower_") + flower + "_light", {-60, 90, 60, -90});
  }
  addPart("room_flower_box", {-70, 30, 70, -30});
  addPart("room_flower_bloom", {-70, 30, 70, -30});
  addPart("room_glass", {-50, 75, 50, -75});
  // The animal tiles minigame: nine tiles of three animals (one a row), the
  // knob that turns a 2 by 2 block, the glow of a lit tile (clear, then a
  // gold frame) and the quarter turns that carry a block's tiles.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      addPart("animal_tile_" + std::to_string(row) + "_" + std::to_string(column), {-68, 68, 68, -68});
  addPart("animal_button", {-28, 28, 28, -28});
  AddFramesQuad(s, "g_animal_glow", "animal_glow", {-68, 68, 68, -68}, 2, 1,
                {{"light_on", 0, 1, 0.1f}, {"light_off", 1, 0, 0.1f}});
  AddQuarterTurnTracks(s, "animal_turn_", 70);
  // The vertebrae minigame: seven numbered vertebrae (each its own click
  // shape) and the glow of the selected one ("light", "hide").
  for (int n = 1; n <= 7; ++n) addPart("vertebra_" + std::to_string(n), {-40, 60, 40, -60});
  AddFramesQuad(s, "g_vertebra_glow", "vertebra_glow", {-46, 66, 46, -66}, 2, 1,
                {{"light", 0, 1, 0.15f}, {"hide", 1, 0, 0.15f}});
  // The masks minigame: a place of the board (its click shape), its
  // selection frame ("light_show", "light_hide") and the five masks, eyes
  // shut, then open ("show_eye", "hide_eye").
  addPart("mask_place", {-50, 50, 50, -50});
  AddFramesQuad(s, "g_mask_light", "mask_light", {-52, 52, 52, -52}, 2, 1,
                {{"light_show", 0, 1, 0.15f}, {"light_hide", 1, 0, 0.15f}});
  for (int kind = 1; kind <= 5; ++kind) {
    const std::string name = "mask_" + std::to_string(kind);
    AddFramesQuad(s, ("g_" + name).c_str(), name.c_str(), {-42, 42, 42, -42}, 2, 1,
                  {{"show_eye", 0, 1, 0.2f}, {"hide_eye", 1, 0, 0.2f}});
  }
  // The row swapping minigame: a plate for each code ("x", "o", "xo",
  // "ox"), plain, selected and a candidate (each its own click shape); the
  // lamp of a position (lit, then dark: "hide_green"); the lever (up, then
  // pulled: "boom_1" pulls it, "boom_2" lets it go back).
  for (const char* code : {"x", "o", "xo", "ox"})
    for (const char* look : {"plain", "light", "cand"})
      addPart(std::string("needle_") + code + "_" + look, {-48, 48, 48, -48});
  AddFramesQuad(s, "g_needle_mark", "needle_mark", {-16, 16, 16, -16}, 2, 1, {{"hide_green", 0, 1, 0.5f}});
  AddFramesQuad(s, "g_needle_lever", "needle_lever", {-30, 60, 30, -60}, 2, 1,
                {{"boom_1", 0, 1, 0.4f}, {"boom_2", 1, 0, 0.4f}});
  AddRectShape(s, "needle_lever", {-30, 60, 30, -60});
  // The hall's clock door, shut and open, and its minigame.
  addPart("hall_clock_door", {-50, 70, 50, -70});
  addPart("hall_clock_door_open", {-50, 70, 50, -70});
  AddDoor(s);
  // The fire truck minigame: the road map, the fires, hydrants, the truck,
  // its water gauge, four arrows and the restart button.
  addPart("fire_map", {-260, 140, 260, -140});
  addPart("fire_flame", {-15, 15, 15, -15});
  addPart("fire_hydrant", {-12, 12, 12, -12});
  addPart("fire_truck", {-14, 14, 14, -14});
  addPart("fire_water", {-60, 14, 60, -14});
  for (const char* arrow : {"up", "down", "left", "right"}) addPart(std::string("fire_arrow_") + arrow, {-35, 25, 35, -25});
  addPart("fire_restart", {-60, 20, 60, -20});
  // The ball box minigame: the box, a ring's disc, the ball, the claw and
  // the basket on the floor it waits over.
  addPart("box_back", {-300, 300, 300, -300});
  addPart("box_ring", {-50, 50, 50, -50});
  addPart("box_ring_ledge", {-110, 110, 200, -110});
  addPart("box_ball", {-15, 15, 15, -15});
  addPart("box_chela", {-30, 30, 30, -30});
  addPart("box_end", {-140, 25, 140, -25});
  // The keeper's medal board on the study's wall, plain and lit, and its
  // close-up: the board, a place on it (its click shape), a tray and the
  // three medals (each its own click shape).
  addPart("room_medal_board", {-80, 55, 80, -55});
  addPart("room_medal_board_lit", {-80, 55, 80, -55});
  addPart("board_back", {-400, 250, 400, -250});
  addPart("board_place", {-50, 50, 50, -50});
  addPart("board_tray", {-50, 50, 50, -50});
  for (int n = 1; n <= 3; ++n) addPart("board_medal_" + std::to_string(n), {-40, 40, 40, -40});
  // The colouring minigames: the canvas, the tile the paint tints (its own
  // click shape), six pencils with their shadow, the eraser and its shadow, the error sign
  // ("show_error", "hide_error") and the code the finish reveals
  // ("show_code").
  addPart("coloring_canvas", {-240, 160, 240, -160});
  addPart("coloring_area", {-60, 48, 60, -48});
  for (const char* pencil : {"green", "blue", "brown", "yellow", "purple", "light_green"})
    addPart(std::string("coloring_pencil_") + pencil, {-70, 18, 70, -18});
  addPart("coloring_pencil_shadow", {-70, 18, 70, -18});
  addPart("coloring_eraser", {-50, 20, 50, -20});
  addPart("coloring_eraser_shadow", {-50, 20, 50, -20});
  AddFramesQuad(s, "g_coloring_error", "coloring_error", {-24, 24, 24, -24}, 2, 1,
                {{"show_error", 0, 1, 0.2f}, {"hide_error", 1, 0, 0.2f}});
  AddFramesQuad(s, "g_coloring_code", "coloring_code", {-150, 60, 150, -60}, 2, 1, {{"show_code", 0, 1, 1.0f}});
  AddBoardMinigames(s, addPart);
  // The rotating disks minigame: a toothed disk with its mark at the top
  // (its own click shape) and the track that turns it once clockwise over
  // keys 0 to 4 ("fangs_disk_turn"; it keys no place).
  addPart("fangs_disk", {-80, 80, 80, -80});
  AddDoorTrack(s, "fangs_disk_turn", {0, 1, 2, 3, 4}, {}, {0, -kPi / 2, -kPi, -3 * kPi / 2, -2 * kPi});
  // The caskets minigame: eight numbered caskets, shut, then open with
  // their clown ("open_N", "close_N"), and one click shape for them all.
  for (int n = 1; n <= 8; ++n) {
    const std::string name = "caskets_casket_" + std::to_string(n);
    const std::string open = "open_" + std::to_string(n), close = "close_" + std::to_string(n);
    AddFramesQuad(s, ("g_" + name).c_str(), name.c_str(), {-45, 55, 45, -55}, 2, 1,
                  {{open.c_str(), 0, 1, 0.3f}, {close.c_str(), 1, 0, 0.3f}});
  }
  AddRectShape(s, "caskets_casket", {-45, 55, 45, -55});
  // The switches and wires minigame: a switch, off then on (its click
  // shape), a cable, a lamp and a bolt each dark and lit (the lit ones fade
  // in by "wire_glow"), the gauge and its pointer (keys 0 to 3 at the gauge's
  // four marks, "wire_pointer").
  AddFramesQuad(s, "g_wire_switch", "wire_switch", {-30, 45, 30, -45}, 2, 1, {{"on", 0, 1, 0.2f}, {"off", 1, 0, 0.2f}});
  AddRectShape(s, "wire_switch", {-30, 45, 30, -45});
  for (const char* part : {"wire_cable", "wire_cable_lit"}) AddQuad(s, (std::string("g_") + part).c_str(), part, {-10, 80, 10, -80});
  for (const char* part : {"wire_lamp", "wire_lamp_lit"}) AddQuad(s, (std::string("g_") + part).c_str(), part, {-25, 25, 25, -25});
  AddQuad(s, "g_wire_bolt", "wire_bolt", {-30, 60, 30, -60});
  AddQuad(s, "g_wire_gauge", "wire_gauge", {-130, 30, 130, -30});
  AddQuad(s, "g_wire_pointer", "wire_pointer", {-8, 20, 8, -20});
  AddDoorTrack(s, "wire_glow", {0, 1}, {}, {}, {{{1, 1, 1, 0}, {1, 1, 1, 1}}});
  AddDoorTrack(s, "wire_pointer", {0, 1, 2, 3}, {{-90, -250, -12}, {-30, -250, -12}, {30, -250, -12}, {90, -250, -12}});
  // The differences minigame: two pictures (a day and a night), the things
  // only the right-hand copy holds (each its own click shape), and the
  // fades that hide a found one and change the pictures ("diff_hide",
  // "diff_show").
  for (const char* part : {"diff_day", "diff_night"}) AddQuad(s, (std::string("g_") + part).c_str(), part, {-190, 140, 190, -140});
  addPart("diff_sun", {-25, 25, 25, -25});
  addPart("diff_apple", {-18, 18, 18, -18});
  addPart("diff_window", {-20, 20, 20, -20});
  addPart("diff_star", {-20, 20, 20, -20});
  addPart("diff_boat", {-35, 20, 35, -20});
  AddDoorTrack(s, "diff_hide", {0, 1}, {}, {}, {{{1, 1, 1, 1}, {1, 1, 1, 0}}});
  AddDoorTrack(s, "diff_show", {0, 1}, {}, {}, {{{1, 1, 1, 0}, {1, 1, 1, 1}}});
  // The keys minigame: the board, a hole, a key's shadow, the twelve keys
  // and their small versions that sit in the holes.
  addPart("keys_board", {-500, 280, 500, -280});
  addPart("keys_hole", {-30, 30, 30, -30});
  addPart("keys_shadow", {-30, 30, 30, -30});
  for (int n = 1; n <= 12; ++n) {
    addPart("keys_key_" + std::to_string(n), {-30, 30, 30, -30});
    addPart("keys_small_" + std::to_string(n), {-22, 22, 22, -22});
  }
  // The papers minigame: plates of bit 0 and 1, a strip's first cell (its
  // click shape, clear) and the 21 strips, one to four cells long.
  addPart("papers_plate_0", {-20, 20, 20, -20});
  addPart("papers_plate_1", {-20, 20, 20, -20});
  addPart("papers_cell", {-20, 20, 20, -20});
  const int paperLengths[] = {1, 4, 3, 2, 3, 4, 3, 4, 2, 4, 4, 4, 1, 1, 4, 3, 4, 4, 2, 4, 3};
  for (int n = 1; n <= 21; ++n) {
    const float half = 20.0f * float(paperLengths[n - 1]);
    addPart("papers_strip_" + std::to_string(n), {-half, 20, half, -20});
  }
  // The mice and scales minigame: cheeses of weight 1 to 4, a place, a
  // mouse in its wheel and a scale's beam.
  for (int weight = 1; weight <= 4; ++weight) addPart("cheese_" + std::to_string(weight), {-25, 25, 25, -25});
  addPart("cheese_place", {-30, 30, 30, -30});
  addPart("cheese_mouse", {-25, 20, 25, -20});
  addPart("cheese_scale", {-130, 25, 130, -25});
  // The shards minigame: the board, three pieces, their shadows and
  // outlines, and the finished picture.
  addPart("shards_area", {-400, 250, 400, -250});
  for (int n = 1; n <= 3; ++n) {
    addPart("shards_bit_" + std::to_string(n), {-40, 40, 40, -40});
    addPart("shards_outline_" + std::to_string(n), {-40, 40, 40, -40});
  }
  addPart("shards_shadow", {-40, 40, 40, -40});
  addPart("shards_done", {-200, 60, 200, -60});
  // The clown story: the cover between scenes, the five scenes' grounds,
  // the clown, the girl (facing right, then left) and the man, the areas
  // that move the story on, and the third scene's pictures, key and door.
  addPart("story_cover", {-512, 384, 512, -384});
  for (int n = 1; n <= 5; ++n) addPart("story_scene_" + std::to_string(n), {-400, 250, 400, -250});
  addPart("story_clown", {-50, 70, 50, -70});
  addPart("story_girl", {-40, 60, 40, -60});
  addPart("story_girl_left", {-40, 60, 40, -60});
  addPart("story_man", {-50, 75, 50, -75});
  for (const char* area : {"box", "hat", "drum", "lamp", "bell", "door", "window"})
    addPart(std::string("story_") + area, {-60, 45, 60, -45});
  addPart("story_picture_1", {-60, 45, 60, -45});
  addPart("story_picture_2", {-60, 45, 60, -45});
  addPart("story_key", {-30, 15, 30, -15});
  return s;
}

bool WriteDemoModels(const sSceneDescription& scene, const char* path) {
  if (WriteGSceneFile(scene, path)) return true;
  std::fprintf(stderr, "demo_content_writer: cannot write %s\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: demo_content_writer <menu file> <windows file> <items file> <rooms file>\n");
    return 2;
  }
  return WriteDemoModels(MakeMenuScene(), argv[1]) && WriteDemoModels(MakeWindowsScene(), argv[2]) &&
                 WriteDemoModels(MakeItemsScene(), argv[3]) && WriteDemoModels(MakeRoomsScene(), argv[4])
             ? 0
             : 1;
}
