#include "frontend/cBusyTask.h"

#include <atomic>

#include "scene/cGameForm.h"

namespace {

std::atomic<cGameForm*> g_workingForm{nullptr};

constexpr unsigned kWorkingFormPollMs = 10;

}  // namespace

cGameForm* SetWorkingForm(cGameForm* form) {
  g_workingForm.store(form);
  return form;
}

cGameForm* GetWorkingForm() { return g_workingForm.load(); }

cBusyTask::cBusyTask(bool showWorkingForm) {
  cGameForm* form = g_workingForm.load();
  if (!showWorkingForm || !form) return;
  // A form already appearing or working goes on undisturbed.
  if (!form->IsVisible() || form->GetState() == gfsDisappear) form->Show();
}

cBusyTask::~cBusyTask() {
  // Only a form on its way in: hiding an idle one would make it visible to
  // play its disappearing, and one already disappearing would start again.
  cGameForm* form = g_workingForm.load();
  if (form && (form->GetState() == gfsAppear || form->GetState() == gfsWorking)) form->Hide();
  Stop();
}

void cBusyTask::OnStop() { m_stopped.Set(); }

void cBusyTask::WaitForWorkingForm() {
  for (;;) {
    cGameForm* form = g_workingForm.load();
    if (IsStopped() || !form || !form->IsVisibleAtLastStateChange() || form->GetState() != gfsAppear) return;
    m_stopped.Wait(kWorkingFormPollMs);
  }
}
