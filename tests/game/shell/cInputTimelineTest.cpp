// The "-input" timeline reader: what it accepts and the one line each fault
// gives (file and line number).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shell/cInputTimeline.h"

namespace {

// Frames may repeat but not go back, so the script climbs from 0 to 7 with several lines on some
// frames. It also mixes a blank line, trailing comments, a negative coordinate and scan codes in
// both hex and decimal.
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
  // A file name runs on past its inner space, so "/tmp/a b.png" is one name and not two arguments.
  // Two shots on one frame come back in script order. The outer parentheses keep the commas of the
  // braced list from splitting the macro's arguments.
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
      {"0 close now\n", "t.txt:1: \"close\" wants no arguments"},
  };
  for (const auto& c : cases) {
    // A new timeline for each case keeps an error or a line from one case out of the next.
    cInputTimeline timeline;
    EXPECT_FALSE(timeline.Parse(c.text, "t.txt")) << c.text;
    EXPECT_EQ(timeline.GetError(), c.error) << c.text;
    // A fault drops the good lines as well: the first case has two valid lines before "jump", and
    // neither may stay.
    EXPECT_TRUE(timeline.IsEmpty()) << c.text;
  }
}

TEST(InputTimelineTest, AMissingFileIsOneLine) {
  cInputTimeline timeline;
  EXPECT_FALSE(timeline.Load("/nonexistent/input.txt"));
  // The words in brackets are the system's own text for a missing file, so this check depends on
  // the C library's wording.
  EXPECT_EQ(timeline.GetError(), "/nonexistent/input.txt: cannot be read (No such file or directory)");
}

// "-input -": before each frame the game says the frame and the driver's
// message count, then takes lines up to "go"; the end of the input leaves
// the run to itself.
TEST(InputTimelineTest, ALiveTimelineTakesEachFramesLinesUpToGo) {
  // Four answers in one input: two shots, a bare "go", a shot and a close, and a last one that
  // stops without "go".
  std::istringstream in("0 shot /tmp/zero.png\n2 shot /tmp/two.png  # later\ngo\n"
                        "go\n"
                        "2 shot /tmp/two_b.png\n\n3 close\ngo\n"
                        "5 shot /tmp/five.png\n");
  std::ostringstream out;
  cInputTimeline timeline;
  // The timeline goes on reading and writing these streams in each later Exchange, so both must
  // outlive the talk.
  timeline.BeginLive(in, out);
  EXPECT_TRUE(timeline.IsLive());
  ASSERT_TRUE(timeline.Exchange(0, 0)) << timeline.GetError();
  EXPECT_EQ(out.str(), "@frame 0 sent 0\n");
  // A line for the frame just announced counts at once, while the frame 2 shot from the same
  // answer waits for its turn.
  EXPECT_EQ(timeline.ShotsOf(0), std::vector<std::string>{"/tmp/zero.png"});
  // The answer here is a bare "go": it adds nothing and is still a success.
  ASSERT_TRUE(timeline.Exchange(1, 3));
  ASSERT_TRUE(timeline.Exchange(2, 4));
  EXPECT_EQ(out.str(), "@frame 0 sent 0\n@frame 1 sent 3\n@frame 2 sent 4\n");
  // Lines of an earlier answer stay ahead of later ones for the same frame.
  EXPECT_EQ(timeline.ShotsOf(2), (std::vector<std::string>{"/tmp/two.png", "/tmp/two_b.png"}));
  // No "go" before the end: its lines count, and the game asks no more.
  ASSERT_TRUE(timeline.Exchange(3, 4));
  EXPECT_EQ(timeline.ShotsOf(5), std::vector<std::string>{"/tmp/five.png"});
  EXPECT_FALSE(timeline.IsLive());
  EXPECT_TRUE(timeline.Exchange(4, 4));
  // The talk ended in frame 3, so the exchange for frame 4 succeeds without writing a prompt.
  EXPECT_EQ(out.str(), "@frame 0 sent 0\n@frame 1 sent 3\n@frame 2 sent 4\n@frame 3 sent 4\n");
}

TEST(InputTimelineTest, ALiveLineForAnEarlierFrameOrABadLineEndsTheTalk) {
  // The text is a std::string here because the last case is put together at run time; a plain
  // pointer into that temporary would dangle. Its 5000 letters alone pass the 4096 byte limit.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"go\n0 move 1 1\ngo\n", "stdin:2: frame 0 is before the running frame 1"},
      {"go\n3 up\n1 shot a.png\ngo\n", "stdin:3: frame 1 goes back (the line before is frame 3)"},
      {"go\n1 fly\n", "stdin:2: unknown verb \"fly\""},
      {"go\n1 shot " + std::string(5000, 'a') + ".png\ngo\n", "stdin:2: the line is longer than 4096 bytes"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    std::ostringstream out;
    cInputTimeline timeline;
    timeline.BeginLive(in, out);
    ASSERT_TRUE(timeline.Exchange(0, 0)) << c.text;
    EXPECT_FALSE(timeline.Exchange(1, 0)) << c.text;
    EXPECT_EQ(timeline.GetError(), c.error) << c.text;
    EXPECT_FALSE(timeline.IsLive()) << c.text;
  }
}

}  // namespace
