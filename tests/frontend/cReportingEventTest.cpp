/*
 * Drives reporting events through their whole life and checks what arrives at a recording sink:
 * which events are sent, how often, and under what name and parameters. An event is built from a
 * numeric id or a custom name, changed through its parameter methods, then sent by Submit or by
 * its destructor. That is why many events live in inner scopes: sink.calls is read once the scope
 * has closed and the destructor has run. The fixture starts reporting before each test body.
 */
#include "frontend/cReportingEvent.h"

#include <gtest/gtest.h>

#include <functional>

#include "RecordingReportSink.h"

namespace {

using fronttest::FrontendTest;

class ReportingEventTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    StartReporting();
  }
};

TEST_F(ReportingEventTest, IncompleteOrUndefinedEventsNeverReachTheSink) {
  struct Case {
    const char* what;
    std::function<bool()> build;  // builds, uses and drops one event; returns validity at its end
  };
  const std::vector<Case> cases = {
      {"undefined id", [] { return cReportingEvent(5).IsValid(); }},
      {"value index on a definition without parameters", [] { return cReportingEvent(12, 0).IsValid(); }},
      {"value index past the first parameter's values", [] { return cReportingEvent(1000010, 2).IsValid(); }},
      {"negative value index", [] { return cReportingEvent(1000010, -1).IsValid(); }},
      {"text for a listed parameter", [] { return cReportingEvent(2000002, std::string("x")).IsValid(); }},
      {"required parameter never set", [] {
         cReportingEvent e(2000000);
         return e.IsValid();  // valid until the destructor checks
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink.calls.clear();
    const bool valid = c.build();
    // The last row is the one event still valid at its end, so the empty sink is what proves that
    // its destructor held it back. The row is recognised by its text, which must stay the same in
    // both places.
    EXPECT_EQ(valid, std::string(c.what) == "required parameter never set");
    EXPECT_TRUE(sink.calls.empty());
  }
}

TEST_F(ReportingEventTest, ParameterOperationsCheckTheirKind) {
  cReportingEvent defined(2000002);
  EXPECT_FALSE(defined.SetParamText(0, "x"));       // listed values only
  EXPECT_FALSE(defined.SetParamText(1, "x"));       // no such parameter
  EXPECT_FALSE(defined.SetNamedParam("Where", "x"));  // custom events only
  EXPECT_FALSE(defined.SetParamByIndex(0, 2));
  EXPECT_TRUE(defined.SetParamByIndex(0, 0));
  // The refused calls left nothing behind: the list holds the single pair set through index 0.
  EXPECT_TRUE(defined.GetParams() == (ReportParams{{"Where", "hog"}}));

  cReportingEvent custom("Custom");
  EXPECT_FALSE(custom.SetParamText(0, "x"));
  EXPECT_FALSE(custom.SetParamByIndex(0, 0));
  EXPECT_TRUE(custom.SetNamedParam("a", "1"));
  EXPECT_TRUE(custom.SetNamedParam("b", "2"));
  // Setting a name again overwrites its value in place, so "a" stays ahead of "b" and no third
  // pair appears.
  EXPECT_TRUE(custom.SetNamedParam("a", "3"));
  EXPECT_EQ(custom.GetParams(), (ReportParams{{"a", "3"}, {"b", "2"}}));
  EXPECT_EQ(custom.FindOrAddParam("c", false), nullptr);
}

TEST_F(ReportingEventTest, ReplaceTokenReplacesTheFirstPlaceholderOfEachText) {
  {
    cReportingEvent event(1000010, 1);
    // This parameter carries the placeholder in its name and in its value; they count as separate
    // texts, so both end up with the 3.
    event.FindOrAddParam("Place @N@", true)->second = "@N@";
    event.ReplaceToken("N", "3");
    EXPECT_EQ(event.GetName(), "More Games 3");
    EXPECT_EQ(event.GetParams(), (ReportParams{{"Button", "3 and @N@"}, {"Place 3", "3"}}));
    event.ReplaceToken("M", "9");  // no placeholder: nothing changes
    EXPECT_EQ(event.GetName(), "More Games 3");
  }
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].name, "More Games 3");
}

