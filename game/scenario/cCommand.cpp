/*
 * Runs, filters, saves and describes the shared tree of script commands. A thread enters through
 * RunFromThread, which calls Run; Run drives Start and Update, then offers m_value to the children
 * until one fires or waits. A waiting command marks itself as processing and blocks its ancestors,
 * so other walks pass that branch by until it completes. Trees are built by Parse and need a
 * context before location names resolve. Hint building walks the same tree without running it and
 * passes the item and position through one shared record.
 */
#include "scenario/cCommand.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "foundation/cStream.h"
#include "foundation/cXmlNode.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cCachedNameRef.h"
#include "scenario/cCommandFactory.h"
#include "scenario/cHintNode.h"
#include "scenario/cObjectRef.h"
#include "scenario/cStateDeclarationCmd.h"

HintContext& GetHintContext() {
  static HintContext context;
  return context;
}

void ResetHintContext() {
  HintContext& context = GetHintContext();
  context.object.clear();
  context.item.clear();
  context.position = cVector3();
}

cCommand::~cCommand() = default;

CommandStatus cCommand::Run(cCommand*& waiting) {
  // Another thread waits inside this branch.
  if (m_blocked && !m_processing) return CommandStatus::NotTriggered;
  // Start belongs to the first step only; while the command waits, later steps go straight to
  // Update.
  if (!m_processing) Start();
  CommandStatus status = Update();
  if (status == CommandStatus::Running) {
    SetBlocked(true);
    m_processing = true;
    waiting = this;
    return CommandStatus::Running;
  }
  // NotTriggered and Finished both end the command here without trying its children.
  if (status != CommandStatus::Done) {
    m_processing = false;
    return status;
  }
  // Ancestors are released before the children run; a child that has to wait blocks them again.
  if (m_blocked) SetBlocked(false);
  m_processing = false;
  // Set before the children are walked, so that a deeper command can overwrite it with itself.
  waiting = this;
  if (m_children.empty()) return CommandStatus::Finished;
  return RunChildren(waiting);
}

CommandStatus cCommand::RunChildren(cCommand*& waiting) {
  CommandStatus result = CommandStatus::NotTriggered;
  for (const std::unique_ptr<cCommand>& child : m_children) {
    if (child->m_blocked || !child->AcceptsValue(m_value)) continue;
    OnBeforeChild();
    CommandStatus status = child->Run(waiting);
    if (status == CommandStatus::Running) return CommandStatus::Running;
    if (status == CommandStatus::Done || status == CommandStatus::Finished) return CommandStatus::Finished;
    result = status;
  }
  // When no child accepts the value or fires, the answer is NotTriggered even though this command
  // did its own work, so its parent goes on to the next alternative.
  return result;
}

// Virtual on each level, so an override that does nothing shields everything above it from the
// flag.
void cCommand::SetBlocked(bool blocked) {
  m_blocked = blocked;
  if (m_parent) m_parent->SetBlocked(blocked);
}

bool cCommand::CanRun() { return m_parent ? m_parent->CanRun() : true; }

// Clears this command and its ancestors; children and siblings keep their flags.
void cCommand::Stop() {
  m_processing = false;
  m_blocked = false;
  if (m_parent) m_parent->Stop();
}

cCommand* cCommand::RunFromThread() {
  cCommand* waiting = nullptr;
  CommandStatus status = Run(waiting);
  // A command that does not fire leaves the pointer null, and the thread then continues at the
  // command it stepped.
  if (!waiting) waiting = this;
  if (IScriptProfile* profile = GetScriptProfile()) {
    // Built once: this runs on every step of every thread.
    static const std::string kGlobal = "global";
    static const std::string kForceExit = "sys_force_exit";
    // Put back after every step, whatever its status, so a raised flag does not last beyond the
    // step.
    profile->GetVariable(kGlobal, kForceExit) = "false";
  }
  if (status == CommandStatus::Finished || status == CommandStatus::NotTriggered) {
    // The frame is done: the thread learns so by getting its top frame's state.
    if (!m_context || !m_context->form) return nullptr;
    return m_context->form->GetLogic().GetState(std::string());
  }
  return waiting;
}

