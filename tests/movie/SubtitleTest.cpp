// Subtitle files, their lookup by name and the fades of text and box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "foundation/TextEncoding.h"
#include "foundation/cMemoryStream.h"
#include "movie/MovieTypes.h"
#include "movie/cSubtitleResource.h"
#include "movie/cSubtitleTrack.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"

namespace {

// Runs the parser over a string. The seek is needed because writing leaves the stream position at
// the end, where nothing would be left to parse.
std::vector<sSubtitle> ParseSubtitleText(const std::string& text) {
  cMemoryStream stream;
  stream.Write(text.data(), uint32_t(text.size()));
  stream.Seek(0, cStream::soBegin);
  std::vector<sSubtitle> records;
  cSubtitleResource::Parse(stream, records);
  return records;
}

// One file text and the keys expected from it, in file order; `what` names the case in a failure
// message.
struct sSubtitleFileCase {
  const char* what;
  std::string text;
  std::vector<std::string> keys;
};

TEST(SubtitleParserTest, FilesParseIntoKeyedRecords) {
  const std::string plain = "1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n2\n00:00:03,000 --> 00:00:04,000\nsecond\n";
  // A record is a number line, a time line and text lines up to an empty line. A second empty line
  // ends the whole file, so "second" is lost there, and so does a record whose first text line is
  // empty. Carriage returns are dropped and several text lines join into one key with a line feed.
  const sSubtitleFileCase cases[] = {
      {"plain", plain, {"first", "second"}},
      {"signature", "\xEF\xBB\xBF" + plain, {"first", "second"}},
      {"carriage returns", "1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nsecond\r\n",
       {"first", "second"}},
      {"two empty lines end", "1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n\n2\n00:00:03,000 --> 00:00:04,000\nsecond\n",
       {"first"}},
      {"empty first text line", "1\n00:00:01,000 --> 00:00:02,000\n\nlost\n", {}},
      {"two text lines", "1\n00:00:01,000 --> 00:00:02,000\nupper\nlower\n\n", {"upper\nlower"}},
      {"no final line feed", "1\n00:00:01,000 --> 00:00:02,000\nlast", {"last"}},
      {"shorter than a signature", "1\n", {}},
      {"cut inside the time line", "1\n00:0", {}},
  };
  for (const sSubtitleFileCase& c : cases) {
    std::vector<std::string> keys;
    for (const sSubtitle& r : ParseSubtitleText(c.text)) keys.push_back(r.key);
    EXPECT_EQ(keys, c.keys) << c.what;
  }
  // The times are checked on the text with the three signature bytes in front, so that skipping
  // them is shown not to disturb the time lines either.
  const std::vector<sSubtitle> times = ParseSubtitleText("\xEF\xBB\xBF" + plain);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_FLOAT_EQ(times[1].start, 3.0f);
  EXPECT_FLOAT_EQ(times[1].end, 4.0f);
  SingletoneBase::DestroyAll();
}

TEST(SubtitleParserTest, TimeLines) {
  struct sTimeCase {
    const char* line;
    float start, end;
  };
  // Hours, minutes, seconds and milliseconds add up to seconds: 00:01:02,500 is 60 + 2 + 0.5 =
  // 62.5.
  const sTimeCase cases[] = {
      {"00:01:02,500 --> 00:01:05,000", 62.5f, 65.0f},
      {"01:00:00,000 --> 01:00:02,250", 3600.0f, 3602.25f},
      // Without " --> " the start's milliseconds stay 0 and the end is read
      // from the same place: only its milliseconds find their text.
      {"00:00:05,500", 5.0f, 0.5f},
      {"garbage", 0.0f, 0.0f},
  };
  for (const sTimeCase& c : cases) {
    // The -1 shows that ParseTimeLine writes both outputs even for garbage, where 0 is expected.
    float start = -1, end = -1;
    cSubtitleResource::ParseTimeLine(c.line, start, end);
    EXPECT_FLOAT_EQ(start, c.start) << c.line;
    EXPECT_FLOAT_EQ(end, c.end) << c.line;
  }
}

// The movie fixtures mounted with their text table, as the game has them.
class SubtitleLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMovieTypes("movie_shader", false);
    GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/movie");
    cXmlResourceRef texts("movie_texts");
    // The text table has to be loaded before a track is, because parsing turns each key into its
    // text. A failed ASSERT in SetUp also keeps the test body from running.
    ASSERT_TRUE(GetTextManager()->Load(texts, "pc"));
  }
  void TearDown() override { SingletoneBase::DestroyAll(); }

  // Collects the looked-up texts, not the keys, in record order.
  static std::vector<std::string> Texts(const cSubtitleTrack& track) {
    std::vector<std::string> texts;
    for (const sSubtitle& r : track.GetRecords()) texts.push_back(WideToString(r.text));
    return texts;
  }
};

