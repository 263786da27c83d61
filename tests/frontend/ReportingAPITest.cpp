/*
 * Tests the analytics service from its definition files to the events that reach a recording sink,
 * and the play time it keeps in the shared profile section. A token resolves to an event id and a
 * value index, the definition turns these into a name and parameters, and the sink records the
 * result. Play time is the stored seconds plus the run time of the application handed to the
 * service, so those tests set a fixed-step application before advancing time. The last tests
 * follow the reporter object from detached, through a deferred attach that needs a scene update,
 * to a child of the default camera, and destroy the services at each stage.
 */
#include "frontend/ReportingAPI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "RecordingReportSink.h"
#include "foundation/StreamWriters.h"
#include "foundation/cMemoryStream.h"
#include "frontend/cPlayTimeReporter.h"
#include "frontend/cProfileDataRegistry.h"

namespace {

using fronttest::Count;
using fronttest::FrontendTest;
using Bytes = std::vector<uint8_t>;

// Copies the stream's whole contents from its start, whatever its read or write position, so no
// seek is needed before comparing.
Bytes ReportBytesOf(const cMemoryStream& s) { return Bytes(s.GetData(), s.GetData() + s.GetSize()); }

// The float's raw memory, in the host's byte order, for comparing a saved section byte by byte.
Bytes FloatBytes(float value) {
  Bytes bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

// The shared section holding only the play-time block with the given seconds.
cMemoryStream PlayTimeSection(float seconds) {
  cMemoryStream s;
  // The same four words head the bytes the save test expects: 3 is the block's number and the last
  // 4 matches the four bytes that follow.
  for (uint32_t v : {1u, 3u, 0u, 4u}) s.WriteUInt32(&v);
  // The address is passed, so the float's bit pattern goes in unconverted; infinity and NaN
  // survive for the test of unusable values.
  s.WriteUInt32(&seconds);
  // Writing leaves the position at the end; without the rewind a reader would find nothing.
  s.Seek(0, cStream::soBegin);
  return s;
}

// Gives these tests their own suite name. Each one gets a fresh fixture, and so an empty sink,
// destroyed services and a cleared log.
class ReportingApiTest : public FrontendTest {};

TEST_F(ReportingApiTest, ReadsDefinitionsAndTokensFromBothFiles) {
  ReportingAPI* api = StartReporting();
  struct TokenCase {
    int token, eventId, valueIndex;
  };
  const TokenCase tokens[] = {
      {800, 1000008, 0},
      {100, 1000010, 0},      // the engine file is read first
      {101, 1000010, 1},
      {1000039, 1000010, 0},  // values without "id": the first wins
      {102, 1000010, 1},      // a token on the second parameter
      {103, 1000013, 0},
      {104, 1000010, 0},      // the repeated event id's tokens stay
      {105, 1000014, 0},      // the nameless event's token stays
      {106, 0, 0},
      {200, 2000002, 0},
  };
  // The equal count makes the table exhaustive: the lookups below would not notice an extra token.
  EXPECT_EQ(api->GetTokens().size(), std::size(tokens));
  for (const TokenCase& c : tokens) {
    SCOPED_TRACE(c.token);
    auto it = api->GetTokens().find(c.token);
    ASSERT_NE(it, api->GetTokens().end());
    EXPECT_EQ(it->second.m_eventId, c.eventId);
    EXPECT_EQ(it->second.m_valueIndex, c.valueIndex);
  }

  struct EventCase {
    int id;
    const char* name;
    bool timed;
    size_t params;
    // Compared with the parameter at checkedParam, which need not be the first: the second 1000013
    // row checks index 2.
    int firstType;  // value type of the parameter checked
    // -1 skips the type check for events without parameters.
    int checkedParam;
  };
  const EventCase events[] = {
      {1000008, "Play Time", false, 1, rvtListed, 0},  // "value_type" missing
      {1000010, "More Games @N@", false, 2, rvtGeneric, 0},
      {1000011, "Newsletter", true, 1, rvtTimedSingle, 0},  // "1"
      {1000012, "Progress", true, 1, rvtGeneric, 0},        // "true"
      {1000013, "Rating", false, 3, rvtListed, 0},          // "TRUE"; "other"
      {1000013, "Rating", false, 3, rvtTimedSequence, 2},
      {12, "Twelve", false, 0, 0, -1},                      // id " 12x"
      {0, "Zero", false, 0, 0, -1},                         // id "x"; a nameless parameter is dropped
      {2000000, "Button", false, 1, rvtGeneric, 0},
  };
  for (const EventCase& c : events) {
    SCOPED_TRACE(c.id);
    ReportEventDef def;
    ASSERT_TRUE(api->GetDefinition(c.id, def));
    EXPECT_EQ(def.m_name, c.name);
    EXPECT_EQ(def.m_timed, c.timed);
    ASSERT_EQ(def.m_params.size(), c.params);
    if (c.checkedParam >= 0) {
      EXPECT_EQ(def.m_params[c.checkedParam].m_valueType, c.firstType);
    }
  }
  ReportEventDef def;
  // Token 105 still points at this id, so a token can exist without a definition behind it.
  EXPECT_FALSE(api->GetDefinition(1000014, def));  // no "name"
  ASSERT_TRUE(api->GetDefinition(1000010, def));
  EXPECT_EQ(def.m_params[0].m_values, (std::vector<std::string>{"main_menu", "@N@ and @N@"}));
  EXPECT_FALSE(def.m_params[0].m_optional);
  EXPECT_EQ(def.m_params[1].m_name, "Place @N@");
  EXPECT_TRUE(def.m_params[1].m_optional);
  EXPECT_EQ(def.m_params[1].m_values, (std::vector<std::string>{"top", "left"}));
}

TEST_F(ReportingApiTest, AMissingDefinitionFileIsSkippedSilently) {
  ReportingAPI* api = StartReporting("engine_only");
  ReportEventDef def;
  EXPECT_TRUE(api->GetDefinition(1000008, def));
  EXPECT_FALSE(api->GetDefinition(2000000, def));
  api->Report(800, {{"N", "4"}});
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].params, (ReportParams{{"Minutes", "4"}}));
  // Captured lines read "level:message", so the first character is the level; anything but level 0
  // fails.
  for (const std::string& line : fronttest::Lines()) EXPECT_EQ(line[0], '0') << line;
}