void cCommand::UpdateResultFilter() {
  m_acceptedValues.clear();
  std::string text;
  // The text starts empty, so a "#" name without a record leaves a filter that accepts only the
  // empty value.
  ResolveValue(m_resultText, text);
  SplitString(text, ", ", m_acceptedValues);
  // The list is never left empty: AcceptsValue takes an empty list as not yet computed. A command
  // without "result" thus accepts "" and refuses a value such as "yes".
  if (m_acceptedValues.empty()) m_acceptedValues.emplace_back();
}

bool cCommand::AcceptsValue(const std::string& value) {
  // Every rule's filter is tried on every walk: a literal one is split once.
  if (m_acceptedValues.empty() || (!m_resultText.empty() && m_resultText[0] == '#')) UpdateResultFilter();
  for (const std::string& accepted : m_acceptedValues)
    if (accepted == value) return true;
  return false;
}

void cCommand::ResolveValue(const std::string& text, std::string& value) {
  if (!text.empty() && text[0] == '#')
    GetVariable(text.substr(1), value);
  else
    value = text;
}

const std::string& cCommand::GetContextLocation() const {
  static const std::string kNoLocation;
  return m_context ? m_context->locationName : kNoLocation;
}

bool cCommand::GetVariable(const std::string& name, std::string& value) {
  cCachedNameRef ref(name);
  return GetVariable(ref, value);
}

bool cCommand::GetVariable(cCachedNameRef& name, std::string& value) {
  const std::string* variable = FindVariable(name);
  if (!variable) return false;
  value = *variable;
  return true;
}

const std::string* cCommand::FindVariable(cCachedNameRef& name) {
  IScriptProfile* profile = GetScriptProfile();
  return profile ? name.FindVariable(*profile, GetContextLocation()) : nullptr;
}

// False means only that there is no profile. Readers can find no variable, but this path writes
// through the reference the profile returns.
bool cCommand::SetVariable(const std::string& name, const std::string& value) {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return false;
  cObjectRef ref;
  ref.ResolveName(GetContextLocation(), name);
  profile->GetVariable(ref.m_locationName, ref.m_path) = value;
  return true;
}

bool cCommand::Parse(const cXmlNode& node) {
  m_resultText = XmlGetAttribute(&node, "result", "");
  for (const cXmlNode* child = node.GetFirstChild(); child; child = child->GetNext()) {
    if (child->GetName() == "item") {
      ParseItem(*child);
      continue;
    }
    // Unregistered names (the state root's among them) are skipped silently.
    std::unique_ptr<cCommand> command(GetCommandFactory()->Create(child->GetName()));
    if (!command) continue;
    if (!command->Parse(*child)) {
      DK_LOG("Error: command '%s' unknown.\n", child->GetName().c_str());
      return false;
    }
    // Linked only after the child has parsed, so code in Parse or ParseItem cannot rely on
    // reaching its ancestors.
    command->m_parent = this;
    m_children.push_back(std::move(command));
  }
  return true;
}

// Writes the tree in pre-order with no child counts, so Load works only on a tree of the same
// shape and types.
void cCommand::Save(cStream& stream) const {
  StreamWriteString(stream, GetName());
  StreamWriteBool(stream, m_blocked);
  StreamWriteBool(stream, m_processing);
  for (const std::unique_ptr<cCommand>& child : m_children) child->Save(stream);
}

bool cCommand::Load(cStream& stream) {
  std::string name;
  if (!StreamReadString(stream, name) || name != GetName()) return false;
  uint8_t flags[2];
  // Both flags are read before either is assigned, so a short record changes neither.
  if (stream.Read(flags, sizeof flags) != sizeof flags) return false;
  m_blocked = flags[0] != 0;
  m_processing = flags[1] != 0;
  // Children loaded before a failing one keep their new flags; a caller that goes on after false
  // has to deal with a partly restored tree.
  for (const std::unique_ptr<cCommand>& child : m_children)
    if (!child->Load(stream)) return false;
  return true;
}

void cCommand::Reset() {
  m_blocked = false;
  m_processing = false;
  for (const std::unique_ptr<cCommand>& child : m_children) child->Reset();
}

// Changes the pointer without calling the attach hooks; SetScriptRecursive is the one that runs
// them.
void cCommand::SetContextRecursive(ScriptContext* context) {
  m_context = context;
  for (const std::unique_ptr<cCommand>& child : m_children) child->SetContextRecursive(context);
}

