#pragma once
// "morphing_object": a collectible that cross-fades through its child
// pictures (one morph of 1 s every 3.5 s, each object offset at random so
// that they do not morph in step). It is a puzzle of its location, whose
// logic hands it the clicks when it is the nearest thing under the mouse: a
// press on the shown picture (or the one still fading out) finds it: it can
// no longer be clicked, fades out, counts one more found collectible
// ("global.morphing_found") and shows the reused window "morph_window" with
// the count.

#include <string>

#include "hardcode/cHardcodeLogic.h"
#include "scene/cGameForm.h"
#include "scene/cKeyFrameAnimator.h"

class MorphingObject : public cHardcodeLogic {
 public:
  static constexpr float kInterval = 3.5f;
  static constexpr float kMorphTime = 1.0f;
  static constexpr const char* kFoundVariable = "global.morphing_found";
  static constexpr const char* kWindowName = "morph_window";

  MorphingObject(const std::string& name, cGameObject* parent);

  const char* GetTypeName() const override { return "morphing_object"; }
  void OnLoaded() override;
  void Update(float dt) override;
  // Called while hovered: a fresh press finds it.
  void OnClick() override;
  void GetCursorName(std::string& name) override { name = "finger"; }
  // The pick ray on the shown frame or on the one before it.
  bool IsMouseOver() override;

  int GetCurrent() const { return m_current; }
  float GetTimer() const { return m_timer; }

 private:
  void Morph();
  void OnFound();
  static void StartFrameFade(cKeyFrameAnimator& animator, cGameObject* frame, float from, float to);

  cKeyFrameAnimator m_fadeIn;
  cKeyFrameAnimator m_fadeOut;
  int m_current = 0;
  float m_timer = 0.0f;
};

// The window with the count of found collectibles: "window/text" shows
// "<morph_text_1> <n> <morph_text_2> 36 <morph_text_3>"; it hides 4 s after
// it started working, or at a click.
class MorphWindow : public cGameForm {
 public:
  static constexpr float kShownTime = 4.0f;
  static constexpr int kCollectibleTotal = 36;

  using cGameForm::cGameForm;
  void OnLoaded() override;
  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void SelectState(int state) override;

  void SetFoundCount(int count) { m_foundCount = count; }
  int GetFoundCount() const { return m_foundCount; }

 private:
  float m_shownTime = 0.0f;
  cGameObject* m_textObject = nullptr;
  int m_foundCount = 0;
};
