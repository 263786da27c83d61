/*
 * Runs a location's script as a list of cooperative threads. Each Update steps the existing
 * threads, then tries to start one more on the script's current state, and drops those that are
 * finished. Commands can call back into the manager during a step to restart, stop or kill
 * threads, so such calls mark threads as finished and leave the erasing to Update. The save
 * functions write each live thread as state names and index paths, which loading resolves against
 * the attached script; LoadScript therefore has to come before LoadThreads.
 */
#include "scenario/cScenarioManager.h"

#include <iterator>
#include <vector>

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"
#include "location/cLocationForm.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"

namespace {

const char* ScenarioFormName(const cLocationForm* form) { return form ? form->GetName().c_str() : ""; }

// A command equal to the root is written as an empty path, and so is a null command.
void WriteScriptIndexPath(cStream& stream, const cCommand* command, const cCommand* root) {
  std::vector<int32_t> path;
  if (command && command != root) command->GetIndexPath(path);
  StreamWriteU32(stream, static_cast<uint32_t>(path.size()));
  // Index values are written as they are, never byte-swapped.
  for (int32_t index : path) stream.Write(&index, sizeof index);
}

// Reads no more entries than the stream holds, so a huge count allocates nothing.
bool ReadScriptIndexPath(cStream& stream, std::vector<int32_t>& path) {
  uint32_t length = 0;
  // With 12 bytes left, a length of 3 passes and a length of 4 is refused before the resize.
  if (!StreamReadU32(stream, length) || length > stream.GetBytesLeft() / sizeof(int32_t)) return false;
  path.resize(length);
  return length == 0 || stream.Read(path.data(), length * sizeof(int32_t)) == length * sizeof(int32_t);
}

}  // namespace

cScenarioManager::cScenarioManager(cLocationForm* form) : m_form(form) {}

cScenarioManager::~cScenarioManager() {
  if (m_script) m_script->Detach();
}

// Lets go of the script without detaching it, so the destructor does not touch it either. The
// threads are cleared as well, since their frames point at the script's states and commands.
void cScenarioManager::ForgetScript() {
  m_threads.clear();
  m_currentThread = nullptr;
  m_script = nullptr;
}

bool cScenarioManager::LoadScript() {
  m_script = GetScenarioScriptStorage()->GetScript(ScenarioFormName(m_form));
  if (!m_script) {
    DK_ERROR("cScenarioManager: script \"%s\" not found", ScenarioFormName(m_form));
    return false;
  }
  m_script->Attach(m_form);
  // On a missing "startup" the script stays set and attached although the result is false.
  if (m_script->HasStates() && m_script->FindState("startup")) return true;
  DK_ERROR("cScenarioManager: script \"%s\" has no state \"startup\"", ScenarioFormName(m_form));
  return false;
}

// A manager without a form counts as working, so its threads are not held back by a location's
// state.
int cScenarioManager::GetFormState() const { return m_form ? m_form->GetState() : gfsWorking; }

// Leaves m_currentThread set for the caller to clear. A false result tells the caller to erase the
// thread, which must not happen while Step is still running.
bool cScenarioManager::StepThread(cScriptThread& thread) {
  m_currentThread = &thread;
  thread.Step();
  return !thread.m_finished && thread.IsAlive();
}

void cScenarioManager::Update() {
  // A restart asked during a step has marked the threads; the update in
  // progress drops them and starts the new state.
  if (m_inUpdate) return;
  m_inUpdate = true;
  StepThreads();
  StartNewThread();
  // Threads stopped during a step after the walk had passed them.
  m_threads.remove_if([](const cScriptThread& thread) { return thread.m_finished; });
  m_currentThread = nullptr;
  // A requested switch holds back further threads only for the rest of this update.
  m_switchRequested = false;
  m_inUpdate = false;
}

