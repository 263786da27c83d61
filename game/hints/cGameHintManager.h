#pragma once
// The hint search of one location form: reads the hint trees of the scripts
// of every location reachable from here, turns them into a graph (locations
// as vertices, actions as weighted edges), and answers with the first step
// toward the cheapest action. A fresh graph is built for every search; only
// the take list (known ways to obtain items) and the visited states remain
// until the next one. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hints/cHintAction.h"

class cCommand;
class cHintGraph;
class cLocationForm;
class cScenarioScript;
struct cHintNode;

class cGameHintManager {
 public:
  explicit cGameHintManager(cLocationForm* form);

  // True with exactly one action appended when a next step exists; never an
  // hlTakeAndApply. With verbose, the search is logged.
  bool FindNextAction(std::vector<cHintAction>& actions, bool verbose);
  // Adds the start vertex (the form's location), empties the take list and
  // explores from there; returns the start vertex.
  int BuildGraph(cHintGraph& graph);
  bool ExploreLocation(int vertex, cHintGraph& graph);
  bool ParseState(int vertex, cScenarioScript& script, const std::string& stateName, cHintGraph& graph);
  // The first take-list entry that gives the item.
  bool FindAction(const std::string& item, cHintAction& action) const;

  const std::vector<cHintAction>& GetTakeList() const { return m_takeList; }
  const std::set<std::string>& GetVisitedStates() const { return m_visitedStates; }

 private:
  // One wait edge per waiting command whose tree holds an action and hides
  // nothing.
  void AddWaitEdges(int vertex, cCommand& state, cHintGraph& graph);
  void CollectStateActions(const std::string& stateName, const cHintNode& root, uint32_t mask,
                           std::vector<cHintAction>& actions);
  void AddActionEdge(int vertex, const cHintAction& action, cHintGraph& graph);
  void AddMoveEdge(int vertex, const cHintAction& action, int weight, cHintGraph& graph);
  void CollectTakeAndApply(const cHintNode& node, const cHintNode* click);
  // Item actions met before the place that gives their item, added once the
  // rest of the graph is known.
  void AddPendingItemEdges(cHintGraph& graph);

  bool m_verbose = false;
  cLocationForm* m_form = nullptr;
  std::set<std::string> m_visitedStates;
  std::vector<cHintAction> m_takeList;
  std::vector<std::pair<int, cHintAction>> m_pendingItemActions;  // vertex, action
};
