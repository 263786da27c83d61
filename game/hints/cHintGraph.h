#pragma once
// The directed multigraph of the hint search: locations as vertices (a name
// each, addressed by index in insertion order), actions as edges with a
// weight. Parallel edges and loops are allowed; every list comes back in
// insertion order. Built for one search and thrown away. The graph library
// stays inside the .cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hints/cHintAction.h"

class cHintGraph {
 public:
  static constexpr int kNullVertex = -1;
  // What Dijkstra gives a vertex it cannot reach.
  static constexpr int kInfiniteDistance = 2147483647;

  struct EdgeProperty {
    cHintAction action;
    int weight = 0;
  };
  // An edge as the read access gives it; the data stays in place while the
  // graph lives.
  struct Edge {
    int source = kNullVertex;
    int target = kNullVertex;
    const EdgeProperty* data = nullptr;
    explicit operator bool() const { return data != nullptr; }
  };

  cHintGraph();
  ~cHintGraph();
  cHintGraph(const cHintGraph&) = delete;
  cHintGraph& operator=(const cHintGraph&) = delete;

  // Always a new vertex, also when one of that name exists.
  int AddVertex(const std::string& name);
  // The first vertex of that name, or kNullVertex (linear: a few dozen
  // locations).
  int FindVertex(const std::string& name) const;
  // An index beyond the last vertex first grows the list (empty names); a
  // negative index is refused (logged, null edge).
  Edge AddEdge(int source, int target, const cHintAction& action, int weight);

  size_t GetVertexCount() const;
  const std::string& GetVertexName(int vertex) const;
  std::vector<Edge> GetEdges() const;
  std::vector<Edge> GetOutEdges(int vertex) const;
  std::vector<Edge> GetInEdges(int vertex) const;
  static int GetSource(const Edge& edge) { return edge.source; }
  static int GetTarget(const Edge& edge) { return edge.target; }
  static const EdgeProperty& GetEdgeProperty(const Edge& edge) { return *edge.data; }

  // Shortest distances over the edge weights from the start, and each
  // vertex's predecessor (itself for the start and the unreachable).
  void ShortestPaths(int start, std::vector<int>& distances, std::vector<int>& predecessors) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
