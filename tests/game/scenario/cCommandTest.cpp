/*
 * Exercises the command tree beneath the scripts: parsing from XML, walking, saving, index paths,
 * variables and hints. The test steps take their behaviour from their items and count their starts
 * and updates, so a walk is judged by which commands ran and how often. A walk from the root tries
 * children in order, returns a status and hands back the command it stopped at. A running command
 * stays blocked together with its parents below the root until it is resumed directly. These flags
 * live in the tree, which is why a record can restore a wait.
 */
#include "scenario/cCommand.h"

#include <gtest/gtest.h>

#include "FakeScriptProfile.h"
#include "ScriptTestSupport.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "scenario/cHintNode.h"

using scripttest::cTestRootCmd;
using scripttest::cTestStepCmd;
using scripttest::FakeScriptProfile;
using scripttest::LogCapture;
using scripttest::ParseStateText;
using scripttest::Step;
using scripttest::Hex;
using scripttest::Bytes;

namespace {

// "name[result](children)", checking every child's parent on the way.
std::string DumpTree(const cCommand& command) {
  std::string text = command.GetName() + "[" + command.GetResultText() + "]";
  if (command.GetChildren().empty()) return text;
  text += "(";
  for (const auto& child : command.GetChildren()) {
    EXPECT_EQ(child->GetParent(), &command) << child->GetName();
    // The last child closes the bracket and the others are followed by a space, so a step with two
    // plain children reads "test_step[](test_step[] test_step[])".
    text += DumpTree(*child) + (child == command.GetChildren().back() ? ")" : " ");
  }
  return text;
}

// One state of the parse fixture, parsed under a test root.
std::unique_ptr<cTestRootCmd> ParseFixtureState(const std::string& name, bool& ok) {
  cXmlDocument document;
  EXPECT_TRUE(document.ParseText(scripttest::ReadFixture("parse.xml")));
  for (const cXmlNode* state = document.GetRoot().GetFirstChild(); state; state = state->GetNext())
    if (XmlGetAttribute(state, "name", "") == name) return scripttest::ParseState(*state, &ok);
  // A missing state is reported here and returned as null, so callers check the pointer before
  // they use the tree.
  ADD_FAILURE() << "no state " << name;
  return nullptr;
}

}  // namespace

TEST(CommandParse, BuildsTheTreeAndSkipsUnregisteredElementsSilently) {
  LogCapture log;
  bool ok = false;
  auto root = ParseFixtureState("nested", ok);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(scripttest::LoggedLines().empty());
  EXPECT_EQ(DumpTree(*root),
            "test_root[](test_step[true](test_step[a, b] test_step[#choice](test_step[c d,e])) test_step[])");
  EXPECT_EQ(root->GetParent(), nullptr);
  // These paths run from the root downwards: {0, 1} is the second child of the first child.
  // GetIndexPath, tested further below, lists its indices the other way round.
  EXPECT_EQ(Step(root.get(), {0})->items, (std::vector<std::string>{"done"}));
  EXPECT_EQ(Step(root.get(), {0, 1})->items, (std::vector<std::string>{"running", "done"}));
}

TEST(CommandParse, AFailingChildLogsOncePerEnclosingCommandAndStopsParsing) {
  LogCapture log;
  bool ok = true;
  auto root = ParseFixtureState("failing", ok);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(ok);
  // The failure starts at "test_broken" and passes up through two nested steps, each adding its
  // own line. The test root adds none.
  EXPECT_EQ(scripttest::LoggedLines(), (std::vector<std::string>{"0:Error: command 'test_broken' unknown.\n",
                                                                 "0:Error: command 'test_step' unknown.\n",
                                                                 "0:Error: command 'test_step' unknown.\n"}));
  // What was built before the failure stays; nothing after it is read.
  EXPECT_EQ(DumpTree(*root), "test_root[](test_step[kept])");
}