TEST_F(ReportingApiTest, ReportsTokensAndEvents) {
  ReportingAPI* api = StartReporting();
  api->Report(42);
  EXPECT_EQ(Count("2:Try to report invalide token 42"), 1);
  EXPECT_TRUE(sink.calls.empty());

  api->Report(101, {{"N", "3"}});
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].kind, "log");
  EXPECT_EQ(sink.calls[0].name, "More Games 3");
  // One replacement per text: "@N@ and @N@" with N = 3 becomes "3 and @N@".
  EXPECT_EQ(sink.calls[0].params, (ReportParams{{"Button", "3 and @N@"}}));
  EXPECT_FALSE(sink.calls[0].timed);

  struct Case {
    const char* what;
    // Held as a callable so that nothing is reported while the table is built; the loop clears the
    // sink first and then runs it.
    std::function<void()> report;
    std::string name;  // "" when nothing may reach the sink
    ReportParams params;
  };
  // A token keeps just its event and value index. Token 102, found on the second parameter with
  // index 1, therefore sends the first parameter's value at index 1, as 101 does. The optional
  // second parameter is left out without failing the event, whereas a missing required one stops
  // it.
  const std::vector<Case> cases = {
      {"token on the second parameter", [&] { api->Report(102); }, "More Games @N@", {{"Button", "@N@ and @N@"}}},
      {"default token", [&] { api->Report(1000039); }, "More Games @N@", {{"Button", "main_menu"}}},
      {"token of a nameless event", [&] { api->Report(105); }, "", {}},
      {"event text", [&] { api->ReportEventText(2000000, "start"); }, "Button", {{"Name", "start"}}},
      {"text for a listed parameter", [&] { api->ReportEventText(2000002, "x"); }, "", {}},
      {"event without parameters", [&] { api->ReportEvent(12); }, "Twelve", {}},
      {"event missing its required parameter", [&] { api->ReportEvent(2000000); }, "", {}},
      {"undefined event", [&] { api->ReportEvent(5); }, "", {}},
      {"custom", [&] { api->ReportCustomEvent(true, "Shared", "Network", "mail"); }, "Shared", {{"Network", "mail"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink.calls.clear();
    c.report();
    if (c.name.empty()) {
      EXPECT_TRUE(sink.calls.empty());
      continue;
    }
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].name, c.name);
    EXPECT_EQ(sink.calls[0].params, c.params);
  }
  EXPECT_EQ(Count("2:Try to report invalide token 42"), 1);
}

