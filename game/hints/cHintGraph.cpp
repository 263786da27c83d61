/*
 * Wraps a Boost adjacency list behind plain integer indices and small edge structs, so callers
 * never handle a Boost type. Vertices and edges go in first; ShortestPaths then answers over what
 * has been added so far. The edges handed out point into the graph's own storage, so they must not
 * outlive the graph they came from.
 */
#include "hints/cHintGraph.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "foundation/Log.h"

namespace {

struct sHintVertexData {
  std::string name;
};

// Out- and in-edges in vectors keep insertion order; the edge data lives in
// the list, so its address is stable.
using HintBoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS, sHintVertexData,
                                             cHintGraph::EdgeProperty, boost::no_property, boost::listS>;
using HintBoostEdge = boost::graph_traits<HintBoostGraph>::edge_descriptor;

// Narrows Boost's unsigned indices to int and points at the stored property instead of copying it.
cHintGraph::Edge MakeHintGraphEdge(const HintBoostGraph& graph, const HintBoostEdge& edge) {
  return {static_cast<int>(boost::source(edge, graph)), static_cast<int>(boost::target(edge, graph)), &graph[edge]};
}

// Gives GetVertexName something to return by reference when the index is out of range.
const std::string kNoHintVertexName;

}  // namespace

struct cHintGraph::Impl {
  HintBoostGraph graph;

  // Turns down kNullVertex and other negative indices as well as those past the end, so the read
  // methods can take an unchecked index.
  bool IsVertex(int vertex) const { return vertex >= 0 && static_cast<size_t>(vertex) < boost::num_vertices(graph); }
};

cHintGraph::cHintGraph() : m_impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
cHintGraph::~cHintGraph() = default;

int cHintGraph::AddVertex(const std::string& name) {
  return static_cast<int>(boost::add_vertex(sHintVertexData{name}, m_impl->graph));
}

int cHintGraph::FindVertex(const std::string& name) const {
  const HintBoostGraph& graph = m_impl->graph;
  // Counting up from 0 makes the oldest vertex win when a name was added twice.
  for (size_t vertex = 0; vertex < boost::num_vertices(graph); ++vertex)
    if (graph[vertex].name == name) return static_cast<int>(vertex);
  return kNullVertex;
}

cHintGraph::Edge cHintGraph::AddEdge(int source, int target, const cHintAction& action, int weight) {
  // The null vertex as an unsigned index would grow the list to billions.
  if (source < 0 || target < 0) {
    DK_ERROR("cHintGraph::AddEdge: no vertex %d -> %d", source, target);
    return {};
  }
  // An end past the last vertex resizes the vertex list first: with 3 vertices, an edge from 0 to
  // 5 leaves 6.
  auto added = boost::add_edge(static_cast<size_t>(source), static_cast<size_t>(target), EdgeProperty{action, weight},
                               m_impl->graph);
  return MakeHintGraphEdge(m_impl->graph, added.first);
}

size_t cHintGraph::GetVertexCount() const { return boost::num_vertices(m_impl->graph); }

const std::string& cHintGraph::GetVertexName(int vertex) const {
  return m_impl->IsVertex(vertex) ? m_impl->graph[static_cast<size_t>(vertex)].name : kNoHintVertexName;
}

std::vector<cHintGraph::Edge> cHintGraph::GetEdges() const {
  std::vector<Edge> list;
  for (auto [at, end] = boost::edges(m_impl->graph); at != end; ++at) list.push_back(MakeHintGraphEdge(m_impl->graph, *at));
  return list;
}

std::vector<cHintGraph::Edge> cHintGraph::GetOutEdges(int vertex) const {
  std::vector<Edge> list;
  if (!m_impl->IsVertex(vertex)) return list;
  for (auto [at, end] = boost::out_edges(static_cast<size_t>(vertex), m_impl->graph); at != end; ++at)
    list.push_back(MakeHintGraphEdge(m_impl->graph, *at));
  return list;
}

std::vector<cHintGraph::Edge> cHintGraph::GetInEdges(int vertex) const {
  std::vector<Edge> list;
  if (!m_impl->IsVertex(vertex)) return list;
  for (auto [at, end] = boost::in_edges(static_cast<size_t>(vertex), m_impl->graph); at != end; ++at)
    list.push_back(MakeHintGraphEdge(m_impl->graph, *at));
  return list;
}

void cHintGraph::ShortestPaths(int start, std::vector<int>& distances, std::vector<int>& predecessors) const {
  const HintBoostGraph& graph = m_impl->graph;
  const size_t count = boost::num_vertices(graph);
  // Filled before the start is checked, so an invalid start still yields full-length lists:
  // infinite distances, and each vertex its own predecessor.
  distances.assign(count, kInfiniteDistance);
  std::vector<size_t> parents(count);
  for (size_t vertex = 0; vertex < count; ++vertex) parents[vertex] = vertex;
  if (m_impl->IsVertex(start)) {
    // Weights must be 0 or more; Boost throws on a negative one it meets. Edges 0 to 1 of weight 2
    // and 1 to 2 of weight 3 give, from 0, the distances 0, 2, 5 and the predecessors 0, 0, 1.
    boost::dijkstra_shortest_paths(graph, static_cast<size_t>(start),
                                   boost::predecessor_map(parents.data())
                                       .distance_map(distances.data())
                                       .weight_map(boost::get(&EdgeProperty::weight, graph))
                                       .distance_inf(kInfiniteDistance)
                                       .distance_zero(0));
  }
  predecessors.assign(parents.begin(), parents.end());
}
