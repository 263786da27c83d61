// The "-input" timeline reader: what it accepts and the one line each fault
// gives (file and line number).
#include <gtest/gtest.h>

#include <string>

#include "shell/cInputTimeline.h"

namespace {

TEST(InputTimelineTest, ReadsEveryVerbWithCommentsAndRepeatedFrames) {
  cInputTimeline timeline;
  ASSERT_TRUE(timeline.Parse("# a walk\n"
                             "0 move -10 20   # off the left edge\n"
                             "\n"
                             "0 down\n0 up\n3 rdown\n3 rup\n4 click 512 478\n"
                             "5 key 0x1C\n5 keydown 42\n6 keyup 42\n"
                             "7 text Ånna b\n"
                             "7 shot /tmp/a b.png\n7 shot second.png\n",
                             "walk.txt"))
      << timeline.GetError();
  EXPECT_EQ(timeline.GetError(), "");
  EXPECT_EQ(timeline.ShotsOf(7), (std::vector<std::string>{"/tmp/a b.png", "second.png"}));
  EXPECT_TRUE(timeline.ShotsOf(6).empty());
}

TEST(InputTimelineTest, EachFaultNamesTheFileAndTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 move 1 1\n1 down\n2 jump 3\n", "t.txt:3: unknown verb \"jump\""},
      {"5 move 1 1\n\n3 up\n", "t.txt:3: frame 3 goes back (the line before is frame 5)"},
      {"x move 1 1\n", "t.txt:1: \"x\" is not a frame number"},
      {"-1 up\n", "t.txt:1: frame -1 is outside 0..100000000"},
      {"0 move 10 ten\n", "t.txt:1: \"ten\" is not a number"},
      {"0 move 10 1.5\n", "t.txt:1: \"1.5\" is not a number"},
      {"0 key 0x\n", "t.txt:1: \"0x\" is not a number"},
      {"0 key 300\n", "t.txt:1: scan code 300 is outside 1..255"},
      {"0 keydown 0\n", "t.txt:1: scan code 0 is outside 1..255"},
      {"0 click 10001 0\n", "t.txt:1: coordinate 10001 is outside -10000..10000"},
      {"0 move 0 -10001\n", "t.txt:1: coordinate -10001 is outside -10000..10000"},
      {"0 move 1\n", "t.txt:1: \"move\" wants X Y"},
      {"0 down 1\n", "t.txt:1: \"down\" wants no arguments"},
      {"0 key\n", "t.txt:1: \"key\" wants a scan code"},
      {"0 text   # only a comment\n", "t.txt:1: \"text\" wants text"},
      {"0 shot\n", "t.txt:1: \"shot\" wants a file name"},
      {"7\n", "t.txt:1: a verb is missing"},
  };
  for (const auto& c : cases) {
    cInputTimeline timeline;
    EXPECT_FALSE(timeline.Parse(c.text, "t.txt")) << c.text;
    EXPECT_EQ(timeline.GetError(), c.error) << c.text;
    EXPECT_TRUE(timeline.IsEmpty()) << c.text;
  }
}

TEST(InputTimelineTest, AMissingFileIsOneLine) {
  cInputTimeline timeline;
  EXPECT_FALSE(timeline.Load("/nonexistent/input.txt"));
  EXPECT_EQ(timeline.GetError(), "/nonexistent/input.txt: cannot be read (No such file or directory)");
}

}  // namespace
