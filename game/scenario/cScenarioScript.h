#pragma once
// The parsed script of one location: its named states (each a command tree),
// the current state and the context its commands share. Scripts live in the
// cache (cScenarioScriptStorage) and are attached to a location form while
// that form's scenario manager runs them; between attachments the commands
// keep their flags.

#include <map>
#include <memory>
#include <string>

#include "scenario/cCommand.h"
#include "scenario/cStateDeclarationCmd.h"

class cResourceXml;

class cScenarioScript {
 public:
  using StateMap = std::map<std::string, std::unique_ptr<cStateDeclarationCmd>>;

  cScenarioScript() = default;
  ~cScenarioScript();
  cScenarioScript(const cScenarioScript&) = delete;
  cScenarioScript& operator=(const cScenarioScript&) = delete;

  // Each child of the root is a state; a later state of the same name
  // replaces the earlier one, a nameless one is stored under "".
  void Parse(cResourceXml& resource);
  void Attach(cLocationForm* form);
  void Detach();
  bool IsAttached() const { return m_context.form != nullptr; }
  // The location was entered (in this session or, by its saved state, an
  // earlier one); the hint search treats other locations as unvisited.
  bool IsLoaded() const { return m_loaded; }
  void SetLoaded(bool loaded) { m_loaded = loaded; }
  cLocationForm* GetForm() const { return m_context.form; }
  cStateDeclarationCmd* FindState(const std::string& name) const;
  // "" when there is no current state.
  std::string GetCurrentStateName() const;
  cStateDeclarationCmd* GetCurrentState() const { return m_current; }
  void SetCurrentState(cStateDeclarationCmd* state) { m_current = state; }
  // Clears every flag, then makes the named state current (none when the
  // script lacks it).
  void RestartTo(const std::string& name);
  // At least one state, and a non-empty name.
  bool HasStates() const;
  // The script-state stream of the location's record (created when missing).
  void SaveState();
  // Restores the flags and the current state from the record. A stream that
  // does not fit the script (a state it lacks, a record of another type, a
  // short stream) is logged, every flag is cleared and the record's two
  // streams are emptied, so the location starts afresh; still true.
  bool LoadState();

  const std::string& GetName() const { return m_name; }
  const StateMap& GetStates() const { return m_states; }

 private:
  bool ReadState(cStream& stream);
  void DiscardSavedState();

  std::string m_name;
  StateMap m_states;
  cStateDeclarationCmd* m_current = nullptr;
  ScriptContext m_context;
  bool m_loaded = false;
};
