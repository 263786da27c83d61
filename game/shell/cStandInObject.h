#pragma once
// A scene object of a game type whose class has not been written yet: a
// plain object that answers its type name, so scenes that name the type
// load with the right names, parents and children.

#include <string>

#include "scene/cGameObject.h"

class cStandInObject : public cGameObject {
 public:
  // typeName must outlive the object (the registration table's literals do).
  cStandInObject(const char* typeName, const std::string& name, cGameObject* parent)
      : cGameObject(name, parent), m_typeName(typeName) {}

  const char* GetTypeName() const override { return m_typeName; }

 private:
  const char* m_typeName;
};