TEST(CommandResultFilter, SplitsAtCommasAndSpacesAndReadsVariables) {
  FakeScriptProfile profile;
  // The text behind "#v" is split after it has been read, so this value makes the filter accept
  // "x" and "y" but not "x, y".
  profile.records["room"].variables["v"] = "x, y";
  ScriptContext context{"room"};
  // An empty filter accepts just the empty value. A filter of separators alone, such as " , ",
  // splits into nothing and acts the same, and so does a variable or location that does not exist.
  // Case counts: "true" refuses "True".
  struct {
    const char* result;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
  } cases[] = {
      {"", {""}, {"true", " "}},
      {"true", {"true"}, {"", "True"}},
      {"a,b", {"a", "b"}, {"a,b", ""}},
      {"a, b", {"a", "b"}, {"a, b", " b"}},
      {"a b", {"a", "b"}, {"a b"}},
      {" , ", {""}, {" "}},
      {"#v", {"x", "y"}, {"x, y", "#v", ""}},
      {"#missing", {""}, {"#missing"}},
      {"#nowhere.v", {""}, {"x"}},
  };
  for (const auto& c : cases) {
    auto root = ParseStateText(std::string("<s><test_step result=\"") + c.result + "\"/></s>");
    // The context names the location "room", without which "#v" would have no record to be looked
    // up in.
    root->SetContextRecursive(&context);
    cCommand* command = root->GetChildren().at(0).get();
    for (const std::string& value : c.accepted) EXPECT_TRUE(command->AcceptsValue(value)) << c.result << " / " << value;
    for (const std::string& value : c.refused) EXPECT_FALSE(command->AcceptsValue(value)) << c.result << " / " << value;
  }
}

TEST(CommandRun, ChildrenAreAlternativesTriedUntilOneFires) {
  auto root = ParseStateText(
      "<s><test_step><item name=\"not_triggered\"/></test_step><test_step/><test_step/></s>");
  cCommand* waiting = nullptr;
  // The first child is started but does not fire, so the walk goes on. The second fires and ends
  // it, and the third is never reached.
  EXPECT_EQ(root->Run(waiting), CommandStatus::Finished);
  EXPECT_EQ(Step(root.get(), {0})->starts, 1);
  EXPECT_EQ(Step(root.get(), {1})->starts, 1);
  EXPECT_EQ(Step(root.get(), {2})->starts, 0);
  // Although the status is Finished, the out parameter is set: it names the command that fired.
  // Callers have to go by the status to know whether anything still waits.
  EXPECT_EQ(waiting, Step(root.get(), {1}));

  // Every new activation starts the command again.
  EXPECT_EQ(root->Run(waiting), CommandStatus::Finished);
  EXPECT_EQ(Step(root.get(), {1})->starts, 2);
}

TEST(CommandRun, OnlyChildrenAcceptingTheParentsValueRun) {
  // The parent ends with the value "false", so the child that accepts "true" is passed over
  // without a start and the next one runs.
  auto root = ParseStateText(
      "<s><test_step><item name=\"done\" arg=\"false\"/>"
      "<test_step result=\"true\"/><test_step result=\"false\"/></test_step></s>");
  cCommand* waiting = nullptr;
  EXPECT_EQ(root->Run(waiting), CommandStatus::Finished);
  EXPECT_EQ(Step(root.get(), {0, 0})->starts, 0);
  EXPECT_EQ(Step(root.get(), {0, 1})->starts, 1);

  // A status other than Running or Done ends the command without its children.
  auto finished = ParseStateText("<s><test_step><item name=\"finished\"/><test_step/></test_step><test_step/></s>");
  EXPECT_EQ(finished->Run(waiting), CommandStatus::Finished);
  EXPECT_EQ(Step(finished.get(), {0, 0})->starts, 0);
  // The sibling is not tried either: a rule that ends this way counts as the one that fired.
  EXPECT_EQ(Step(finished.get(), {1})->starts, 0);
}

