/*
 * Checks the directed, weighted graph that carries hint actions on its edges. Vertices are added
 * by name and addressed by the index they get, and edges refer to those indices. The tests cover
 * lookup by name, the order in which edges are listed, growth through an edge to a high index, and
 * shortest paths with their predecessors. Actions are told apart by their object name alone, which
 * serves as a label for the edge.
 */
#include "hints/cHintGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/cHintNode.h"

namespace {

cHintAction HintGraphAction(const std::string& object) {
  cHintAction action;
  action.type = hlAction;
  action.object = object;
  return action;
}

// Reduces edges to their labels, keeping the order of the list, so that one comparison checks both
// content and order.
std::vector<std::string> EdgeObjects(const std::vector<cHintGraph::Edge>& edges) {
  std::vector<std::string> objects;
  for (const cHintGraph::Edge& edge : edges) objects.push_back(cHintGraph::GetEdgeProperty(edge).action.object);
  return objects;
}

// One name out of object, item and target is enough to make an action non-empty. Type and cursor
// are filled in every case, including the empty one, so neither of them counts.
TEST(HintGraph, AnActionIsEmptyOnlyWhenItNamesNothing) {
  struct sEmptyCase {
    const char* object;
    const char* item;
    const char* target;
    bool empty;
  };
  const sEmptyCase cases[] = {
      {"", "", "", true}, {"door", "", "", false}, {"", "key", "", false}, {"", "", "hall", false}};
  for (const sEmptyCase& c : cases) {
    cHintAction action;
    action.type = hlAction;
    action.object = c.object;
    action.item = c.item;
    action.target = c.target;
    action.cursor = "hand";  // the cursor names nothing
    EXPECT_EQ(action.IsEmpty(), c.empty) << c.object << "|" << c.item << "|" << c.target;
  }
}

// Names need not be unique: the second "A" gets its own index 2, while a lookup still returns 0.
// Indices are handed out from 0 in order of adding.
TEST(HintGraph, VerticesByNameKeepTheFirstAndAnEmptyGraphFindsNone) {
  cHintGraph graph;
  EXPECT_EQ(graph.FindVertex("A"), cHintGraph::kNullVertex);
  EXPECT_EQ(graph.AddVertex("A"), 0);
  EXPECT_EQ(graph.AddVertex("B"), 1);
  EXPECT_EQ(graph.AddVertex("A"), 2);
  EXPECT_EQ(graph.GetVertexCount(), 3u);
  EXPECT_EQ(graph.FindVertex("A"), 0);
  EXPECT_EQ(graph.FindVertex("a"), cHintGraph::kNullVertex) << "byte for byte";
}

// The weights 100, 1000 and 10 on the edges leaving A show that the lists are not sorted by
// weight. Parallel edges stay separate, and the loop on A is listed both as outgoing and as
// incoming.
TEST(HintGraph, EdgesComeBackInInsertionOrderWithTheirData) {
  cHintGraph graph;
  const int a = graph.AddVertex("A");
  const int b = graph.AddVertex("B");
  graph.AddEdge(a, b, HintGraphAction("first"), 100);
  graph.AddEdge(b, a, HintGraphAction("back"), 7);
  graph.AddEdge(a, b, HintGraphAction("parallel"), 1000);
  graph.AddEdge(a, a, HintGraphAction("loop"), 10);
  EXPECT_EQ(EdgeObjects(graph.GetEdges()), (std::vector<std::string>{"first", "back", "parallel", "loop"}));
  EXPECT_EQ(EdgeObjects(graph.GetOutEdges(a)), (std::vector<std::string>{"first", "parallel", "loop"}));
  EXPECT_EQ(EdgeObjects(graph.GetInEdges(b)), (std::vector<std::string>{"first", "parallel"}));
  EXPECT_EQ(EdgeObjects(graph.GetInEdges(a)), (std::vector<std::string>{"back", "loop"}));
  const cHintGraph::Edge back = graph.GetEdges()[1];
  EXPECT_EQ(cHintGraph::GetSource(back), b);
  EXPECT_EQ(cHintGraph::GetTarget(back), a);
  EXPECT_EQ(cHintGraph::GetEdgeProperty(back).weight, 7);
}

TEST(HintGraph, AnEdgeBeyondTheLastVertexGrowsTheListAndTheNullVertexAddsNothing) {
  cHintGraph graph;
  graph.AddVertex("A");
  // With only vertex 0 present, an edge to index 3 creates vertices 1 to 3, which makes four. The
  // target has no name.
  ASSERT_TRUE(graph.AddEdge(0, 3, HintGraphAction("far"), 10));
  ASSERT_EQ(graph.GetVertexCount(), 4u);
  EXPECT_EQ(graph.GetVertexName(3), "");
  EXPECT_EQ(EdgeObjects(graph.GetInEdges(3)), (std::vector<std::string>{"far"}));

  // The result of a failed lookup can be passed on directly: the edge is refused at either end,
  // and neither vertices nor edges grow.
  EXPECT_FALSE(graph.AddEdge(graph.FindVertex("missing"), 0, HintGraphAction("null"), 10));
  EXPECT_FALSE(graph.AddEdge(0, cHintGraph::kNullVertex, HintGraphAction("null"), 10));
  EXPECT_EQ(graph.GetVertexCount(), 4u);
  EXPECT_EQ(graph.GetEdges().size(), 1u);
}

// A route of 100 + 10 beats a direct 1000; the unreachable keep infinity and
// are their own predecessors.
TEST(HintGraph, ShortestPathsFollowTheWeights) {
  cHintGraph graph;
  const int start = graph.AddVertex("A");
  const int closeUp = graph.AddVertex("A_cu");
  const int far = graph.AddVertex("B");
  const int lost = graph.AddVertex("lost");
  graph.AddEdge(start, far, HintGraphAction("door"), 1000);
  graph.AddEdge(start, closeUp, HintGraphAction("lens"), 100);
  graph.AddEdge(closeUp, far, HintGraphAction("hole"), 10);
  // Edges are one-way, so this one lets "lost" reach the start but not the reverse; "lost" stays
  // at infinity.
  graph.AddEdge(lost, start, HintGraphAction("way back"), 1);
  std::vector<int> distances;
  std::vector<int> predecessors;
  graph.ShortestPaths(start, distances, predecessors);
  EXPECT_EQ(distances, (std::vector<int>{0, 100, 110, cHintGraph::kInfiniteDistance}));
  // Walking back from B gives 2, 1, 0 and stops at a vertex that is its own predecessor. An
  // unreachable vertex looks the same, so only its distance tells it from the start.
  EXPECT_EQ(predecessors, (std::vector<int>{start, start, closeUp, lost}));
}

}  // namespace
