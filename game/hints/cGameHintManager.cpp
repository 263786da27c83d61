/*
 * Finds the player's next step by turning the scenario scripts into a weighted graph and taking
 * the first edge of the cheapest route to something useful. Exploration starts at the form's
 * location, reads the current state's hint tree and follows close-ups and location switches into
 * further scripts. Actions whose item has no known source yet are set aside and added after the
 * exploration. The take list and the pending list serve a whole search, while the visited states
 * belong to the location being read.
 */
#include "hints/cGameHintManager.h"

#include <algorithm>
#include <cstdint>

#include "foundation/Log.h"
#include "hints/IHintSources.h"
#include "hints/cHintGraph.h"
#include "location/cLocationForm.h"
#include "scenario/cCommand.h"
#include "scenario/cHintNode.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"

namespace {

// Route weights: an action here beats a close-up's, which beats one a
// location switch away; a location never entered is the last resort.
constexpr int kHintWeightAction = 10;
// Weights add up along a route: an action here costs 10, waiting here 15, an action inside a
// close-up 100 + 10 = 110, and one behind a location switch 1000 + 10 = 1010.
constexpr int kHintWeightWait = 15;
constexpr int kHintWeightCloseUp = 100;
constexpr int kHintWeightSwitch = 1000;
constexpr int kHintWeightPassThrough = 1000;
constexpr int kHintWeightUnvisited = 10000;

cHintAction MakeHintAction(int type, const std::string& object = std::string(), const std::string& item = std::string()) {
  cHintAction action;
  action.type = type;
  action.object = object;
  action.item = item;
  return action;
}

// The types present in a subtree as bits (hlNone is bit 0), so one walk
// answers every "does it hold" question about it.
uint32_t HintTypeBit(int type) { return type >= hlNone && type <= hlPassThrough ? 1u << (type + 1) : 0u; }

uint32_t HintTypeMask(const cHintNode& node) {
  uint32_t mask = HintTypeBit(node.type);
  for (const cHintNode& child : node.children) mask |= HintTypeMask(child);
  return mask;
}

bool HintMaskHas(uint32_t mask, int type) { return (mask & HintTypeBit(type)) != 0; }

// The action record is reused on purpose: fields set for an earlier entry
// stay in the later ones.
void HintActionsFromNode(const cHintNode& node, uint32_t mask, std::vector<cHintAction>& actions, bool forced) {
  cHintAction action = MakeHintAction(node.type, node.name, node.item);
  // A nameless node gives the player nothing to point at. AddWaitEdges forces it through because
  // there it only matters that some action exists.
  if (action.object.empty() && !forced) return;
  if (HintMaskHas(mask, hlSwitchLocation)) {
    action.type = hlSwitchLocation;
    // The Find results here are used unchecked, which relies on the mask having been built from
    // this same node.
    action.target = cHintNode::Find(node, hlSwitchLocation)->item;
    action.cursor = HintMaskHas(mask, hlCursor) ? cHintNode::Find(node, hlCursor)->name : "down";
    actions.push_back(action);
  }
  if (HintMaskHas(mask, hlOpenSubLocAny)) {
    action.type = hlOpenSubLocAny;
    action.target = cHintNode::Find(node, hlOpenSubLocAny)->name;
    actions.push_back(action);
  }
  // Both kinds become a plain action, so a node holding both adds two entries.
  for (int type : {hlMinigame, hlPickup}) {
    if (!HintMaskHas(mask, type)) continue;
    action.type = hlAction;
    actions.push_back(action);
  }
  // A take-and-apply in the subtree replaces the plain action instead of adding to it.
  if (HintMaskHas(mask, hlTakeAndApply)) {
    action.type = hlTakeAndApply;
    action.item = cHintNode::Find(node, hlTakeAndApply)->item;
    actions.push_back(action);
  } else if (HintMaskHas(mask, hlAction)) {
    action.type = hlAction;
    actions.push_back(action);
  }
  if (HintMaskHas(mask, hlPassThrough)) {
    action.type = hlPassThrough;
    action.item = cHintNode::Find(node, hlPassThrough)->item;
    actions.push_back(action);
  }
}

void CollectHintActions(const cHintNode& node, std::vector<cHintAction>& actions, bool forced) {
  // The mark stops the entries this node would give itself or for its plain children. Click and
  // use children are still entered and judged by their own marks.
  const bool disabled = cHintNode::Contains(node, hlDisableHint);
  if (node.IsUseNode()) {
    if (!disabled) HintActionsFromNode(node, HintTypeMask(node), actions, forced);
    return;
  }
  for (const cHintNode& child : node.children) {
    const uint32_t mask = HintTypeMask(child);
    // Clicks and uses below are collected where they sit.
    if (HintMaskHas(mask, hlClick) || HintMaskHas(mask, hlUse))
      CollectHintActions(child, actions, forced);
    else if (!disabled)
      HintActionsFromNode(child, mask, actions, forced);
  }
}

bool IsHintDisablingNode(const cHintNode& node) {
  // A close-up with "_ispy_" in its name counts as disabling, just like an explicit
  // hlDisableActive.
  return node.type == hlDisableActive ||
         (node.type == hlOpenSubLocAny && node.name.find("_ispy_") != std::string::npos);
}

const cHintNode* FindHintDisablingNode(const cHintNode& node) {
  if (IsHintDisablingNode(node)) return &node;
  for (const cHintNode& child : node.children)
    if (const cHintNode* found = FindHintDisablingNode(child)) return found;
  return nullptr;
}

void CollectHintDisabledNames(const cHintNode& node, std::vector<std::string>& names) {
  if (node.IsUseNode()) {
    // A disabling node without a name is recorded under the name of the use node around it.
    if (const cHintNode* found = FindHintDisablingNode(node)) names.push_back(found->name.empty() ? node.name : found->name);
    return;
  }
  if (node.type == hlDisableActive && !node.name.empty()) {
    names.push_back(node.name);
    return;
  }
  for (const cHintNode& child : node.children) CollectHintDisabledNames(child, names);
}

// The command's hint tree under an empty root.
cHintNode BuildHintTree(cCommand& command) {
  ResetHintContext();
  cHintNode root;
  command.BuildHints(root);
  return root;
}

// These are the goals of a search. A location switch is only a step on a route, so a location with
// nothing to do in it is not suggested for its own sake.
bool IsHintCandidate(const cHintAction& action) {
  switch (action.type) {
    case hlIspy:
    case hlTakeAndApply:
    case hlAction:
    case hlWait:
      return true;
    case hlOpenSubLocAny:
      // A hidden-object list was started there.
      return GetHintSources().HasIspyRecord(action.target);
    default:
      return false;
  }
}

}  // namespace

