#pragma once
// The colouring minigame: six pencils ("green", "blue", "brown", "yellow",
// "purple", "light_green", each with its "shadow_<colour>" and its
// "pencil_color") and an eraser ("eraser", "sh_eraser") beside a "canvas"
// cut into areas "<colour>_<n>", which must carry their pencil's colour.
// The player takes a tool and paints or wipes every area the cursor passes
// while the button is held ("paint_over", "paint_clear"). Once every area has
// a colour the wrong ones show their sign "n_<area>" ("show_error"); 0.8 s
// after every area is right the minigame is won.
//
// The silent form serves the same picture without sounds, settings or
// finish, and its skip wins at once (MinigameL4_1Coloring). Nothing is
// saved. Main thread only.

#include <string>
#include <vector>

#include "foundation/cColorRGBA.h"
#include "foundation/cMatrix4.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"

struct ColoringTool {
  cGameObject* m_object = nullptr;
  cGameObject* m_shadow = nullptr;  // shown while the tool lies in its place
  cMatrix4 m_home;
  cColorRGBA m_color;
  bool m_eraser = false;
};

struct ColoringArea {
  cGameObject* m_object = nullptr;  // its shape is the hit area, its colour the paint
  cGameObject* m_errorSign = nullptr;
  int m_colorIndex = -1;  // the tool whose colour it carries
  int m_correctIndex = 0;
  bool m_animating = false;
};

class MinigameCeL2_3Coloring : public cMinigameBase {
 public:
  static constexpr const char* kId = "ce_l2_3_minigames_coloring";
  static constexpr int kPencilCount = 6;
  static constexpr int kEraser = kPencilCount;
  static constexpr float kWinDelay = 0.8f;
  // The carried tool's depth in front of the picture.
  static constexpr float kHeldDepth = -200.0f;

  MinigameCeL2_3Coloring(const std::string& name, cGameObject* parent) : MinigameCeL2_3Coloring(name, parent, false) {}
  ~MinigameCeL2_3Coloring() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  // Every wrong area shows its right pencil's colour (its index stays), the
  // signs hide and the tool goes back; the silent form does nothing.
  void FinishNow() override;
  // "held=<tool> painted=<n> complete=<0|1> areas=<colour index of each area>".
  std::string DescribeState() const override;

  const std::vector<ColoringTool>& GetTools() const { return m_tools; }
  const std::vector<ColoringArea>& GetAreas() const { return m_areas; }
  int GetHeldTool() const { return m_held; }

 protected:
  MinigameCeL2_3Coloring(const std::string& name, cGameObject* parent, bool silent);

 private:
  void TakeTool(int index);
  void PutToolBack(int index);
  void ReturnHeldTool();
  void Stroke();
  void ShowErrors();
  void HideErrors();
  void UpdateAreas();
  void ShowCursor();
  void PlaySound(const cSoundRef& sound) const;

  const bool m_silent;
  std::vector<ColoringTool> m_tools;
  std::vector<ColoringArea> m_areas;
  cGameObject* m_canvas = nullptr;
  int m_held = -1;
  int m_painted = 0;
  bool m_complete = false;
  float m_winDelay = kWinDelay;
  cSoundRef m_putEraserSound;
  cSoundRef m_takeEraserSound;
  cSoundRef m_erasureSound;
  cSoundRef m_putPencilSound;
  cSoundRef m_takePencilSound;
  std::vector<cSoundRef> m_drawSounds;
};
