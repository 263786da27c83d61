/*
 * Looks up each child's name in a map and calls the handler found.
 */
#include "foundation/cXmlHandlerMap.h"

#include "foundation/cXmlDocument.h"

void cXmlHandlerMap::Register(const std::string& name, Handler handler) {
  m_handlers[name] = std::make_shared<Handler>(std::move(handler));
}

void cXmlHandlerMap::Dispatch(cXmlDocument& document) const { Dispatch(document.GetRoot()); }

void cXmlHandlerMap::Dispatch(cXmlNode& root) const {
  // The next sibling is read after the handler returns, so handlers must not delete or detach
  // their element.
  for (cXmlNode* child = root.GetFirstChild(); child; child = child->GetNext()) {
    const auto it = m_handlers.find(child->GetName());
    if (it != m_handlers.end() && *it->second) (*it->second)(*child);
  }
}