void cScenarioManager::StepThreads() {
  for (auto it = m_threads.begin(); it != m_threads.end();) {
    // The order of the tests lets a thread already marked as finished be erased without another
    // step.
    bool keep = !it->m_finished && it->IsAlive() && StepThread(*it);
    it = keep ? std::next(it) : m_threads.erase(it);
    m_currentThread = nullptr;
    // Several threads a frame only while the location works.
    if (GetFormState() != gfsWorking || m_switchRequested) break;
  }
}

void cScenarioManager::StartNewThread() {
  if (!m_script || m_switchRequested || GetFormState() > gfsWorking) return;
  cStateDeclarationCmd* current = m_script->GetCurrentState();
  if (!current) {
    if (!m_noStateReported)
      DK_ERROR("cScenarioManager: script \"%s\" has no current state", ScenarioFormName(m_form));
    m_noStateReported = true;
    return;
  }
  // Having a state again rearms the report, so the error is logged once for each stretch without
  // one and not every frame.
  m_noStateReported = false;
  // The thread joins the list before its first step, so a restart or stop made during that step
  // reaches it too. A std::list keeps its address and iterator valid meanwhile.
  m_threads.emplace_back(m_form, current);
  auto added = std::prev(m_threads.end());
  if (!StepThread(*added)) m_threads.erase(added);
}

void cScenarioManager::RunOnRun() { RunStateNow("on_run"); }

// Runs a state to its end at once, on a thread that never enters the list. Commands see it as the
// current thread, and the saved pointer is put back because the call may come from within another
// thread's step.
void cScenarioManager::RunStateNow(const std::string& name) {
  cStateDeclarationCmd* state = FindState(name);
  if (!state) return;
  cScriptThread temporary(m_form, state);
  cScriptThread* saved = m_currentThread;
  m_currentThread = &temporary;
  cCommand* result = state->RunFromThread();
  m_currentThread = saved;
  // A null result or the state itself is accepted; another command coming back is reported as a
  // delay, as the temporary thread ends here and could not resume it.
  if (result && result != state) DK_FATAL("can't use any delay command in on_run/on_ispy");
}

void cScenarioManager::StopThread(cScriptThread& thread) {
  thread.StopFrames();
  thread.m_finished = true;
}

void cScenarioManager::Restart(const std::string& name) {
  if (!m_script) {
    DK_ERROR("cScenarioManager: Can not restart script \"%s\" to state \"%s\": script does not exist",
             ScenarioFormName(m_form), name.c_str());
    return;
  }
  m_script->RestartTo(name);
  // While a thread is being stepped or a state is run directly, erasing could destroy the frames
  // in use, so the threads are only marked. Otherwise the list is cleared and Update starts the
  // new state at once.
  if (m_inUpdate || m_currentThread) {
    for (cScriptThread& thread : m_threads) thread.m_finished = true;
    return;
  }
  m_threads.clear();
  Update();
}

void cScenarioManager::SetState(const std::string& name) {
  if (!m_script) return;
  if (cStateDeclarationCmd* state = m_script->FindState(name)) {
    // Running threads are left alone; the new state is picked up by the next thread that starts.
    m_script->SetCurrentState(state);
    return;
  }
  DK_ERROR("cScenarioManager: script \"%s\" has no state \"%s\"; its threads stop", ScenarioFormName(m_form),
           name.c_str());
  // The thread stepping may be among them: they are dropped after the step.
  for (cScriptThread& thread : m_threads) StopThread(thread);
}

cStateDeclarationCmd* cScenarioManager::FindState(const std::string& name) const {
  return m_script ? m_script->FindState(name) : nullptr;
}

void cScenarioManager::OnLocationLeave() {
  if (!m_script) return;
  // Every state is told, not just the current one.
  for (const auto& [name, state] : m_script->GetStates()) state->OnLeave();
}

void cScenarioManager::StopOtherThreads() {
  for (cScriptThread& thread : m_threads)
    if (&thread != m_currentThread) StopThread(thread);
}