TEST(CommandRun, AWaitingCommandBlocksItsBranchUntilItIsDone) {
  // The three items answer three successive updates. The waiter is therefore Running in the root's
  // walk, Running again when resumed, and finished at the third update.
  auto root = ParseStateText(
      "<s>"
      "  <test_step>"
      "    <test_step><item name=\"running\"/><item name=\"running\"/><item name=\"done\"/>"
      "      <test_step/>"
      "    </test_step>"
      "    <test_step/>"
      "  </test_step>"
      "  <test_step/>"
      "</s>");
  cTestStepCmd* branch = Step(root.get(), {0});
  cTestStepCmd* waiter = Step(root.get(), {0, 0});
  cCommand* waiting = nullptr;
  EXPECT_EQ(root->Run(waiting), CommandStatus::Running);
  EXPECT_EQ(waiting, waiter);
  // Processing marks the waiter alone, while blocked also marks the parents on the way up. The
  // root stays free, or its other rules could not be tried during the wait.
  EXPECT_TRUE(waiter->IsBlocked() && waiter->IsProcessing());
  EXPECT_TRUE(branch->IsBlocked());
  EXPECT_FALSE(branch->IsProcessing());
  EXPECT_FALSE(root->IsBlocked());

  // A new walk of the root skips the blocked branch and fires the next rule.
  waiting = nullptr;
  EXPECT_EQ(root->Run(waiting), CommandStatus::Finished);
  EXPECT_EQ(Step(root.get(), {1})->starts, 1);
  EXPECT_EQ(branch->starts, 1);
  // The skipped branch was not even updated, so a walk from the root never moves a wait forward.
  EXPECT_EQ(waiter->updates, 1);

  // The thread resumes the waiter itself: no new start while it waits.
  EXPECT_EQ(waiter->Run(waiting), CommandStatus::Running);
  EXPECT_EQ(waiter->Run(waiting), CommandStatus::Finished);
  EXPECT_EQ(waiter->starts, 1);
  // Finishing clears the flags up to the branch within the same call that runs the waiter's own
  // child.
  EXPECT_FALSE(waiter->IsBlocked() || waiter->IsProcessing() || branch->IsBlocked());
  EXPECT_EQ(Step(root.get(), {0, 0, 0})->starts, 1);
  // The sibling stays untouched, because the waiter was the alternative that fired.
  EXPECT_EQ(Step(root.get(), {0, 1})->starts, 0);
}

TEST(CommandRun, StopAndResetClearTheFlags) {
  auto root = ParseStateText("<s><test_step><test_step><item name=\"running\"/></test_step></test_step></s>");
  cCommand* waiting = nullptr;
  root->Run(waiting);
  std::vector<cCommand*> processing;
  root->CollectProcessing(processing);
  // The blocked parent is not collected, just the command that is really waiting.
  EXPECT_EQ(processing, (std::vector<cCommand*>{waiting}));

  // Stop is called on the waiter and has to free its parent too.
  waiting->Stop();
  EXPECT_FALSE(waiting->IsProcessing() || waiting->IsBlocked() || waiting->GetParent()->IsBlocked());

  // This run sets the flags again for Reset. It depends on the Stop above: a branch still blocked
  // would be skipped.
  root->Run(waiting);
  root->Reset();
  EXPECT_FALSE(waiting->IsProcessing() || waiting->IsBlocked() || waiting->GetParent()->IsBlocked());
}

TEST(CommandRun, RunFromThreadKeepsTheWaiterAndClearsTheForceExitFlag) {
  FakeScriptProfile profile;
  auto root = ParseStateText("<s><test_step><item name=\"running\"/><item name=\"done\"/></test_step></s>");
  // A reference into the profile, so what a run does to the variable shows up here. It is set to
  // "true" before both runs to prove that each one clears it, whether the command waits or
  // finishes.
  std::string& forceExit = profile.GetVariable("global", "sys_force_exit");
  forceExit = "true";
  // The returned command is the one the thread has to resume next; null means that nothing is left
  // to resume.
  cCommand* next = root->RunFromThread();
  EXPECT_EQ(next, root->GetChildren().at(0).get());
  EXPECT_EQ(forceExit, "false");

  forceExit = "true";
  EXPECT_EQ(next->RunFromThread(), nullptr);  // finished; no form to name the next state
  EXPECT_EQ(forceExit, "false");
}

