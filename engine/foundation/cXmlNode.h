#pragma once
// One node of the XML model: an element or an attribute. A node owns its
// child elements and its attributes; both are doubly linked sibling lists in
// document order. Text is kept as bytes (UTF-8 by convention).

#include <string>

// Elements nested more levels than this below the node a walk starts from
// are refused by every reader and writer that walks a tree by recursion
// (binary XML, scene compiling): deeper trees only come from damaged or
// hostile data and would exhaust the stack. Parsing text and freeing trees
// are iterative and take any depth.
constexpr int kXmlMaxDepth = 512;

class cXmlNode {
 public:
  explicit cXmlNode(const std::string& name = std::string());
  // Unlinks itself from a parent, then frees its subtree and attributes.
  virtual ~cXmlNode();
  cXmlNode(const cXmlNode&) = delete;
  cXmlNode& operator=(const cXmlNode&) = delete;

  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  const std::string& GetValue() const { return m_value; }
  void SetValue(const std::string& value) { m_value = value; }

  cXmlNode* GetParent() const { return m_parent; }
  cXmlNode* GetNext() const { return m_next; }
  cXmlNode* GetPrevious() const { return m_previous; }
  cXmlNode* GetFirstChild() const { return m_firstChild; }
  cXmlNode* GetFirstAttribute() const { return m_firstAttribute; }

  // Takes ownership; detaches the node from its current parent first and
  // appends it at the end of the children. Returns the node.
  cXmlNode* AddChild(cXmlNode* node);
  // Appends a new child element with that name.
  cXmlNode* AddChild(const std::string& name);
  // Appends a new attribute (empty value unless given).
  cXmlNode* AddAttribute(const std::string& name);
  cXmlNode* AddAttribute(const std::string& name, const std::string& value);
  // Unlinks this node from its parent's children or attributes; the caller
  // then owns it.
  void Detach();

  // Exact, case-sensitive name; null when missing.
  cXmlNode* FindAttribute(const std::string& name) const;
  // Path of element names separated by '\'; only the first child of each
  // name is followed. The empty path gives the first child.
  cXmlNode* FindChild(const std::string& path) const;
  // As FindChild, appending every missing step.
  cXmlNode* GetOrAddChild(const std::string& path);

  int CountAttributes() const;
  int CountChildren() const;
  // True when some element lies more than `limit` levels below this one;
  // walks without recursion.
  bool NestsDeeperThan(int limit) const;
  // Deletes all children, then all attributes.
  void ClearChildren();
  // Exchanges children (re-parented), attributes, names and values; parents
  // and siblings stay.
  void Swap(cXmlNode& other);

 private:
  void Destroy();
  cXmlNode* FindDirectChild(const std::string& name) const;
  static void AppendTo(cXmlNode*& first, cXmlNode* node);

  std::string m_name;
  std::string m_value;
  cXmlNode* m_parent = nullptr;
  cXmlNode* m_next = nullptr;
  cXmlNode* m_previous = nullptr;
  cXmlNode* m_firstChild = nullptr;
  cXmlNode* m_firstAttribute = nullptr;
};
