/*
 * Plays a scene's "show" clips, lets clicks skip ahead by parts and then waits for a closing
 * click. Show sets m_showPending; Update starts the clips once the form is working, and sets
 * m_showFinished when none plays any more. OnInput reads that flag to choose between skipping and
 * closing. It closes by clearing m_stayOpen, which the next Update turns into Hide.
 */
#include "shell/cTextPopup.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Log.h"
#include "frontend/MessageBoxes.h"
#include "scene/cGameText.h"

namespace {

constexpr float kPressKeyDepth = -500.0f;
constexpr float kTextPopupDepth = -1100.0f;

}  // namespace

cTextPopup::cTextPopup(const std::string& name, cGameObject* parent) : cLocationPopupForm(name, parent) {
  LoadOwnScene();
  cGameObject* root = FindChild("root");
  std::string partsText;
  int parts = root && root->GetProperty("parts", partsText) ? std::atoi(partsText.c_str()) : 0;
  // A scene without "root" or with fewer than one part plays as one part.
  if (!root || parts < 1) {
    DK_WARNING("Text popup \"%s\": no \"root\" with \"parts\" of 1 or more, one part", name.c_str());
    parts = 1;
  }
  m_pressKey = new cGameText("press_key", root ? root : this);
  m_pressKey->SetProperty("alignment", "cb");
  m_pressKey->SetProperty("font_id", "22");
  m_pressKey->SetProperty("text_id", "press_any_key");
  cMatrix4 place;
  place.SetTranslation(0.0f, 10.0f, kPressKeyDepth);
  m_pressKey->GetTransform().SetWorldMatrix(place);
  // A "show" of 6 seconds in 3 parts gives 2 seconds a part.
  m_partDuration = GetAnimation().GetLength("show") / float(parts);
}

void cTextPopup::SetPressKeyAlpha(float alpha) { m_pressKey->GetTransform().SetColor(1.0f, 1.0f, 1.0f, alpha); }

void cTextPopup::Show() {
  HideMessageBoxes();
  cLocationPopupForm::Show();
  SetPressKeyAlpha(0.0f);
  m_showFinished = false;
  m_showPending = true;
  PlaceAtDepth(kTextPopupDepth);
}

void cTextPopup::Update(float dt) {
  cGameForm::Update(dt);
  if (!m_stayOpen && GetState() == gfsWorking) Hide();
  // The clips wait for the working state. Returning at once keeps the end test below from running
  // in the frame that starts them.
  if (m_showPending && GetState() == gfsWorking) {
    m_showPending = false;
    GetAnimation().Play("show");
    GetMotion().Play("show");
    return;
  }
  if (m_showFinished) {
    m_fadeTimer -= dt;
    // The timer runs from 0.8 down to 0: with 0.2 left the quotient is 0.25 and the line's alpha
    // 0.75. The clamp holds it at full alpha afterwards.
    const float left = std::clamp(m_fadeTimer / kPressKeyFade, 0.0f, 1.0f);
    SetPressKeyAlpha(1.0f - left);
    return;
  }
  if (!m_showPending && !GetMotion().IsAnyPlaying() && !GetAnimation().IsAnyPlaying()) {
    m_showFinished = true;
    m_fadeTimer = kPressKeyFade;
  }
}

bool cTextPopup::OnInput() {
  if (!LeftPressedThisFrame()) return false;
  // The flag is set before the fade starts, so a click during the fade already closes the popup.
  if (m_showFinished) {
    m_stayOpen = false;
    return false;
  }
  // A scene without a "show" length has parts of 0 seconds, which must not reach the division
  // below.
  if (m_partDuration <= 0) return false;
  const float t = GetAnimation().GetMaxTime();
  // At 2.5 seconds with parts of 2, int(1.25) + 1 = 2, so the clip jumps to 4 seconds. From the
  // last part the target is the clip's full length.
  const int next = int(t / m_partDuration) + 1;
  GetAnimation().SetTime("show", float(next) * m_partDuration);
  return false;
}
