#pragma once
// Base of the background tasks that build a screen while the player sees the
// global "working" form. Constructing a task (on the main thread) shows the
// form; destroying it (on the main thread) hides it. Run builds outside the
// scene tree and hands its objects over through the scene manager's deferred
// actions, whose completion handler deletes the task; before Run returns,
// WaitForWorkingForm keeps the thread alive until the form has appeared.
//
// The task thread reads the form's state and visible flag, which the form
// keeps atomic; the form pointer is atomic too.

#include "foundation/cEvent.h"
#include "foundation/cThread.h"

class cGameForm;

// Stores the form (not owned; it lives in the scene tree) and returns it.
cGameForm* SetWorkingForm(cGameForm* form);
cGameForm* GetWorkingForm();

class cBusyTask : public cThread {
 public:
  // The thread waits behind its gate: the subclass resumes it once built.
  explicit cBusyTask(bool showWorkingForm);
  // Hides the working form while it appears or works, then stops the thread.
  // Subclasses stop it in their own destructors first.
  ~cBusyTask() override;

 protected:
  // Ends a running wait at once; overrides call this one too.
  void OnStop() override;
  // While no stop is asked and the working form is visible and appearing,
  // waits in steps of 10 ms.
  void WaitForWorkingForm();

 private:
  cEvent m_stopped{false, false};
};