void cCommand::SetScriptRecursive(ScriptContext* context) {
  m_context = context;
  // At this moment the descendants still hold their previous context.
  OnAttach();
  for (const std::unique_ptr<cCommand>& child : m_children) child->SetScriptRecursive(context);
}

void cCommand::DetachRecursive() {
  OnDetach();
  for (const std::unique_ptr<cCommand>& child : m_children) child->DetachRecursive();
}

void cCommand::FindChildrenByType(const std::string& typeName, std::vector<cCommand*>& list) {
  for (const std::unique_ptr<cCommand>& child : m_children) {
    if (child->GetName() == typeName) list.push_back(child.get());
    child->FindChildrenByType(typeName, list);
  }
}

// The third child of the root's first child appends 2, then 0. FindByIndexPath takes 0 from the
// back first, then 2, and arrives at the same command. A root appends nothing.
void cCommand::GetIndexPath(std::vector<int32_t>& path) const {
  for (const cCommand* command = this; command->m_parent; command = command->m_parent) {
    const auto& siblings = command->m_parent->m_children;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [command](const std::unique_ptr<cCommand>& sibling) { return sibling.get() == command; });
    path.push_back(static_cast<int32_t>(found - siblings.begin()));
  }
}

cCommand* cCommand::FindByIndexPath(std::vector<int32_t>& path) {
  cCommand* command = this;
  while (!path.empty()) {
    int32_t position = path.back();
    path.pop_back();
    // Stops with the path partly consumed, so the caller cannot reuse it after a null result.
    if (position < 0 || static_cast<size_t>(position) >= command->m_children.size()) return nullptr;
    command = command->m_children[position].get();
  }
  return command;
}

void cCommand::DeleteChildren() { m_children.clear(); }

void cCommand::CollectProcessing(std::vector<cCommand*>& list) {
  if (m_processing) list.push_back(this);
  for (const std::unique_ptr<cCommand>& child : m_children) child->CollectProcessing(list);
}

// The base only forwards the call, so an override that does not forward cuts off its descendants.
void cCommand::OnLeave() {
  for (const std::unique_ptr<cCommand>& child : m_children) child->OnLeave();
}

void cCommand::BuildHints(cHintNode& node) { BuildNodeAndChildHints(hlAction, std::string(), node); }

void cCommand::BuildNodeAndChildHints(int type, const std::string& name, cHintNode& node) {
  const HintContext& context = GetHintContext();
  // The reference stays valid because the walk below adds to this node's own children and not to
  // the list that holds it.
  cHintNode& added = node.children.emplace_back();
  added.Init(type, name, context.item, context.position);
  BuildChildHints(added);
}

void cCommand::BuildChildHints(cHintNode& node) {
  // Most children add one node: growing once spares moving whole subtrees.
  node.children.reserve(node.children.size() + m_children.size());
  for (const std::unique_ptr<cCommand>& child : m_children) child->BuildHints(node);
  if (!m_children.empty() || IsHintNeutral()) return;
  // A leaf below a "click" that needs an item stands for using that item.
  // A state root is never a "click"; skipping it spares a name per leaf.
  for (const cCommand* ancestor = m_parent; ancestor && ancestor->m_parent; ancestor = ancestor->m_parent) {
    if (ancestor->GetName() != "click") continue;
    std::string item = ancestor->GetRequiredItem();
    if (!item.empty()) node.children.emplace_back().Init(hlAction, std::string(), item, cVector3());
    // Only the nearest "click" counts: one without an item adds nothing, and the search does not
    // go on to an outer one.
    return;
  }
}

// Looks at the filters alone: unlike RunChildren, it also includes blocked children.
void cCommand::BuildAcceptingChildHints(const std::string& value, cHintNode& node) {
  for (const std::unique_ptr<cCommand>& child : m_children)
    if (child->AcceptsValue(value)) child->BuildHints(node);
}

void cCommand::Describe(std::string& text) {
  // Recomputing fills the list with at least one entry, which makes front() valid; further
  // accepted values are not shown.
  UpdateResultFilter();
  text += "result=" + m_acceptedValues.front() + " " + GetName();
  if (m_processing) text += " processing";
  if (m_blocked) text += " blocked";
}