TEST_F(ReportingApiTest, PlayTimeBuckets) {
  // Below ten minutes the bucket is the minute in progress: 59.9 s gives 1 and 60 s gives 2. From
  // 600 s it is the end of the ten-minute span in progress: 600 and 1199 s give 20, 1200 s gives
  // 30.
  const std::pair<float, int> cases[] = {{0, 1}, {59.9f, 1}, {60, 2}, {599, 10}, {600, 20},
                                         {1199, 20}, {1200, 30}};
  for (const auto& [stored, bucket] : cases) EXPECT_EQ(ReportingAPI::PlayTimeBucket(stored), bucket) << stored;
  // A float far beyond the int range must still give a large positive bucket.
  EXPECT_GT(ReportingAPI::PlayTimeBucket(1e30f), 1000000);

  FixedStepApp app;
  ReportingAPI::SetApplication(&app);
  app.Advance(10);
  // The ten seconds just run count too: 590 + 10 reaches 600 and gives 20, while 589 + 10 stays at
  // 599 and gives 10.
  EXPECT_EQ(ReportingAPI::PlayTimeBucket(590), 20);
  EXPECT_EQ(ReportingAPI::PlayTimeBucket(589), 10);
}

TEST_F(ReportingApiTest, PlayTimeIsSharedBlockThreeAndAddsThisRunOnSave) {
  FixedStepApp app;
  ReportingAPI::SetApplication(&app);
  ReportingAPI* api = StartReporting();
  cProfileDataRegistry* registry = GetProfileDataRegistry();
  cMemoryStream anna;
  registry->Write(u"Anna", anna);
  // A named player's section holds no play time, just a zero count; the block appears under the
  // empty name.
  EXPECT_EQ(ReportBytesOf(anna), Bytes({0, 0, 0, 0}));

  cMemoryStream section = PlayTimeSection(500);
  EXPECT_TRUE(registry->Read(u"", section, 106));
  EXPECT_EQ(api->GetPlayTimeBlock().GetStored(), 500.0f);
  app.Advance(10);
  EXPECT_NEAR(api->GetPlayTime(), 510.0f, 1e-3);

  Bytes expected = {1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  // The bytes must match exactly, so the sum is formed from the application's clock; accumulated
  // frame steps need not give precisely 510.
  const Bytes sum = FloatBytes(500.0f + app.GetTotalTime());
  expected.insert(expected.end(), sum.begin(), sum.end());
  // Saving leaves the stored 500 alone. Were the run time added to it, the second pass would write
  // about 520.
  for (int i = 0; i < 2; ++i) {
    cMemoryStream shared;
    registry->Write(u"", shared);
    EXPECT_EQ(ReportBytesOf(shared), expected);  // saving twice writes the same sum
  }
  cMemoryStream written;
  // Called directly, the block writes its float without the four leading words, so the value is
  // read from offset 0.
  api->GetPlayTimeBlock().Save(u"", written);
  written.Seek(0, cStream::soBegin);
  float saved = 0;
  EXPECT_TRUE(StreamReadFloat(written, saved));
  EXPECT_NEAR(saved, 510.0f, 1e-3);

  api->GetPlayTimeBlock().Reset(u"");
  EXPECT_EQ(api->GetPlayTimeBlock().GetStored(), 0.0f);
  cMemoryStream missing = PlayTimeSection(7);
  EXPECT_TRUE(registry->Read(u"", missing, 101));  // no section: the block is reset
  // The stream carried 7 seconds; zero shows they were not taken.
  EXPECT_EQ(api->GetPlayTimeBlock().GetStored(), 0.0f);
}

TEST_F(ReportingApiTest, UnusableStoredPlayTimeCountsFromZero) {
  ReportingAPI* api = StartReporting();
  // NaN compares false with everything, so a check for negative values alone would let it through.
  for (float bad : {-5.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    cMemoryStream section = PlayTimeSection(bad);
    GetProfileDataRegistry()->Read(u"", section, 106);
    EXPECT_EQ(api->GetPlayTimeBlock().GetStored(), 0.0f);
  }
}

TEST_F(ReportingApiTest, TheReporterHangsUnderTheCameraAndReportsMilestones) {
  cSceneManager* scene = GetSceneManager();
  FixedStepApp app(scene);
  ReportingAPI::SetApplication(&app);
  ReportingAPI* api = StartReporting();

  cMemoryStream section = PlayTimeSection(590);
  GetProfileDataRegistry()->Read(u"", section, 106);
  cMemoryStream out;
  GetProfileDataRegistry()->Write(u"", out);
  // The profile has been both read and written by now, yet a single attach is waiting.
  EXPECT_EQ(scene->GetDeferredCount(), 1u);  // made once
  EXPECT_TRUE(scene->GetDefaultCamera()->GetChildren().empty());
  // Runs the deferred attach without advancing time; until then the camera has no children.
  scene->Update(0);
  std::vector<cGameObject*> found;
  scene->GetRoot()->FindAllByName(found, "reporting_api");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->GetParent(), scene->GetDefaultCamera());
  EXPECT_EQ(found[0], api->GetPlayTimeBlock().GetReporter());

  // Play time goes from 590 to 605 s and crosses 600 once, moving the bucket from 10 to 20. The
  // event carries 10, the bucket just left, and the reporter then holds 20.
  app.Advance(15);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].name, "Play Time");
  EXPECT_EQ(sink.calls[0].params, (ReportParams{{"Minutes", "10"}}));
  EXPECT_EQ(static_cast<cPlayTimeReporter*>(found[0])->GetBucket(), 20);
}