cGameHintManager::cGameHintManager(cLocationForm* form) : m_form(form) {}

bool cGameHintManager::FindAction(const std::string& item, cHintAction& action) const {
  for (const cHintAction& entry : m_takeList) {
    if (entry.target != item) continue;
    action = entry;
    return true;
  }
  return false;
}

int cGameHintManager::BuildGraph(cHintGraph& graph) {
  int start = graph.AddVertex(m_form ? m_form->GetName() : std::string());
  // Both lists describe a single search; entries left from an earlier one would let actions
  // through on outdated item sources.
  m_takeList.clear();
  m_pendingItemActions.clear();
  ExploreLocation(start, graph);
  AddPendingItemEdges(graph);
  return start;
}

// The exploration is one pass, so a take-and-apply may turn up after the
// action that needs its item; the order of a script's clicks must not decide.
void cGameHintManager::AddPendingItemEdges(cHintGraph& graph) {
  // Adding an edge may explore a new location and so bring new item sources, which is why passes
  // repeat until one adds nothing. Whatever is still pending then has no known source and stays
  // out of the graph.
  for (bool added = true; added;) {
    added = false;
    std::vector<std::pair<int, cHintAction>> pending;
    // AddActionEdge can append to the member list through ParseState, so the loop walks a
    // swapped-out copy; iterating the member itself could leave its iterators invalid.
    pending.swap(m_pendingItemActions);
    for (const auto& [vertex, action] : pending) {
      cHintAction source;
      if (!FindAction(action.item, source)) {
        m_pendingItemActions.emplace_back(vertex, action);
        continue;
      }
      AddActionEdge(vertex, action, graph);
      added = true;
    }
  }
}

