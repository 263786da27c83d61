#pragma once
// The registry of "xml" resources and a handle holding one reference to one.

#include <string>

#include "resources/cNamedResourceMap.h"

class cResourceXml;

class cXmlResourceCache {
 public:
  static cNamedResourceMap& Instance();
  // One reference added (the first loads the document); null when the name
  // is empty or unknown.
  static cResourceXml* Find(const std::string& name);
};

class cXmlResourceRef {
 public:
  cXmlResourceRef() = default;
  explicit cXmlResourceRef(const char* name) { Load(name); }
  ~cXmlResourceRef();
  cXmlResourceRef(const cXmlResourceRef&) = delete;
  cXmlResourceRef& operator=(const cXmlResourceRef&) = delete;

  // Holds the named resource (one reference) and releases the previous one;
  // null when the name is not found.
  void Load(const char* name);
  void Assign(const std::string& name);
  void Reset();

  cResourceXml* Get() const { return m_resource; }
  cResourceXml* operator->() const { return m_resource; }
  explicit operator bool() const { return m_resource != nullptr; }

 private:
  cResourceXml* m_resource = nullptr;
};