TEST_F(SubtitleLookupTest, TheSrtResourceIsFoundByNameAndWithoutTheSuffix) {
  cSubtitleTrack track;
  track.Load("intro");
  EXPECT_EQ(Texts(track), (std::vector<std::string>{"bebe", "eb"}));
  ASSERT_EQ(track.GetRecords().size(), 2u);
  EXPECT_FLOAT_EQ(track.GetRecords()[1].end, 14.5f);
  // The full resource name gives the same two records. Loading into a used track replaces its
  // records; appending would give four texts here.
  track.Load("intro_subtitles");
  EXPECT_EQ(Texts(track), (std::vector<std::string>{"bebe", "eb"}));
  // A missing key is an empty text.
  EXPECT_TRUE(ParseSubtitleText("1\n00:00:01,000 --> 00:00:02,000\nmovie/intro/none\n")[0].text.empty());
}

TEST_F(SubtitleLookupTest, TheXmlFallbackAndNothing) {
  cSubtitleTrack track;
  track.Load("outro");  // no "outro" resource of either kind: "outro_subtitles"
  ASSERT_EQ(track.GetRecords().size(), 2u);
  EXPECT_EQ(Texts(track), (std::vector<std::string>{"bebe", "eb"}));
  EXPECT_FLOAT_EQ(track.GetRecords()[0].start, 1.5f);
  EXPECT_FLOAT_EQ(track.GetRecords()[0].end, 3.0f);
  EXPECT_FLOAT_EQ(track.GetRecords()[1].end, 0.0f);
  // The track still holds two records at this point, so a name that is not found must also clear
  // it.
  track.Load("nothing");
  EXPECT_TRUE(track.IsEmpty());
}

// Builds a track straight from start and end times, without a file or a text lookup, so the fade
// tests need no singletons set up.
cSubtitleTrack TrackOf(std::vector<std::pair<float, float>> spans) {
  std::vector<sSubtitle> records;
  for (auto [start, end] : spans) records.push_back(sSubtitle{start, end, "", u"text"});
  cSubtitleTrack track;
  track.SetRecords(std::move(records));
  return track;
}

TEST(SubtitleTrackTest, TextFadesInAndOutOverHalfASecond) {
  struct sFadeCase {
    float start, end, t, alpha;
  };
  // The alpha is the distance to the nearer end divided by 0.5: 10.25 gives 0.25 / 0.5 = 0.5. In
  // the short record, 10.5 is still judged by the fade-in, 0.5 / 0.5 = 1, although only 0.1 s
  // remains; at 10.55 the fade-out applies, 0.05 / 0.5 = 0.1.
  const sFadeCase cases[] = {
      {10.0f, 13.0f, 10.25f, 0.5f}, {10.0f, 13.0f, 10.5f, 1.0f}, {10.0f, 13.0f, 12.5f, 1.0f},
      {10.0f, 13.0f, 12.75f, 0.5f},
      // Shorter than a second: the fade-in rule is tried first.
      {10.0f, 10.6f, 10.1f, 0.2f}, {10.0f, 10.6f, 10.5f, 1.0f}, {10.0f, 10.6f, 10.55f, 0.1f},
  };
  for (const sFadeCase& c : cases) {
    cSubtitleTrack track = TrackOf({{c.start, c.end}});
    track.Update(c.t);
    ASSERT_NE(track.GetCurrent(), nullptr) << c.t;
    EXPECT_NEAR(track.GetTextAlpha(), c.alpha, 1e-4) << c.start << "-" << c.end << " at " << c.t;
    // The box does not follow the text's fade: it is fully up while a record is current.
    EXPECT_FLOAT_EQ(track.BoxAlpha(c.t, 1.0f), 1.0f);
  }
}

TEST(SubtitleTrackTest, TheBoxStaysUpAcrossShortPausesAndFadesAfterTheLast) {
  cSubtitleTrack track = TrackOf({{1.0f, 2.0f}, {4.0f, 5.0f}});
  track.Update(3.0f);  // between two records 2 s apart
  EXPECT_EQ(track.GetCurrent(), nullptr);
  // The neighbours are pointers into the track's own records, so the addresses are compared.
  EXPECT_EQ(track.GetLastEnded(), &track.GetRecords()[0]);
  EXPECT_EQ(track.GetNext(), &track.GetRecords()[1]);
  EXPECT_FLOAT_EQ(track.BoxAlpha(3.0f, 1.0f), 1.0f);

  // The last record ends at 5.0. The box holds for half a second, then fades over the next half:
  // at 5.75 it is (6.0 - 5.75) / 0.5 = 0.5. Later times stay at 0 and do not go negative.
  const float after[][2] = {{5.25f, 1.0f}, {5.5f, 1.0f}, {5.75f, 0.5f}, {6.0f, 0.0f}, {8.0f, 0.0f}};
  for (const auto& [t, alpha] : after) {
    track.Update(t);
    EXPECT_EQ(track.GetNext(), nullptr);
    EXPECT_NEAR(track.BoxAlpha(t, 1.0f), alpha, 1e-4) << t;
  }
  // Before the first record the box fades in over the last second.
  track.Update(0.25f);
  // Time has gone back from 8.0 to 0.25, so Update must find the neighbours afresh and not only
  // move forward.
  EXPECT_EQ(track.GetNext(), &track.GetRecords()[0]);
  EXPECT_NEAR(track.BoxAlpha(0.25f, 1.0f), 0.5f, 1e-4);
  // A track without records shows no box.
  EXPECT_FLOAT_EQ(TrackOf({}).BoxAlpha(0.0f, 1.0f), 0.0f);
}

}  // namespace