bool cGameHintManager::ExploreLocation(int vertex, cHintGraph& graph) {
  const std::string name = graph.GetVertexName(vertex);
  cScenarioScript* script = GetScenarioScriptStorage()->GetScript(name);
  if (m_verbose) DK_LOG("--- [ Looking hint @ %30s ] ---------", name.c_str());
  if (!script) {
    if (m_verbose) DK_LOG("--- [ No script at @ %30s ] ----------", name.c_str());
    return false;
  }
  if (!script->IsLoaded()) {
    // A script that is not loaded has no states to read, so the location gets one plain action at
    // the highest weight and its exploration ends here.
    graph.AddEdge(vertex, graph.AddVertex(name), MakeHintAction(hlAction), kHintWeightUnvisited);
    if (m_verbose) {
      DK_LOG(" * Location script not loaded - mark as unvisited (with hlAction)");
      DK_LOG("--- [ Finished hint @ %30s ] ---------", name.c_str());
    }
    return true;
  }
  // State names are only unique within a script, so each location starts with an empty set.
  m_visitedStates.clear();
  // The current state is read before "on_run". In the second call ParseState stands left of "||
  // result", so a success here cannot short-circuit it away.
  bool result = ParseState(vertex, *script, script->GetCurrentStateName(), graph);
  // "on_run" runs each time the location is shown; an open one has run it.
  if (!GetHintSources().IsLocationOpen(name) && script->FindState("on_run"))
    result = ParseState(vertex, *script, "on_run", graph) || result;
  if (m_verbose) DK_LOG("--- [ Finished hint @ %30s ] ---------", name.c_str());
  return result;
}

void cGameHintManager::AddWaitEdges(int vertex, cCommand& state, cHintGraph& graph) {
  std::vector<cCommand*> running;
  state.CollectProcessing(running);
  for (cCommand* command : running) {
    cHintNode root = BuildHintTree(*command);
    // What a running command will hand over counts as an item source too, even when no wait edge
    // follows.
    CollectTakeAndApply(root, nullptr);
    std::vector<cHintAction> actions;
    CollectHintActions(root, actions, true);
    std::vector<std::string> disabled;
    CollectHintDisabledNames(root, disabled);
    // Waiting is worth suggesting only if the running command holds some action and disables
    // nothing.
    if (actions.empty() || !disabled.empty()) continue;
    graph.AddEdge(vertex, graph.AddVertex(std::string()), MakeHintAction(hlWait), kHintWeightWait);
    if (m_verbose) DK_LOG("    * In-processing commands found!");
  }
}

void cGameHintManager::CollectStateActions(const std::string& stateName, const cHintNode& root, uint32_t mask,
                                           std::vector<cHintAction>& actions) {
  // The set-up states count only where the script marks an action.
  if ((stateName == "startup" || stateName == "firstrun") && !HintMaskHas(mask, hlAction)) return;
  CollectHintActions(root, actions, false);
  if (HintMaskHas(mask, hlIspy)) actions.push_back(MakeHintAction(hlIspy, root.name, root.item));
}

bool cGameHintManager::ParseState(int vertex, cScenarioScript& script, const std::string& stateName,
                                  cHintGraph& graph) {
  // The name is recorded before the state is read, so states that switch to each other end the
  // recursion: after a and b, the switch back to a is not followed.
  m_visitedStates.insert(stateName);
  if (m_verbose) DK_LOG("    State: %s", stateName.c_str());
  cStateDeclarationCmd* state = script.FindState(stateName);
  if (!state) return false;
  AddWaitEdges(vertex, *state, graph);
  cHintNode root = BuildHintTree(*state);
  // Sources are collected before the actions are checked, so an item given in this state already
  // serves the actions of the same state.
  CollectTakeAndApply(root, nullptr);
  const uint32_t mask = HintTypeMask(root);
  std::vector<cHintAction> actions;
  CollectStateActions(stateName, root, mask, actions);
  const cHintNode* switchNode = HintMaskHas(mask, hlSwitchState) ? cHintNode::Find(root, hlSwitchState) : nullptr;
  if (actions.empty() && !switchNode) return false;
  if (m_verbose) {
    for (const cHintAction& action : actions)
      DK_LOG("    * %s (%s) at \"%s\" with \"%s\"", GetHintTypeName(action.type), action.target.c_str(),
             action.object.c_str(), action.item.c_str());
    DK_LOG("   --- Parsing hints ----------------------------------------");
  }
  for (const cHintAction& action : actions) {
    cHintAction source;
    // An action gets its edge at once if it needs no item, if the player holds the item or if a
    // source for it has been seen; otherwise it waits for AddPendingItemEdges.
    if (!action.item.empty() && !GetHintSources().HasItem(action.item) && !FindAction(action.item, source)) {
      m_pendingItemActions.emplace_back(vertex, action);
      continue;
    }
    AddActionEdge(vertex, action, graph);
  }
  // Each state of a location is read once per exploration.
  if (switchNode && !m_visitedStates.count(switchNode->name)) ParseState(vertex, script, switchNode->name, graph);
  return true;
}

