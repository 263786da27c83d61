#pragma once
// Commands that describe themselves as given hint nodes, for the hint search's
// tests and bench until the click, location and close-up commands land. No
// test framework here: the bench includes it too.

#include <cstdlib>
#include <string>

#include "foundation/XmlUtils.h"
#include "scenario/cCommand.h"
#include "scenario/cCommandFactory.h"
#include "scenario/cHintNode.h"

namespace hinttest {

// "test_node": one node of the attributes' type (a number), name and item,
// with the children's nodes below it. Never fires in play.
class cTestNodeCmd : public cCommand {
 public:
  bool Parse(const cXmlNode& node) override {
    m_type = std::atoi(XmlGetAttribute(&node, "type", "-1").c_str());
    m_nodeName = XmlGetAttribute(&node, "name", "");
    m_item = XmlGetAttribute(&node, "item", "");
    return cCommand::Parse(node);
  }
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::NotTriggered; }
  std::string GetName() const override { return "test_node"; }
  void BuildHints(cHintNode& node) override {
    cHintNode& added = node.children.emplace_back();
    added.Init(m_type, m_nodeName, m_item, GetHintContext().position);
    BuildChildHints(added);
  }

 private:
  int m_type = hlNone;
  std::string m_nodeName;
  std::string m_item;
};

// "test_hclick", named "click" for the hint rules: a click on the attribute
// "object" needing the attribute "item", described as the click describes
// itself: an hlUse node (hlClick without an item) with its reaction below,
// the hint context set around the walk.
class cTestHintClickCmd : public cCommand {
 public:
  bool Parse(const cXmlNode& node) override {
    m_object = XmlGetAttribute(&node, "object", "");
    m_item = XmlGetAttribute(&node, "item", "");
    return cCommand::Parse(node);
  }
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::NotTriggered; }
  void SetBlocked(bool blocked) override {}
  std::string GetName() const override { return "click"; }
  std::string GetRequiredItem() const override { return m_item; }
  void BuildHints(cHintNode& node) override {
    HintContext& context = GetHintContext();
    const HintContext saved = context;
    context.object = m_object;
    context.item = m_item;
    cHintNode& added = node.children.emplace_back();
    added.Init(m_item.empty() ? hlClick : hlUse, m_object, m_item, context.position);
    BuildChildHints(added);
    context = saved;
  }

 private:
  std::string m_object;
  std::string m_item;
};

// "test_busy": waits for ever once run.
class cTestBusyCmd : public cCommand {
 public:
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Running; }
  std::string GetName() const override { return "test_busy"; }
};

inline void RegisterHintCommands() {
  cCommandFactory* factory = GetCommandFactory();
  if (factory->FindIndex("test_node") >= 0) return;
  factory->Register("test_node", &NewCommand<cTestNodeCmd>);
  factory->Register("test_hclick", &NewCommand<cTestHintClickCmd>);
  factory->Register("test_busy", &NewCommand<cTestBusyCmd>);
}

}  // namespace hinttest