// Services die newest first: the order of creation picks which of the scene
// and the reporting service goes first. ASan reports a leak or a double delete.
TEST_F(ReportingApiTest, NothingLeaksAtTeardownAttachedOrNot) {
  // Without a scene the reporter stays detached and dies with the service.
  {
    cMemoryStream out;
    StartReporting()->GetPlayTimeBlock().Save(u"", out);
    ASSERT_NE(GetReportingAPI()->GetPlayTimeBlock().GetReporter(), nullptr);
    SingletoneBase::DestroyAll();
  }
  // Posted but not attached yet: the service withdraws and deletes it.
  {
    // Created before the reporting service, the scene outlives it, so the pending attach can still
    // be withdrawn from it.
    cSceneManager* scene = GetSceneManager();
    cMemoryStream out;
    StartReporting()->GetPlayTimeBlock().Save(u"", out);
    EXPECT_EQ(scene->GetDeferredCount(), 1u);
    SingletoneBase::DestroyAll();
  }
  // Attached: the tree deletes it, whichever goes first.
  for (bool serviceFirst : {true, false}) {
    SCOPED_TRACE(serviceFirst);
    // With the scene made first, the reporting service is newer and dies first. Otherwise
    // StartReporting creates the service before the scene below, and the scene goes first.
    if (serviceFirst) GetSceneManager();
    ReportingAPI* api = StartReporting();
    cSceneManager* scene = GetSceneManager();
    cMemoryStream out;
    api->GetPlayTimeBlock().Save(u"", out);
    // Without this update the reporter would still be waiting, and the previous case would be
    // repeated.
    scene->Update(0);
    ASSERT_EQ(scene->GetDefaultCamera()->GetChildren().size(), 1u);
    SingletoneBase::DestroyAll();
  }
}

}  // namespace
