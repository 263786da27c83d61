/*
 * Keeps a tree of heap-allocated nodes in which children and attributes are two separate sibling
 * lists using the same link fields. Adding a child detaches it from its old parent before it is
 * linked, and deleting a node unlinks it before its subtree is freed. Parent pointers must always
 * match the list a node is in, because Detach uses them to repair the list head.
 */
#include "foundation/cXmlNode.h"

#include <utility>

cXmlNode::cXmlNode(const std::string& name) : m_name(name) {}

// A node deleted on its own leaves its parent's list intact.
cXmlNode::~cXmlNode() {
  Detach();
  Destroy();
}

void cXmlNode::Destroy() {
  ClearChildren();
  std::string().swap(m_name);
  std::string().swap(m_value);
}

// The head is passed by reference so one function serves both lists. Each append walks to the end,
// so its cost grows with the list.
void cXmlNode::AppendTo(cXmlNode*& first, cXmlNode* node) {
  node->m_next = nullptr;
  if (!first) {
    node->m_previous = nullptr;
    first = node;
    return;
  }
  cXmlNode* last = first;
  while (last->m_next) last = last->m_next;
  last->m_next = node;
  node->m_previous = last;
}

void cXmlNode::Detach() {
  // A node does not record whether it is a child or an attribute, so both heads are checked; only
  // one can match.
  if (m_parent) {
    if (m_parent->m_firstChild == this) m_parent->m_firstChild = m_next;
    if (m_parent->m_firstAttribute == this) m_parent->m_firstAttribute = m_next;
    if (m_previous) m_previous->m_next = m_next;
    if (m_next) m_next->m_previous = m_previous;
  }
  m_parent = m_next = m_previous = nullptr;
}

cXmlNode* cXmlNode::AddChild(cXmlNode* node) {
  if (!node || node == this) return node;
  node->Detach();
  node->m_parent = this;
  AppendTo(m_firstChild, node);
  return node;
}

cXmlNode* cXmlNode::AddChild(const std::string& name) { return AddChild(new cXmlNode(name)); }

// Duplicate names are not refused; FindAttribute then returns the earliest.
cXmlNode* cXmlNode::AddAttribute(const std::string& name) {
  auto* attribute = new cXmlNode(name);
  attribute->m_parent = this;
  AppendTo(m_firstAttribute, attribute);
  return attribute;
}

cXmlNode* cXmlNode::AddAttribute(const std::string& name, const std::string& value) {
  cXmlNode* attribute = AddAttribute(name);
  attribute->m_value = value;
  return attribute;
}

cXmlNode* cXmlNode::FindAttribute(const std::string& name) const {
  for (cXmlNode* a = m_firstAttribute; a; a = a->m_next)
    if (a->m_name == name) return a;
  return nullptr;
}

cXmlNode* cXmlNode::FindDirectChild(const std::string& name) const {
  for (cXmlNode* c = m_firstChild; c; c = c->m_next)
    if (c->m_name == name) return c;
  return nullptr;
}

cXmlNode* cXmlNode::FindChild(const std::string& path) const {
  if (path.empty()) return m_firstChild;
  const size_t slash = path.find('\\');
  // For "a\b\c" this looks up "a" and recurses with "b\c". Without a separator, substr takes the
  // whole path.
  cXmlNode* child = FindDirectChild(path.substr(0, slash));
  if (!child || slash == std::string::npos) return child;
  return child->FindChild(path.substr(slash + 1));
}

cXmlNode* cXmlNode::GetOrAddChild(const std::string& path) {
  cXmlNode* node = this;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('\\', start);
    // For "a\b", the first pass takes "a", the second starts at 2 and takes "b", which is then
    // returned.
    const std::string step = path.substr(start, slash == std::string::npos ? slash : slash - start);
    cXmlNode* child = node->FindDirectChild(step);
    node = child ? child : node->AddChild(step);
    if (slash == std::string::npos) return node;
    start = slash + 1;
  }
}

int cXmlNode::CountAttributes() const {
  int n = 0;
  for (cXmlNode* a = m_firstAttribute; a; a = a->m_next) ++n;
  return n;
}

int cXmlNode::CountChildren() const {
  int n = 0;
  for (cXmlNode* c = m_firstChild; c; c = c->m_next) ++n;
  return n;
}

bool cXmlNode::NestsDeeperThan(int limit) const {
  const cXmlNode* node = this;
  int depth = 0;
  for (;;) {
    if (node->m_firstChild) {
      // With limit 1, a child gives depth 1 and passes; a grandchild gives 2 and returns true.
      if (++depth > limit) return true;
      node = node->m_firstChild;
      continue;
    }
    // Climbs until a node has a next sibling. Stopping at the starting node keeps its own siblings
    // out of the walk.
    while (node != this && !node->m_next) {
      node = node->m_parent;
      --depth;
    }
    if (node == this) return false;
    node = node->m_next;
  }
}

void cXmlNode::ClearChildren() {
  // Grandchildren are spliced into the work list before their parent goes,
  // so deeply nested input cannot exhaust the stack here.
  cXmlNode* pending = m_firstChild;
  m_firstChild = nullptr;
  while (cXmlNode* node = pending) {
    pending = node->m_next;
    if (cXmlNode* first = node->m_firstChild) {
      cXmlNode* last = first;
      while (last->m_next) last = last->m_next;
      last->m_next = pending;
      pending = first;
      node->m_firstChild = nullptr;
    }
    // With its links cleared and its children moved away, the node's destructor finds no list to
    // repair and no elements to descend into.
    node->m_parent = node->m_next = node->m_previous = nullptr;
    delete node;
  }
  while (cXmlNode* attribute = m_firstAttribute) {
    m_firstAttribute = attribute->m_next;
    attribute->m_parent = attribute->m_next = attribute->m_previous = nullptr;
    delete attribute;
  }
}

void cXmlNode::Swap(cXmlNode& other) {
  if (&other == this) return;
  std::swap(m_firstChild, other.m_firstChild);
  std::swap(m_firstAttribute, other.m_firstAttribute);
  std::swap(m_name, other.m_name);
  std::swap(m_value, other.m_value);
  // The lists changed owner, so each moved node must point to its new parent, or a later Detach
  // would repair the wrong list.
  for (cXmlNode* c = m_firstChild; c; c = c->m_next) c->m_parent = this;
  for (cXmlNode* a = m_firstAttribute; a; a = a->m_next) a->m_parent = this;
  for (cXmlNode* c = other.m_firstChild; c; c = c->m_next) c->m_parent = &other;
  for (cXmlNode* a = other.m_firstAttribute; a; a = a->m_next) a->m_parent = &other;
}
