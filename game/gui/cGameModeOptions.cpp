/*
 * Ties two check boxes to the profile's expert flag as an exclusive pair. Show reads the flag and
 * a click chooses it, and both go through SetExpert, which writes the boxes and the flag together.
 * Two free helpers open the window in a form slot and put a line clip at its end.
 */
#include "gui/cGameModeOptions.h"

#include "foundation/Log.h"
#include "frontend/cFormSlot.h"
#include "gui/cHelpManager.h"
#include "scene/AnimationUtils.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"

namespace {

void SetDifficultyBoxChecked(cGameObject* box, bool checked) {
  SetStringPropertyFromCString(box, "checked", checked ? "true" : "false");
}

}  // namespace

cGameModeOptions::cGameModeOptions(const std::string& name, cGameObject* parent) : cGameOptions(name, parent) {
  m_casual = FindChildByPath("window_options/casual");
  m_expert = FindChildByPath("window_options/expert");
  const auto handler = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* box) { OnCheckboxClick(box); }));
  if (m_casual) m_casual->SetEventHandler("on_click", handler);
  if (m_expert) m_expert->SetEventHandler("on_click", handler);
}

void cGameModeOptions::Show() {
  if (cGameProfile* profile = GetCurrentGameProfile()) SetExpert(profile->IsExpertMode());
  cGameOptions::Show();
}

void cGameModeOptions::SetExpert(bool expert) {
  // OnCheckboxClick returns at once while this is set, so an event raised by the writes below
  // cannot enter SetExpert again.
  m_updating = true;
  SetDifficultyBoxChecked(m_casual, !expert);
  SetDifficultyBoxChecked(m_expert, expert);
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->SetExpertMode(expert);
  if (expert)
    if (cHelpManager* help = FindHelpManager()) help->ResetTutorial();
  m_updating = false;
}

void cGameModeOptions::OnCheckboxClick(cGameObject* box) {
  if (m_updating || (box != m_casual && box != m_expert)) return;
  DK_LOG("Options: \"%s\" chosen", box->GetName().c_str());
  // A click on the box that is already ticked makes the same choice again, so it cannot leave both
  // boxes unticked.
  SetExpert(box == m_expert);
}

void OpenGameModeOptions(cFormSlot& slot, bool show) {
  if (slot.GetForm() || slot.IsLoading()) return;
  slot.SetCreator(MakeFormCreator<cGameModeOptions>());
  slot.CreateNow(show);
}

void SetLinesVisible(cGameObject* object, bool show) {
  if (!object) return;
  const char* clip = show ? "show_lines" : "hide_lines";
  PlayAnimation(object, clip);
  SetAnimationToEnd(object, clip);
  StopAnimation(object, clip);
}
