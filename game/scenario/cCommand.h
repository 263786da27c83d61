#pragma once
// The base of every script command. A location script is a set of states,
// each a tree of commands built from XML elements; script threads step the
// trees every frame. A command runs itself, then at most one of its children
// (children are alternatives, filtered by the value the parent produced), and
// keeps in two flags whether it or something below it waits, so that the
// waiting lives in the shared tree and not in the threads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cVector3.h"

struct cHintNode;
class cCachedNameRef;
class cLocationForm;
class cStream;
class cXmlNode;

enum class CommandStatus : int32_t {
  Running = 0,       // waits; the thread calls it again next frame
  Done = 1,          // its own work is done; its children are tried next
  NotTriggered = 2,  // did not fire; the parent tries its next child
  Finished = 3,      // the branch ended; the parent tries no further child
};

// Shared by every command of one script.
struct ScriptContext {
  std::string locationName;
  cLocationForm* form = nullptr;  // null while the script is detached
};

// The process-wide record read while hint trees are built: a "click" puts the
// object it is described for, the item it requires and the object's position
// here around the walk of its children.
struct HintContext {
  std::string object;
  std::string item;
  cVector3 position;
};
HintContext& GetHintContext();
void ResetHintContext();

class cCommand {
 public:
  cCommand() = default;
  virtual ~cCommand();
  cCommand(const cCommand&) = delete;
  cCommand& operator=(const cCommand&) = delete;

  virtual void Start() = 0;
  virtual CommandStatus Update() = 0;
  // Called for each child element "item", in document order.
  virtual void ParseItem(const cXmlNode& node) {}
  // Called on the parent right before a child runs.
  virtual void OnBeforeChild() {}
  virtual void OnAttach() {}
  virtual void OnDetach() {}
  // The run protocol; `waiting` receives the command the thread continues at.
  virtual CommandStatus Run(cCommand*& waiting);
  // Climbs the parents; a "click" and a state root stop the climb.
  virtual void SetBlocked(bool blocked);
  // The veto a waiting command consults before it completes.
  virtual bool CanRun();
  virtual void Stop();
  virtual std::string GetName() const = 0;
  virtual bool IsHintNeutral() const { return false; }
  // A "hint" whose children exist for the hint search only.
  virtual bool IsOnlyForHintSearch() const { return false; }
  // A "command" whose action is "cursor" gives the cursor name it sets;
  // false for every other command.
  virtual bool GetCursorName(std::string& name) const { return false; }
  // The flag record of the subtree; types with parameters of their own write
  // them ahead of it.
  virtual void Save(cStream& stream) const;
  virtual bool Parse(const cXmlNode& node);
  // False, leaving this command's flags as they were, for a short record, a
  // length past the data or another type name; the first failing child ends
  // the load.
  virtual bool Load(cStream& stream);
  virtual void BuildHints(cHintNode& node);
  virtual void CollectProcessing(std::vector<cCommand*>& list);
  virtual void OnLeave();
  // Appends a one-line debug description.
  virtual void Describe(std::string& text);
  // The inventory item a "click" requires; empty for every other type.
  virtual std::string GetRequiredItem() const { return std::string(); }
  // The name a "thread" command gives its thread; empty for every other type.
  virtual std::string GetThreadName() const { return std::string(); }

  // One step of a script thread on this command: the command to continue at
  // while something waits, else the state of the stepping thread's top frame
  // (null while the script is detached).
  cCommand* RunFromThread();
  void UpdateResultFilter();
  bool AcceptsValue(const std::string& value);
  // A text beginning with "#" is read from the profile variable it names
  // (the output stays as it was when there is no such record); any other text
  // is copied.
  void ResolveValue(const std::string& text, std::string& value);
  bool GetVariable(const std::string& name, std::string& value);
  // As above for a name read again and again: its resolution is kept.
  bool GetVariable(cCachedNameRef& name, std::string& value);
  // The profile's variable itself; null without a profile or a record.
  const std::string* FindVariable(cCachedNameRef& name);
  bool SetVariable(const std::string& name, const std::string& value);
  // Clears both flags on the whole subtree.
  void Reset();
  void SetContextRecursive(ScriptContext* context);
  // Sets the context and calls OnAttach, parents before children.
  void SetScriptRecursive(ScriptContext* context);
  void DetachRecursive();
  // Appends the descendants of that type, in pre-order.
  void FindChildrenByType(const std::string& typeName, std::vector<cCommand*>& list);
  // Appends this command's position in its parent, then its parent's, up to
  // the child of the root.
  void GetIndexPath(std::vector<int32_t>& path) const;
  // Called on a root: follows the path from its last element to its first,
  // consuming it; null for a position outside a child list.
  cCommand* FindByIndexPath(std::vector<int32_t>& path);
  void DeleteChildren();
  void BuildChildHints(cHintNode& node);

  cCommand* GetParent() const { return m_parent; }
  const std::vector<std::unique_ptr<cCommand>>& GetChildren() const { return m_children; }
  const std::string& GetResultText() const { return m_resultText; }
  // The values the filter accepted when it was last computed.
  const std::vector<std::string>& GetAcceptedValues() const { return m_acceptedValues; }
  const std::string& GetValue() const { return m_value; }
  ScriptContext* GetContext() const { return m_context; }
  bool IsBlocked() const { return m_blocked; }
  bool IsProcessing() const { return m_processing; }

 protected:
  // The children tried in order as alternatives: the first that does not
  // answer NotTriggered ends the walk.
  CommandStatus RunChildren(cCommand*& waiting);
  const std::string& GetContextLocation() const;
  // The hints of the children a run producing that value would try: the
  // hint walk follows the branch the current game state takes.
  void BuildAcceptingChildHints(const std::string& value, cHintNode& node);
  // Appends a node of that type and name (with the item and position of the
  // hint context) and builds the children's hints below it.
  void BuildNodeAndChildHints(int type, const std::string& name, cHintNode& node);

  // The flags and the filter first: a parent's walk reads them on every
  // child it tries.
  bool m_blocked = false;
  bool m_processing = false;
  std::string m_resultText;
  std::vector<std::string> m_acceptedValues;
  std::string m_value;
  ScriptContext* m_context = nullptr;
  std::vector<std::unique_ptr<cCommand>> m_children;
  cCommand* m_parent = nullptr;
};