namespace {

// Root idle, branch blocked, its child waiting, a last rule idle.
const char* const kRecordTree =
    "<s><test_step><test_step><item name=\"running\"/></test_step></test_step><test_step/></s>";
// A name is stored as a four-byte length, low byte first, followed by that many bytes.
const char* const kRoot = "09 00 00 00 74 65 73 74 5f 72 6f 6f 74";
const char* const kStep = "09 00 00 00 74 65 73 74 5f 73 74 65 70";

std::unique_ptr<cTestRootCmd> RunRecordTree() {
  auto root = ParseStateText(kRecordTree);
  cCommand* waiting = nullptr;
  // The local pointer can be dropped, since the flags that matter are kept in the tree.
  root->Run(waiting);
  return root;
}

}  // namespace

TEST(CommandRecord, SavesNamesAndFlagsInPreOrder) {
  auto root = RunRecordTree();
  cMemoryStream stream;
  root->Save(stream);
  // Two bytes follow each name, blocked and then processing: the branch has 01 00, the waiter 01
  // 01. No child counts are written, so a record can be read only into a tree of the same shape.
  EXPECT_EQ(Hex(stream), std::string(kRoot) + " 00 00 " + kStep + " 01 00 " + kStep + " 01 01 " + kStep + " 00 00");

  // The pack builder's byte-order switch reverses the lengths only.
  BigEndianSwitch = true;
  cMemoryStream swapped;
  root->Save(swapped);
  // The switch is global, so it is put back at once to keep later streams in the normal order.
  BigEndianSwitch = false;
  std::string expected = Hex(stream);
  // Eleven characters are four two-digit bytes with three spaces between them. Searching again
  // from the same position is enough, because the replaced text no longer matches there.
  for (size_t at = expected.find("09 00 00 00"); at != std::string::npos; at = expected.find("09 00 00 00", at))
    expected.replace(at, 11, "00 00 00 09");
  EXPECT_EQ(Hex(swapped), expected);
}

TEST(CommandRecord, LoadRestoresEveryFlagOfAnIdenticalTree) {
  auto saved = RunRecordTree();
  cMemoryStream stream;
  saved->Save(stream);
  // Saving leaves the position at the end, so loading needs the stream rewound.
  stream.Seek(0, cStream::soBegin);

  // The tree is built from the same text first; loading then fills in the flags and creates no
  // commands.
  auto loaded = ParseStateText(kRecordTree);
  ASSERT_TRUE(loaded->Load(stream));
  EXPECT_EQ(stream.GetBytesLeft(), 0u);
  EXPECT_TRUE(Step(loaded.get(), {0})->IsBlocked());
  EXPECT_FALSE(Step(loaded.get(), {0})->IsProcessing());
  EXPECT_TRUE(Step(loaded.get(), {0, 0})->IsBlocked() && Step(loaded.get(), {0, 0})->IsProcessing());
  EXPECT_FALSE(Step(loaded.get(), {1})->IsBlocked() || Step(loaded.get(), {1})->IsProcessing());

  // The loaded tree resumes where the saved one waited: the branch is skipped.
  cCommand* waiting = nullptr;
  EXPECT_EQ(loaded->Run(waiting), CommandStatus::Finished);
  EXPECT_EQ(Step(loaded.get(), {1})->starts, 1);
  // Start counts are not part of the record, so 0 here shows that the waiter was not started
  // again.
  EXPECT_EQ(Step(loaded.get(), {0, 0})->starts, 0);
}

TEST(CommandRecord, AnotherRootTypeOrAShortRecordFails) {
  cMemoryStream record = Bytes(std::string(kRoot) + " 00 00 " + kStep + " 01 00 " + kStep + " 01 01 " + kStep + " 00 00");

  // A root of another type: false, its flags as they were.
  scripttest::RegisterTestCommands();
  cXmlDocument document;
  ASSERT_TRUE(document.ParseText(kRecordTree));
  cTestStepCmd other;
  ASSERT_TRUE(other.Parse(document.GetRoot()));
  cCommand* waiting = nullptr;
  // The run blocks this root, while the record holds 00 00 for its own. Flags copied despite the
  // wrong type would show as an unblocked root.
  other.Run(waiting);
  EXPECT_FALSE(other.Load(record));
  EXPECT_TRUE(other.IsBlocked());
  EXPECT_FALSE(Step(&other, {1})->IsBlocked());

  // Every cut of the record fails without reading past it.
  for (uint32_t size = 0; size < record.GetSize(); ++size) {
    cMemoryStream cut;
    cut.Write(record.GetData(), size);
    cut.Seek(0, cStream::soBegin);
    auto tree = ParseStateText(kRecordTree);
    EXPECT_FALSE(tree->Load(cut)) << size;
  }

  // A length beyond the data.
  cMemoryStream huge = Bytes("ff ff ff 7f 74 65 73 74");
  EXPECT_FALSE(ParseStateText(kRecordTree)->Load(huge));
}