void cGameHintManager::AddActionEdge(int vertex, const cHintAction& action, cHintGraph& graph) {
  switch (action.type) {
    case hlOpenSubLocAny:
      AddMoveEdge(vertex, action, kHintWeightCloseUp, graph);
      break;
    case hlSwitchLocation:
      AddMoveEdge(vertex, action, kHintWeightSwitch, graph);
      break;
    case hlIspy:
    case hlAction:
      // The unnamed end vertex is not explored, so the action closes its route.
      graph.AddEdge(vertex, graph.AddVertex(std::string()), action, kHintWeightAction);
      break;
    case hlPassThrough:
      graph.AddEdge(vertex, graph.AddVertex(std::string()), action, kHintWeightPassThrough);
      break;
    default:
      break;
  }
}

// A location met for the first time is explored at once; its visits must not
// hide states of this location that have the same names.
void cGameHintManager::AddMoveEdge(int vertex, const cHintAction& action, int weight, cHintGraph& graph) {
  int target = graph.FindVertex(action.target);
  // A known location only gets another edge. This is what ends the exploration when locations lead
  // to each other.
  if (target != cHintGraph::kNullVertex) {
    graph.AddEdge(vertex, target, action, weight);
    return;
  }
  // The vertex is added before its location is explored, so a link back to it from deeper down
  // finds it instead of exploring it again.
  target = graph.AddVertex(action.target);
  graph.AddEdge(vertex, target, action, weight);
  std::set<std::string> visited = m_visitedStates;
  ExploreLocation(target, graph);
  m_visitedStates = std::move(visited);
}

void cGameHintManager::CollectTakeAndApply(const cHintNode& node, const cHintNode* click) {
  if (click && node.type == hlTakeAndApply) {
    cHintAction entry = MakeHintAction(hlTakeAndApply, click->name);
    // The entry's object is the click that yields the item, and its target is the take-and-apply
    // node's name, the field FindAction compares.
    entry.target = node.name;
    m_takeList.push_back(entry);
  }
  // The outermost click is kept on the way down, and clicks nested in it do not replace it. A
  // take-and-apply outside any click is not recorded.
  if (!click && node.type == hlClick) click = &node;
  for (const cHintNode& child : node.children) CollectTakeAndApply(child, click);
}

bool cGameHintManager::FindNextAction(std::vector<cHintAction>& actions, bool verbose) {
  m_verbose = verbose;
  cHintGraph graph;
  const int start = BuildGraph(graph);
  m_verbose = false;
  std::vector<cHintGraph::Edge> candidates;
  for (const cHintGraph::Edge& edge : graph.GetEdges()) {
    const cHintAction& action = edge.data->action;
    if (!IsHintCandidate(action)) continue;
    candidates.push_back(edge);
    if (verbose && action.type != hlOpenSubLocAny)
      DK_LOG("+ Adding action: %s(%s), use \"%s\" on \"%s\"", GetHintTypeName(action.type), action.target.c_str(),
             action.item.c_str(), action.object.c_str());
  }
  std::vector<int> distances;
  std::vector<int> predecessors;
  graph.ShortestPaths(start, distances, predecessors);
  if (candidates.empty()) return false;
  // The nearest goal comes first, measured from the start to the edge's end. Equal distances fall
  // back to the order of the actions, and full ties keep the graph's edge order.
  std::stable_sort(candidates.begin(), candidates.end(), [&](const cHintGraph::Edge& left, const cHintGraph::Edge& right) {
    if (distances[left.target] != distances[right.target]) return distances[left.target] < distances[right.target];
    return left.data->action < right.data->action;
  });
  // The walk back below stops at the vertex right after the start, so the answer is the first step
  // and not the goal: for an action inside a close-up it is opening the close-up. The test against
  // the vertex itself stops the loop at one that is its own predecessor.
  int target = candidates.front().target;
  // An unreachable target has no route to walk back.
  if (distances[target] == cHintGraph::kInfiniteDistance) return false;
  while (predecessors[target] != start && predecessors[target] != target) target = predecessors[target];
  // Several edges may join the same two vertices; the first one listed becomes the answer.
  for (const cHintGraph::Edge& edge : graph.GetOutEdges(predecessors[target])) {
    if (edge.target != target) continue;
    cHintAction answer = edge.data->action;
    if (answer.type == hlTakeAndApply) answer.type = hlAction;
    // At most one action is appended, and entries the caller already had stay in the list.
    actions.push_back(answer);
    return true;
  }
  return false;
}