// Unlike StopThread, this does not stop the frames: it marks the thread and resets the command
// that names it.
void cScenarioManager::KillThreads(const std::string& name) {
  for (cScriptThread& thread : m_threads) {
    if (!thread.m_threadCommand || thread.m_threadCommand->GetThreadName() != name) continue;
    thread.m_finished = true;
    thread.m_threadCommand->Reset();
  }
}

bool cScenarioManager::IsThreadRunning(const std::string& name) const {
  for (const cScriptThread& thread : m_threads)
    if (thread.m_threadCommand && thread.m_threadCommand->GetThreadName() == name) return true;
  return false;
}

void cScenarioManager::SaveThreads(cStream& stream) {
  // During an update the walk still holds an iterator into the list, so finished threads stay
  // there and are left out of the count and the writing below.
  if (!m_inUpdate) m_threads.remove_if([](const cScriptThread& thread) { return thread.m_finished; });
  if (m_script) m_script->SaveState();
  uint32_t count = 0;
  for (const cScriptThread& thread : m_threads) count += thread.m_finished ? 0 : 1;
  StreamWriteU32(stream, count);
  for (const cScriptThread& thread : m_threads)
    if (!thread.m_finished) WriteThread(stream, thread);
}

// Layout: the number of frames, then a state name and command path for each, then the path of the
// thread command. ReadThread has to read the same order.
void cScenarioManager::WriteThread(cStream& stream, const cScriptThread& thread) const {
  StreamWriteU32(stream, static_cast<uint32_t>(thread.m_frames.size()));
  for (const ScriptFrame& frame : thread.m_frames) {
    StreamWriteString(stream, frame.state->GetStateName());
    WriteScriptIndexPath(stream, frame.command, frame.state);
  }
  WriteScriptIndexPath(stream, thread.m_threadCommand, nullptr);
}

bool cScenarioManager::LoadThreads(cStream& stream) {
  // An empty stream means nothing was saved and is not reported as an error.
  if (stream.GetSize() == 0) return false;
  std::list<cScriptThread> loaded;
  if (!m_script || !ReadThreads(stream, loaded)) {
    DK_ERROR("cScenarioManager: Can not load script threads for location \"%s\"", ScenarioFormName(m_form));
    return false;
  }
  // Threads are read into a separate list and moved over only when all of them resolved, so a
  // damaged stream leaves m_threads unchanged.
  m_threads.splice(m_threads.end(), loaded);
  return true;
}

bool cScenarioManager::ReadThreads(cStream& stream, std::list<cScriptThread>& threads) const {
  uint32_t count = 0;
  if (!StreamReadU32(stream, count)) return false;
  for (uint32_t entry = 0; entry < count; ++entry) {
    cScriptThread& thread = threads.emplace_back(m_form, nullptr);
    // Drops whatever the constructor put in, so the frames come from the stream alone.
    thread.m_frames.clear();
    if (!ReadThread(stream, thread)) return false;
  }
  return true;
}

bool cScenarioManager::ReadThread(cStream& stream, cScriptThread& thread) const {
  uint32_t frames = 0;
  // At least one frame is required, because the thread command below is looked up from the first
  // frame's state.
  if (!StreamReadU32(stream, frames) || frames == 0) return false;
  std::vector<int32_t> path;
  for (uint32_t entry = 0; entry < frames; ++entry) {
    std::string name;
    if (!StreamReadString(stream, name) || !ReadScriptIndexPath(stream, path)) return false;
    cStateDeclarationCmd* state = m_script->FindState(name);
    cCommand* command = state ? state->FindByIndexPath(path) : nullptr;
    // A state or command the script no longer has makes the whole load fail.
    if (!command) return false;
    thread.m_frames.push_back({state, command});
  }
  if (!ReadScriptIndexPath(stream, path)) return false;
  // An empty path stands for a thread without a thread command, as WriteThread stores a null one.
  if (path.empty()) return true;
  thread.m_threadCommand = thread.m_frames.front().state->FindByIndexPath(path);
  return thread.m_threadCommand != nullptr;
}
