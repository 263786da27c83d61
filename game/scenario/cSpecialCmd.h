#pragma once
// "special": the old name of "command"; it warns each time it starts.

#include <string>

#include "scenario/cCommandCmd.h"

class cSpecialCmd : public cCommandCmd {
 public:
  void Start() override;
  std::string GetName() const override { return "special"; }
};
