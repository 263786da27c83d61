#pragma once
// A busy task that builds one form off the main thread and hands it to the
// main thread through the scene manager's deferred actions. The completion
// handler (main thread, after the form was attached under its parent) calls
// the attach callback, shows the form when asked and deletes the loader,
// whose busy-task part hides the working form and joins the thread.
//
// Tests switch on BuildOnCallingThread: the form is built at construction on
// the calling thread and handed over at the next update all the same.

#include <string>

#include "foundation/SharedPtr.h"
#include "foundation/cFrameSync.h"
#include "frontend/cBusyTask.h"
#include "frontend/cFormSlot.h"

class cFormLoaderThread : public cBusyTask {
 public:
  // Starts the build (resumes the thread). Owned by its hand-over once the
  // form is built.
  cFormLoaderThread(cFormCreator creator, const std::string& name, cGameObject* parent,
                    SharedPtr<cObjectHandler> attach, SharedPtr<cObjectHandler> shown, bool show,
                    bool showWorkingForm);
  ~cFormLoaderThread() override;

  static void SetBuildOnCallingThread(bool on);
  static bool IsBuildOnCallingThread();

 protected:
  bool Run() override;

 private:
  // Builds the form and posts its attachment; without a parent nothing is
  // posted and the loader is never handed over.
  void Build();
  // On the main thread, the form attached: the attach callback, Show and the
  // shown callback.
  void Complete(cGameObject* form);
  friend class cFormLoaderHandover;

  cFormCreator m_creator;
  std::string m_name;
  cGameObject* m_parent;
  SharedPtr<cObjectHandler> m_attach;
  SharedPtr<cObjectHandler> m_shown;
  bool m_show;
  // The switch as it was at construction: read again on the thread, a switch
  // flipped meanwhile would build the form twice, each hand-over owning the
  // loader.
  bool m_builtOnCallingThread;
  cGameForm* m_built = nullptr;
  // Held from the start until the build is posted: a counted run's next
  // frame waits for it.
  cFrameSync::cTicket m_buildTicket;
};
