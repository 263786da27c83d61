/*
 * Turns a pending press into a value that selects which child reaction runs. Update checks the
 * press and the item in hand, then takes either the clicked path or, for an item used in a
 * close-up, the first usable object the children list. That value goes through the children's
 * result filters in the base class. The hint half walks the same children and filters, and adds a
 * node for each reachable target, from live objects or from the profile's stored states.
 */
#include "scenario/cClick.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/XmlUtils.h"
#include "hints/IHintSources.h"
#include "location/cCloseUpCloser.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cHintNode.h"
#include "scenario/cObjectRef.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

namespace {

cGamePanelBase* ClickGamePanel() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetPanel() : nullptr;
}

// False while the cursor is outside the close-up's background during an
// armed press: then no target is chosen.
bool ClickInsideCloseUp(cLocationForm& form) {
  cCloseUpCloser* closer = form.GetCloser();
  // Without a closer there is no background to leave, so the cursor counts as inside.
  return !closer || closer->IsInside();
}

// Null is a valid argument and means not usable. A visible object whose effective alpha has faded
// to 0.0001 or less is refused too.
bool IsClickTargetUsable(cGameObject* object) {
  return object && object->IsVisible() && object->GetTransform().GetEffectiveAlpha() > 0.0001f &&
         IsClickEnabled(object);
}

cVector3 ClickWorldPosition(cGameObject* object) {
  // The fourth row of the world matrix holds the translation.
  const cMatrix4& world = object->GetTransform().m_world;
  return cVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

}  // namespace

bool cClick::Parse(const cXmlNode& node) {
  m_itemName = XmlGetAttribute(&node, "name", "");
  // The order of the marks matters: "*+key" sets both flags and leaves "key", while "+*key" sets
  // only the exact flag and leaves "*key" as the item name.
  if (!m_itemName.empty() && m_itemName[0] == '*') {
    m_itemName.erase(0, 1);
    m_noHint = true;
  }
  if (!m_itemName.empty() && m_itemName[0] == '+') {
    m_itemName.erase(0, 1);
    m_exactTarget = true;
  }
  return cCommand::Parse(node);
}

CommandStatus cClick::Update() {
  cLocationForm* form = m_context ? m_context->form : nullptr;
  if (!form) return CommandStatus::NotTriggered;
  cGameLogic& logic = form->GetLogic();
  if (!logic.HasPendingPress()) return CommandStatus::NotTriggered;
  cGamePanelBase* panel = ClickGamePanel();
  // The lens cursor skips the item test. Without a panel the hand counts as empty, so only a click
  // with no item name can pass.
  if (!logic.IsLensCursor() && (panel ? panel->GetSelectedName() : std::string()) != m_itemName)
    return CommandStatus::NotTriggered;
  std::string target;
  if (UsesCloseUpRule(*form, panel)) {
    target = FindCloseUpTarget();
    if (target.empty()) return CommandStatus::NotTriggered;
  } else {
    target = logic.GetClickedPath();
  }
  // m_value is cleared by each Start, while m_clickedObject keeps the last target and goes into
  // the save.
  m_value = target;
  m_clickedObject = target;
  DK_LOG("Clicked on: %s", target.c_str());
  return m_value.empty() ? CommandStatus::NotTriggered : CommandStatus::Done;
}

// When this holds, the press position is tested only against the close-up's background, and the
// target comes from the children's lists instead of the object under the cursor.
bool cClick::UsesCloseUpRule(cLocationForm& form, cGamePanelBase* panel) const {
  return !m_exactTarget && !form.GetLogic().IsLensCursor() && form.GetParentLocation() && !form.IsIspyName() &&
         panel && panel->HasSelectedItem() && !panel->IsMouseOverInventory();
}

std::string cClick::FindCloseUpTarget() {
  if (!ClickInsideCloseUp(*m_context->form)) return std::string();
  for (const std::unique_ptr<cCommand>& child : m_children) {
    // The children's walk would skip a blocked child, so its objects must not be chosen as the
    // target.
    if (child->IsBlocked()) continue;
    child->UpdateResultFilter();
    for (const std::string& value : child->GetAcceptedValues()) {
      cObjectRef ref;
      ref.Resolve(GetContextLocation(), value);
      // Returns the listed text and not the resolved path, because the child's filter compares the
      // value with that same text.
      if (IsClickTargetUsable(ref.m_object)) return value;
    }
  }
  return std::string();
}

std::vector<std::string> cClick::GetTargetNames() {
  std::vector<std::string> names;
  for (const std::unique_ptr<cCommand>& child : m_children) {
    // Recomputed here because a "#" filter follows a variable that may have changed since the last
    // walk.
    child->UpdateResultFilter();
    for (const std::string& value : child->GetAcceptedValues())
      if (!value.empty()) names.push_back(value);
  }
  return names;
}

