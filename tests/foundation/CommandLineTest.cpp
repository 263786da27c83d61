/*
 * Pins down how a command line is split into arguments, searched and joined again. The local Split
 * gives each case a fresh list, while SplitAppends calls the function itself to show that existing
 * entries stay. The join test feeds its result back through Split, so the quoting rules of both
 * sides have to agree.
 */
#include "foundation/CommandLine.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Split(const char* line) {
  std::vector<std::string> out;
  SplitCommandLine(out, line);
  return out;
}

}  // namespace

// A quote opens a quoted argument just at an argument's start: "ab"cd splits in two, while ab"cd
// keeps its quote as a plain character.
TEST(CommandLineTest, SplitTable) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"-loc de \"-f\" \"a b\"", {"-loc", "de", "-f", "a b"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {"ab\"cd", {"ab\"cd"}},
      {"\"\" x", {" x"}},
      {"  \t\r\n ", {}},
      {"", {}},
      {"\"\"\"quoted\"\"\"tail", {"quoted", "tail"}},
      {"\"open to the end", {"open to the end"}},
      {"a\tb\nc\rd", {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.args) << c.line;
  EXPECT_TRUE(Split(nullptr).empty());
}

TEST(CommandLineTest, SplitAppends) {
  std::vector<std::string> out = {"keep"};
  SplitCommandLine(out, "x");
  EXPECT_EQ(out, (std::vector<std::string>{"keep", "x"}));
}

TEST(CommandLineTest, FindString) {
  EXPECT_EQ(FindString({}, "-loc"), -1);
  // The differently cased entry at index 1 is passed over, and the first of the two exact matches
  // wins.
  std::vector<std::string> list = {"x", "-LOC", "-loc", "-loc"};
  EXPECT_EQ(FindString(list, "-loc"), 2);
  EXPECT_EQ(FindString(list, "-lo"), -1);
  EXPECT_EQ(FindString({"X"}, "x"), -1);
}

TEST(CommandLineTest, JoinGivesArgvBack) {
  const char* argv[] = {"/usr/bin/prog", "-loc", "de", "two words", "tab\there", "x\"y"};
  std::string line = JoinCommandLine(6, argv);
  // The program path is dropped, and arguments holding a blank or tab gain quotes. The inner quote
  // of x"y needs none, since splitting takes it literally.
  EXPECT_EQ(line, "-loc de \"two words\" \"tab\there\" x\"y");
  EXPECT_EQ(Split(line.c_str()), (std::vector<std::string>{"-loc", "de", "two words", "tab\there", "x\"y"}));
  EXPECT_EQ(JoinCommandLine(1, argv), "");
}