TEST(CommandPaths, IndexPathsLeadBackToTheCommand) {
  auto root = ParseStateText("<s><test_step><test_step/><test_step/></test_step><test_step/></s>");
  cCommand* target = root->GetChildren()[0]->GetChildren()[1].get();
  std::vector<int32_t> path;
  target->GetIndexPath(path);
  // The path starts with the command's own index and climbs: 1 within its parent, then 0 for the
  // parent within the root.
  EXPECT_EQ(path, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(root->FindByIndexPath(path), target);
  // The search takes the indices off the back and uses the vector up, so a path needed twice has
  // to be copied first.
  EXPECT_TRUE(path.empty());

  std::vector<int32_t> none;
  root->GetIndexPath(none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(root->FindByIndexPath(none), root.get());

  // Read from the back, {2, 0} asks the first child for a third child it does not have, and {0, 1}
  // asks the childless second one. The loop variable is a copy because the call changes its
  // argument.
  for (std::vector<int32_t> outside : {std::vector<int32_t>{5}, std::vector<int32_t>{-1},
                                       std::vector<int32_t>{2, 0}, std::vector<int32_t>{0, 1}}) {
    EXPECT_EQ(root->FindByIndexPath(outside), nullptr);
  }
}

TEST(CommandVariables, NamesResolveToRecordsFromTheContextLocation) {
  FakeScriptProfile profile;
  // "hall" has no record yet, so "hall.x" is at first a variable of the room with a dot in its
  // name. "gpanel" has one and is read as a location. "parent" leads from the desk to the room.
  profile.records["global"].variables["location"] = "room";
  profile.records["room"].variables["flag"] = "raised";
  profile.records["room"].variables["hall.x"] = "room's hall.x";
  profile.records["gpanel"].variables["x"] = "panel x";
  profile.records["desk"].parent = "room";
  profile.records["room"].variables["x"] = "room x";

  ScriptContext room{"room"};
  ScriptContext desk{"desk"};
  auto inRoom = ParseStateText("<s/>");
  inRoom->SetContextRecursive(&room);
  auto inDesk = ParseStateText("<s/>");
  inDesk->SetContextRecursive(&desk);

  struct {
    cCommand* command;
    const char* text;
    const char* expected;
  } cases[] = {
      {inRoom.get(), "#global.location", "room"},
      {inRoom.get(), "#flag", "raised"},
      {inRoom.get(), "#hall.x", "room's hall.x"},
      {inRoom.get(), "#gpanel.x", "panel x"},
      {inDesk.get(), "#parent.x", "room x"},
      {inRoom.get(), "plain", "plain"},
  };
  for (const auto& c : cases) {
    // A lookup that finds nothing leaves the value as it was, so this text would expose a case
    // that was not resolved.
    std::string value = "unset";
    c.command->ResolveValue(c.text, value);
    EXPECT_EQ(value, c.expected) << c.text;
  }

  // Once "hall" has a record, "hall.x" names its variable.
  profile.records["hall"].variables["x"] = "hall x";
  std::string value;
  EXPECT_TRUE(inRoom->GetVariable("hall.x", value));
  EXPECT_EQ(value, "hall x");
}

TEST(CommandVariables, AMissingRecordIsReadAsNothingAndCreatedOnWrite) {
  FakeScriptProfile profile;
  ScriptContext room{"room"};
  auto command = ParseStateText("<s/>");
  command->SetContextRecursive(&room);

  // Both ways of reading leave the caller's text alone when nothing is found, and neither creates
  // a record as a side effect.
  std::string value = "kept";
  EXPECT_FALSE(command->GetVariable("flag", value));
  command->ResolveValue("#flag", value);
  EXPECT_EQ(value, "kept");
  EXPECT_FALSE(profile.HasLocation("room"));

  EXPECT_TRUE(command->SetVariable("flag", "1"));
  EXPECT_EQ(profile.records["room"].variables["flag"], "1");
  // No record "global" exists in this profile, so the write lands in the room under the full
  // dotted name.
  EXPECT_TRUE(command->SetVariable("global.location", "room"));
  EXPECT_EQ(profile.records["room"].variables["global.location"], "room");
}

TEST(CommandDescribe, ListsResultNameAndFlags) {
  auto root = ParseStateText(
      "<s><test_step><item name=\"done\" arg=\"true\"/>"
      "<test_step result=\"true, false\"><item name=\"running\"/></test_step></test_step><test_step/></s>");
  cCommand* waiting = nullptr;
  root->Run(waiting);
  // Describe appends to the text it is given, so the prefix has to survive.
  std::string text = "> ";
  waiting->Describe(text);
  // The flags appear just while they are set, as the idle command below shows. Of the filter
  // "true, false" only "true" is printed.
  EXPECT_EQ(text, "> result=true test_step processing blocked");
  text.clear();
  root->GetChildren()[1]->Describe(text);
  EXPECT_EQ(text, "result= test_step");
}

TEST(CommandHints, NodesCarryTheHintContextAndTheNearestClicksItem) {
  auto root = ParseStateText(
      "<s><test_click name=\"key\">"
      "  <test_step/>"
      "  <test_step hint_neutral=\"true\"/>"
      "  <test_click><test_step/></test_click>"
      "</test_click></s>");
  // A reference to shared state: the values set here reach the nodes built below and would stay
  // for later tests without the ResetHintContext at the end.
  HintContext& context = GetHintContext();
  context.object = "chest";
  context.item = "coin";
  context.position = cVector3(1, 2, 3);

  cHintNode top;
  root->GetChildren()[0]->BuildHints(top);
  ASSERT_EQ(top.children.size(), 1u);
  const cHintNode& click = top.children[0];
  EXPECT_EQ(click.type, hlAction);
  EXPECT_EQ(click.item, "coin");
  EXPECT_EQ(click.position, cVector3(1, 2, 3));
  ASSERT_EQ(click.children.size(), 3u);
  // A leaf below a "click" that needs an item stands for using the item.
  ASSERT_EQ(click.children[0].children.size(), 1u);
  const cHintNode& use = click.children[0].children[0];
  EXPECT_EQ(use.type, hlAction);
  // The item is the name of the enclosing "click" and not the context's "coin", and the position
  // stays at its default.
  EXPECT_EQ(use.item, "key");
  EXPECT_EQ(use.name, "");
  EXPECT_EQ(use.position, cVector3());
  EXPECT_TRUE(use.children.empty());
  // A hint-neutral leaf adds nothing, and only the nearest "click" counts.
  EXPECT_TRUE(click.children[1].children.empty());
  ASSERT_EQ(click.children[2].children.size(), 1u);
  // The inner "click" names no item and hides the outer one with "key", so the leaf below it adds
  // no node.
  EXPECT_TRUE(click.children[2].children[0].children.empty());

  ResetHintContext();
  EXPECT_EQ(context.object, "");
  EXPECT_EQ(context.item, "");
  EXPECT_EQ(context.position, cVector3());
}

TEST(CommandTree, FindsTypesAndAttachesInPreOrder) {
  auto root = ParseStateText(
      "<s><test_step><test_click><test_step/></test_click></test_step><test_click/></s>");
  std::vector<cCommand*> clicks;
  // The nested "click" comes before the root's second child, because each subtree is finished
  // before the next sibling.
  root->FindChildrenByType("click", clicks);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], root->GetChildren()[0]->GetChildren()[0].get());
  EXPECT_EQ(clicks[1], root->GetChildren()[1].get());

  ScriptContext context{"room"};
  root->SetScriptRecursive(&context);
  EXPECT_EQ(Step(root.get(), {0, 0, 0})->GetContext(), &context);
  // The pointers in clicks are invalid after this, since the deleted children owned those
  // commands.
  root->DeleteChildren();
  EXPECT_TRUE(root->GetChildren().empty());
}
