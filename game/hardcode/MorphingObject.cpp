/*
 * Cycles an object's child pictures by cross-fading and, on a click, counts it as found and opens
 * a window with the total. Update waits while neither fade runs, then Morph moves m_current on and
 * starts both animators. OnClick leads to OnFound, which stops further clicks, raises the counter,
 * stores it in the profile and hands it to the window. The window is kept in the form list under
 * its name, so its timer has to restart at each showing.
 */
#include "hardcode/MorphingObject.h"

#include <string>

#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "scenario/cDelayManager.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "shell/cGameStatistics.h"
#include "shell/cSimpleFormList.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {
constexpr int kMorphFoundCounter = 3;

bool MorphFrameHit(cGameObject* frame) {
  cCollisionShapeHolder& shape = frame->GetTransform().m_shape;
  return shape.IsValid() && shape.HitTest(frame->GetLocalPickRay());
}
}  // namespace

// The timer starts between -1.75 and 1.75 for a draw from 0 to 1: a draw of 0.25 gives -0.875, so
// the first morph comes after about 4.4 s.
MorphingObject::MorphingObject(const std::string& name, cGameObject* parent)
    : cHardcodeLogic(name, parent), m_timer(RandomUnit() * kInterval - kInterval / 2) {
  // Only a new game starts the count: a rebuilt location keeps it.
  if (cGameProfile* profile = GetCurrentGameProfile()) {
    std::string& found = profile->GetVariable(kFoundVariable);
    if (found.empty()) found = "0";
  }
}

void MorphingObject::OnLoaded() {
  const std::vector<cGameObject*>& frames = GetChildren();
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i]->GetTransform().SetColor(1, 1, 1, int(i) == m_current ? 1.0f : 0.0f);
}

void MorphingObject::StartFrameFade(cKeyFrameAnimator& animator, cGameObject* frame, float from, float to) {
  animator.Clear();
  animator.m_target = frame;
  animator.m_colorMode = cKeyFrameAnimator::kColorSet;
  // Both keys hold the same matrix, so the frame stays in place and only its alpha changes.
  const cMatrix4& local = frame->GetTransform().m_local;
  animator.m_keys.emplace_back(0.0f, local, cColorRGBA{1, 1, 1, from});
  animator.m_keys.emplace_back(kMorphTime, local, cColorRGBA{1, 1, 1, to});
  animator.m_playing = true;
  animator.Update(0.0f);
}

void MorphingObject::Morph() {
  const std::vector<cGameObject*>& frames = GetChildren();
  // Nothing to morph between (and no division by a count of zero).
  if (frames.empty()) return;
  m_timer = 0.0f;
  const int old = m_current;
  // Wraps to the first frame after the last: with three frames, 2 is followed by 0.
  m_current = (old + 1) % int(frames.size());
  StartFrameFade(m_fadeOut, frames[old], 1.0f, 0.0f);
  StartFrameFade(m_fadeIn, frames[m_current], 0.0f, 1.0f);
}

void MorphingObject::Update(float dt) {
  m_fadeIn.Update(dt);
  m_fadeOut.Update(dt);
  // The wait counts only while both fades are stopped, so morphs start about 4.5 s apart: 1 s of
  // fading, then 3.5 s of rest.
  if (!m_fadeIn.m_playing && !m_fadeOut.m_playing) {
    m_timer += dt;
    if (m_timer > kInterval) Morph();
  }
  cHardcodeLogic::Update(dt);
}

bool MorphingObject::IsMouseOver() {
  const std::vector<cGameObject*>& frames = GetChildren();
  if (frames.empty() || m_current >= int(frames.size())) return false;
  // The frame before the current one, wrapping backwards: with three frames, current 0 gives 2. A
  // lone frame is its own previous one.
  const int previous = m_current == 0 ? int(frames.size()) - 1 : m_current - 1;
  return MorphFrameHit(frames[m_current]) || MorphFrameHit(frames[previous]);
}

// The logic asks only while it is click-enabled: once found, never again.
void MorphingObject::OnClick() {
  if (IsPrimaryButtonPressed()) OnFound();
}

void MorphingObject::OnFound() {
  // Clicks go off before anything else, so one object is counted once.
  SetClickEnable(this, false);
  const int found = GetGameStatistics()->AddCounter(kMorphFoundCounter);
  if (cLocationForm* location = GetOwner()) location->GetDelays().AddFade(this, false, false, -1.0f);
  cSoundRef sound;
  if (sound.SetByName("new_location")) GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
  // The profile keeps its variables as text, hence the conversion of the new count.
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetVariable(kFoundVariable) = std::to_string(found);

  cSimpleFormList* forms = GetGameMainSimpleForms();
  if (!forms) return;
  // A window made for an earlier find is used again; it is built from its scene only when the list
  // has none of this type under the name.
  auto* window = dynamic_cast<MorphWindow*>(forms->FindForm(kWindowName));
  if (!window) {
    window = new MorphWindow(kWindowName, GetOwner());
    if (cSceneResource* scene = cSceneResource::Find(kWindowName)) {
      window->Load(*scene->GetRootNode());
      cResourceManager::ReleaseResource(scene);
    }
    PushUniqueByName(forms->GetForms(), window);
  }
  // The count has to be set before the form is shown, because MorphWindow::Show builds the text
  // from it.
  window->SetFoundCount(found);
  forms->ShowForm(kWindowName);
}

void MorphWindow::OnLoaded() { m_textObject = FindChildByPath("window/text"); }

void MorphWindow::Show() {
  // Without a text object the window still opens, just with no count written.
  if (m_textObject) {
    cTextManager* texts = GetTextManager();
    const std::u16string blank = u" ";
    const std::u16string count = IntToWideString(m_foundCount), total = IntToWideString(kCollectibleTotal);
    SetWideStringProperty(m_textObject, "text",
                          texts->GetText("morph_text_1") + blank + count + blank + texts->GetText("morph_text_2") +
                              blank + total + blank + texts->GetText("morph_text_3"));
  }
  cGameForm::Show();
}

void MorphWindow::SelectState(int state) {
  // Restarted on each entry into the working state; otherwise a reused window would keep its old
  // time, past 4 s, and hide at once.
  if (state == gfsWorking) m_shownTime = 0.0f;
  cGameForm::SelectState(state);
}

void MorphWindow::Update(float dt) {
  if (GetState() == gfsWorking) {
    m_shownTime += dt;
    if (m_shownTime > kShownTime) Hide();
  }
  cGameForm::Update(dt);
}

bool MorphWindow::OnInput() {
  // Clicks count only in the working state, so one made while the window is appearing or leaving
  // does not change its state.
  if (GetState() == gfsWorking && IsPrimaryButtonPressed()) SelectState(gfsDisappear);
  return cGameForm::OnInput();
}
