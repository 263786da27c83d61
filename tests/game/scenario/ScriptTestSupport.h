#pragma once
// Command types under names no script uses, a log capture and tree builders
// for the script tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ConfigTestSupport.h"
#include "foundation/XmlUtils.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"
#include "scenario/cCommand.h"
#include "scenario/cCommandFactory.h"

namespace scripttest {

// Answers the statuses its items list, one per Update, repeating the last
// ("done" without items); an item's "arg" becomes the value it produces.
// Counts its starts and keeps its item names in order.
class cTestStepCmd : public cCommand {
 public:
  void Start() override { ++starts; }
  CommandStatus Update() override {
    ++updates;
    if (steps.empty()) return CommandStatus::Done;
    const Step& step = steps[next < steps.size() ? next : steps.size() - 1];
    ++next;
    m_value = step.value;
    return step.status;
  }
  void ParseItem(const cXmlNode& node) override {
    std::string name = XmlGetAttribute(&node, "name", "");
    items.push_back(name);
    static const char* const kStatusNames[] = {"running", "done", "not_triggered", "finished"};
    for (int i = 0; i < 4; ++i)
      if (name == kStatusNames[i]) steps.push_back({static_cast<CommandStatus>(i), XmlGetAttribute(&node, "arg", "")});
  }
  bool Parse(const cXmlNode& node) override {
    hintNeutral = XmlGetAttribute(&node, "hint_neutral", "") == "true";
    return cCommand::Parse(node);
  }
  std::string GetName() const override { return "test_step"; }
  bool IsHintNeutral() const override { return hintNeutral; }

  struct Step {
    CommandStatus status;
    std::string value;
  };
  std::vector<Step> steps;
  size_t next = 0;
  std::vector<std::string> items;
  int starts = 0;
  int updates = 0;
  bool hintNeutral = false;
};

class cTestBrokenCmd : public cTestStepCmd {
 public:
  bool Parse(const cXmlNode& node) override { return false; }
};

// A state root: done at once, never blocked.
class cTestRootCmd : public cCommand {
 public:
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Done; }
  void SetBlocked(bool blocked) override {}
  std::string GetName() const override { return "test_root"; }
};

// Named "click" for the hint rules; its attribute "name" is the item it needs.
class cTestClickCmd : public cTestRootCmd {
 public:
  bool Parse(const cXmlNode& node) override {
    m_item = XmlGetAttribute(&node, "name", "");
    return cCommand::Parse(node);
  }
  std::string GetName() const override { return "click"; }
  std::string GetRequiredItem() const override { return m_item; }

 private:
  std::string m_item;
};

inline void RegisterTestCommands() {
  cCommandFactory* factory = GetCommandFactory();
  if (factory->FindIndex("test_step") >= 0) return;
  factory->Register("test_step", &NewCommand<cTestStepCmd>);
  factory->Register("test_broken", &NewCommand<cTestBrokenCmd>);
  factory->Register("test_click", &NewCommand<cTestClickCmd>);
}

using cfgtest::LogCapture;

// The captured lines as "level:message".
inline std::vector<std::string> LoggedLines() {
  std::vector<std::string> lines;
  for (const cfgtest::CapturedLine& line : LogCapture::Lines())
    lines.push_back(std::to_string(line.level) + ":" + line.message);
  return lines;
}

// One state element parsed under a test root.
inline std::unique_ptr<cTestRootCmd> ParseState(const cXmlNode& state, bool* ok = nullptr) {
  RegisterTestCommands();
  auto root = std::make_unique<cTestRootCmd>();
  bool parsed = root->Parse(state);
  if (ok) *ok = parsed;
  return root;
}

// A tree from the text of one state element.
inline std::unique_ptr<cTestRootCmd> ParseStateText(const std::string& xml) {
  cXmlDocument document;
  EXPECT_TRUE(document.ParseText(xml)) << xml;
  return ParseState(document.GetRoot());
}

inline cTestStepCmd* Step(cCommand* command, std::initializer_list<int> path) {
  for (int position : path) command = command->GetChildren().at(position).get();
  return dynamic_cast<cTestStepCmd*>(command);
}

// The stream's bytes as lower-case hex pairs separated by spaces.
inline std::string Hex(const cMemoryStream& stream) {
  std::string text;
  char byte[4];
  for (uint32_t i = 0; i < stream.GetSize(); ++i) {
    snprintf(byte, sizeof byte, i ? " %02x" : "%02x", stream.GetData()[i]);
    text += byte;
  }
  return text;
}

inline cMemoryStream Bytes(const std::string& hex) {
  cMemoryStream stream;
  std::istringstream in(hex);
  unsigned value;
  while (in >> std::hex >> value) {
    uint8_t byte = static_cast<uint8_t>(value);
    stream.Write(&byte, 1);
  }
  stream.Seek(0, cStream::soBegin);
  return stream;
}

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/script/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace scripttest
