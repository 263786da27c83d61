#pragma once
// The modal profile list: the name list of cProfileList on a modal form.

#include <string>

#include "frontend/cProfileList.h"
#include "scene/cGameForm.h"

class cProfileListForm : public cModalForm, public cProfileList {
 public:
  cProfileListForm(const std::string& name, cGameObject* parent) : cModalForm(name, parent), cProfileList(static_cast<cGameObject&>(*this)) {}
};
