#pragma once
// "thread": "run" names the stepping thread while one of its children runs,
// "kill" ends the threads of a name, "is_working" answers "true" or "false"
// for the children by whether a thread of that name runs.

#include <cstdint>
#include <string>

#include "scenario/cCommand.h"

class cThreadCmd : public cCommand {
 public:
  enum eMode : int32_t { kRun = 0, kKill = 1, kIsWorking = 2 };

  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  CommandStatus Run(cCommand*& waiting) override;
  std::string GetName() const override { return "thread"; }
  std::string GetThreadName() const override { return m_threadName; }
  void BuildHints(cHintNode& node) override;

  int32_t GetMode() const { return m_mode; }

 private:
  bool IsNamedThreadRunning() const;

  int32_t m_mode = kRun;
  std::string m_threadName;
};
