/*
 * Builds a form on the loader's thread, or in the constructor when the switch is on, and posts it
 * to the scene manager with a hand-over that owns the loader. Invoking the hand-over runs Complete
 * and then deletes the loader. The build ticket is held from construction until Build has returned
 * on the thread.
 */
#include "frontend/cFormLoaderThread.h"

#include <atomic>
#include <memory>
#include <utility>

#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"

namespace {

std::atomic<bool> g_formLoaderOnCallingThread{false};

}  // namespace

// The hand-over owns the loader: run, it completes the build and deletes the
// loader; dropped unrun (the scene manager went first), it still deletes it.
class cFormLoaderHandover : public cObjectHandler {
 public:
  explicit cFormLoaderHandover(cFormLoaderThread* loader) : m_loader(loader) {}
  void Invoke(cGameObject* form) override {
    // The loader is gone after the first run, so a second call does nothing.
    if (!m_loader) return;
    m_loader->Complete(form);
    m_loader.reset();
  }

 private:
  std::unique_ptr<cFormLoaderThread> m_loader;
};

void cFormLoaderThread::SetBuildOnCallingThread(bool on) { g_formLoaderOnCallingThread.store(on); }
bool cFormLoaderThread::IsBuildOnCallingThread() { return g_formLoaderOnCallingThread.load(); }

cFormLoaderThread::cFormLoaderThread(cFormCreator creator, const std::string& name, cGameObject* parent,
                                     SharedPtr<cObjectHandler> attach, SharedPtr<cObjectHandler> shown, bool show,
                                     bool showWorkingForm)
    : cBusyTask(showWorkingForm),
      m_creator(std::move(creator)),
      m_name(name),
      m_parent(parent),
      m_attach(std::move(attach)),
      m_shown(std::move(shown)),
      m_show(show),
      m_builtOnCallingThread(IsBuildOnCallingThread()) {
  // Both cases come before Resume: the thread must find the form already built or the ticket
  // already taken, since Run releases it.
  if (m_builtOnCallingThread)
    Build();
  else
    m_buildTicket.Take();
  Resume();
}

// Stops the thread here because Run uses members of this class, which are already destroyed when
// the base destructor makes its own Stop call.
cFormLoaderThread::~cFormLoaderThread() { Stop(); }

bool cFormLoaderThread::Run() {
  if (!m_builtOnCallingThread) {
    Build();
    // Released before the wait, so a frame waiting for the build does not also wait for the
    // working form to appear.
    m_buildTicket.Release();
    WaitForWorkingForm();
  }
  return false;
}

void cFormLoaderThread::Build() {
  m_built = m_creator ? m_creator(m_name) : nullptr;
  cSceneManager* scene = cSceneManager::Existing();
  if (!m_built || !m_parent || !scene) return;
  // A temporary: only the main thread counts the handler afterwards.
  scene->PostDeferred(m_built, m_parent, SharedPtr<cObjectHandler>(new cFormLoaderHandover(this)));
}

void cFormLoaderThread::Complete(cGameObject* form) {
  // Runs before Show, so the attach callback meets the form before this loader shows it.
  InvokeFormCallback(m_attach, form);
  if (m_show) {
    if (auto* shown = dynamic_cast<cGameForm*>(form)) shown->Show();
    InvokeFormCallback(m_shown, form);
  }
}