// Runs only after a child's filter has accepted the target, so a press that no reaction accepts is
// not marked consumed by this command.
void cClick::OnBeforeChild() {
  if (m_context && m_context->form) m_context->form->GetLogic().SetClickConsumed();
}

void cClick::Save(cStream& stream) const {
  StreamWriteString(stream, m_clickedObject);
  cCommand::Save(stream);
}

bool cClick::Load(cStream& stream) {
  // Must mirror the order in Save. A failure here returns before the flags are touched.
  if (!StreamReadString(stream, m_clickedObject)) return false;
  return cCommand::Load(stream);
}

void cClick::Describe(std::string& text) {
  cCommand::Describe(text);
  text += " " + m_itemName;
}

void cClick::BuildHints(cHintNode& node) {
  HintContext& context = GetHintContext();
  // Clicks can be nested: the whole record is put back at the end so that an outer click goes on
  // with its own item and object.
  const HintContext saved = context;
  context.item = m_itemName;
  for (const std::unique_ptr<cCommand>& child : m_children) {
    child->UpdateResultFilter();
    // A copy: building a child's hints may recompute its filter.
    const std::vector<std::string> values = child->GetAcceptedValues();
    for (const std::string& value : values) {
      cObjectRef ref;
      ref.Resolve(GetContextLocation(), value);
      // An object that resolves gives live hints. One that does not gives stored hints only while
      // its location is not open; in an open location it is simply absent and adds nothing.
      if (ref.m_object)
        BuildTargetHints(*child, value, node);
      else if (!GetHintSources().IsLocationOpen(GetContextLocation()))
        BuildStoredTargetHints(*child, value, node);
    }
  }
  context = saved;
}

void cClick::BuildTargetHints(cCommand& child, const std::string& value, cHintNode& node) {
  cLocationForm* form = m_context ? m_context->form : nullptr;
  if (!form) return;
  std::vector<cGameObject*> targets;
  // One value may match several objects, and each usable one gets its own node with its own
  // position.
  form->CollectObjects(value, targets);
  HintContext& context = GetHintContext();
  for (cGameObject* target : targets) {
    if (!IsClickEnabled(target) || !target->IsVisible()) continue;
    context.object = value;
    context.position = ClickWorldPosition(target);
    if (!m_noHint) AppendTargetNode(child, node, false);
  }
}

// A location that is not loaded still offers its targets, from the object
// states its record stored.
void cClick::BuildStoredTargetHints(cCommand& child, const std::string& value, cHintNode& node) {
  cObjectRef ref;
  ref.ResolveName(GetContextLocation(), value);
  IScriptProfile* profile = GetScriptProfile();
  // Each condition must hold in the stored record: the location is known, and the object was last
  // clickable and visible.
  if (!profile || !profile->HasLocation(ref.m_locationName) ||
      !profile->GetLastClickEnable(ref.m_locationName, ref.m_path) ||
      !profile->GetLastVisibility(ref.m_locationName, ref.m_path))
    return;
  HintContext& context = GetHintContext();
  context.object = value;
  // No object is loaded to take a position from, so the node gets the origin.
  context.position = cVector3(0, 0, 0);
  if (!m_noHint) AppendTargetNode(child, node, true);
}

// keepEmpty: the child's hints go straight below the target's node, which
// stays even when they are none.
void cClick::AppendTargetNode(cCommand& child, cHintNode& node, bool keepEmpty) {
  HintContext& context = GetHintContext();
  // Copied because building the child's hints may write to the shared record, and the node or the
  // next target still needs these values.
  const std::string item = context.item;
  const cVector3 position = context.position;
  const int type = item.empty() ? hlClick : hlUse;
  if (keepEmpty) {
    cHintNode& added = node.children.emplace_back();
    added.Init(type, context.object, item, position);
    child.BuildHints(added);
    context.item = item;
    context.position = position;
    return;
  }
  cHintNode fresh;
  child.BuildHints(fresh);
  context.item = item;
  context.position = position;
  // The child had nothing to offer, so the target adds no node at all.
  if (fresh.type == hlNone && fresh.children.empty()) return;
  cHintNode& added = node.children.emplace_back();
  added.Init(type, context.object, item, position);
  if (!fresh.children.empty()) {
    added.children.push_back(std::move(fresh));
  } else {
    // The child gave its node a type but put nothing below it: the target stays in the tree with a
    // disabling node as its only child.
    cHintNode& disabled = added.children.emplace_back();
    disabled.Init(hlDisableHint, context.object, std::string(), position);
  }
}
