#pragma once
// Calls a handler for each top-level element of a document by element name.

#include <functional>
#include <map>
#include <memory>
#include <string>

class cXmlNode;
class cXmlDocument;

class cXmlHandlerMap {
 public:
  using Handler = std::function<void(cXmlNode& element)>;

  // Replaces an earlier handler of the same name.
  void Register(const std::string& name, Handler handler);
  // Each child of the root in document order goes to the handler of its
  // name; children without one are skipped.
  void Dispatch(cXmlDocument& document) const;
  void Dispatch(cXmlNode& root) const;

 private:
  std::map<std::string, std::shared_ptr<Handler>> m_handlers;
};