TEST_F(ReportingEventTest, CustomEventsAreSentOnceByTheirDestructor) {
  {
    cReportingEvent event("Custom");
    event.SetNamedParam("Key", "Value");
  }
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].kind, "log");
  EXPECT_EQ(sink.calls[0].params, (ReportParams{{"Key", "Value"}}));
  sink.calls.clear();
  {
    cReportingEvent event("Once");
    EXPECT_TRUE(event.Submit(false));
    EXPECT_EQ(event.GetState(), cReportingEvent::esSent);
    EXPECT_FALSE(event.Submit(false));  // a second Submit is refused
    EXPECT_FALSE(event.EndTimed(false));
  }
  // The destructor finds the event already sent, so the count stays at the one call from Submit.
  EXPECT_EQ(sink.calls.size(), 1u);
}

TEST_F(ReportingEventTest, TimedEventsStartWithSubmitAndEndWithTheDestructor) {
  {
    cReportingEvent event(1000011, std::string("5"));
    EXPECT_TRUE(event.IsTimed());
    EXPECT_TRUE(event.Submit(true));
    EXPECT_EQ(event.GetState(), cReportingEvent::esTimedRunning);
    // Submit empties the parameters once they are sent, so the "end" call checked below carries
    // none.
    EXPECT_TRUE(event.GetParams().empty());
    EXPECT_FALSE(event.Submit(true));
  }
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[0].kind, "log");
  EXPECT_TRUE(sink.calls[0].timed);
  EXPECT_EQ(sink.calls[0].params, (ReportParams{{"Length", "5"}}));
  EXPECT_EQ(sink.calls[1].kind, "end");
  EXPECT_EQ(sink.calls[1].name, "Newsletter");
  EXPECT_TRUE(sink.calls[1].params.empty());

  sink.calls.clear();
  { cReportingEvent unstarted(1000012); }  // timed, never started: nothing
  {
    cReportingEvent ended(1000012);
    EXPECT_TRUE(ended.Submit(false));
    EXPECT_TRUE(ended.EndTimed(false));
    EXPECT_EQ(ended.GetState(), cReportingEvent::esTimedEnded);
    // EndTimed(false) leaves the event ended for good: neither this call nor the destructor adds a
    // second "end".
    EXPECT_FALSE(ended.EndTimed(true));
  }
  EXPECT_EQ(sink.Count("log"), 1);
  EXPECT_EQ(sink.Count("end"), 1);

  sink.calls.clear();
  {
    cReportingEvent custom("Timer");
    EXPECT_TRUE(custom.Submit(true));  // a custom event takes the flag
    // Passing true puts the state back to not sent instead of ended.
    EXPECT_TRUE(custom.EndTimed(true));
    EXPECT_EQ(custom.GetState(), cReportingEvent::esNotSent);
  }
  // Reopened, but still timed: the destructor does not send it again.
  EXPECT_EQ(sink.Count("log"), 1);
  EXPECT_EQ(sink.Count("end"), 1);
}

TEST_F(ReportingEventTest, TimedSequenceEventsAreSentOnlyExplicitly) {
  {
    cReportingEvent event(1000013, 0);
    EXPECT_TRUE(event.IsValid());
    EXPECT_FALSE(event.IsTimed());
  }
  // The event was valid and not timed, yet its destructor sent nothing, unlike that of a custom
  // event.
  EXPECT_TRUE(sink.calls.empty());
  {
    cReportingEvent event(1000013, 1);
    EXPECT_TRUE(event.Submit(false));
  }
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].params, (ReportParams{{"Stars", "4"}}));
}

}  // namespace
