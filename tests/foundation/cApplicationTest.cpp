/*
 * Drives cApplication through its frame timer, activation, idle, orientation and quit rules with a
 * clock the tests set by hand. cTestApp supplies that clock and a loop body, and cRecordingClient
 * keeps the time steps and the order of its calls. Most tests put their steps into the loop
 * function, call Run with a client and check the recordings after it returns. Where the steps
 * stand matters: outside Run there is no client, and SetActive does not reach the listeners.
 */
#include "foundation/cApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/cApplicationClient.h"

namespace {

class cTestApp : public cApplication {
 public:
  double now = 0;
  int activations = 0;
  std::function<void()> loop;

  double GetTime() override { return now; }
  void OnActivate() override { ++activations; }
  int RunLoop() override {
    // The check is needed because calling an empty std::function throws.
    if (loop) loop();
    // A value unlike 0 and unlike the exit code 5 used below, so a test can tell which one it got.
    return 7;
  }
};

class cRecordingClient : public cApplicationClient {
 public:
  // The time steps are kept apart from the call names, so timing tests can compare numbers and
  // order tests can compare strings.
  std::vector<float> dts;
  std::vector<std::string> calls;
  bool wants = true;
  bool keepGoing = true;

  bool WantsFrames() override { return wants; }
  bool Update(float dt) override {
    dts.push_back(dt);
    calls.push_back("update");
    return keepGoing;
  }
  void OnIdle() override { calls.push_back("idle"); }
  void Render() override { calls.push_back("render"); }
};

// Several listeners write to one shared log, so the order among them is visible: "a:0" means that
// a was told of inactive. With quitOn set, the listener quits with code 5 from inside the
// notification.
struct cListener {
  std::vector<std::string>* log;
  std::string name;
  cApplication* quitOn = nullptr;
  void OnActive(bool active) {
    log->push_back(name + (active ? ":1" : ":0"));
    if (quitOn) quitOn->Quit(5);
  }
};

// Runs `frames` inside the loop with the client attached; returns the dts.
std::vector<float> RunTicks(cTestApp& app, const std::function<void(cTestApp&)>& frames) {
  cRecordingClient client;
  // The function holds references to this call's arguments, so the loop must not run again after
  // RunTicks returns.
  app.loop = [&] { frames(app); };
  app.Run(&client);
  return client.dts;
}

TEST(cApplicationTest, TickClampsSkipsBackwardsAndRestarts) {
  struct sCase {
    const char* name;
    std::vector<double> times;  // -1 = ResetFrameTimer, -2 = activation change
    std::vector<float> dts;
  };
  // The first tick has no base and gives 0. In the first case 1.25 lies 0.25 after the base and is
  // cut to 0.1, yet the base moves to 1.25, so 1.30 gives 0.05. In the second 1.5 gives 0 and
  // leaves the base at 2.0, so 2.05 gives 0.05.
  const sCase cases[] = {
      {"clamp then measure from later time", {1.0, 1.25, 1.30}, {0.0f, 0.1f, 0.05f}},
      {"backwards clock keeps the base", {2.0, 1.5, 2.05}, {0.0f, 0.0f, 0.05f}},
      {"reset frame timer", {1.0, 1.05, -1, 5.0, 5.02}, {0.0f, 0.05f, 0.0f, 0.02f}},
      {"activation change restarts", {1.0, 1.05, -2, 3.0, 3.01}, {0.0f, 0.05f, 0.0f, 0.01f}},
  };
  for (const sCase& c : cases) {
    cTestApp app;
    std::vector<float> dts = RunTicks(app, [&](cTestApp& a) {
      for (double t : c.times) {
        if (t == -1) {
          a.ResetFrameTimer();
        } else if (t == -2) {
          // Run has already made the application active, so it must go off first; setting the
          // current state again would change nothing.
          a.SetActive(false);
          a.SetActive(true);
        } else {
          a.Tick(t);
        }
      }
    });
    // Stops on a wrong count, so the loop below cannot index past either vector.
    ASSERT_EQ(dts.size(), c.dts.size()) << c.name;
    for (size_t i = 0; i < dts.size(); ++i) EXPECT_NEAR(dts[i], c.dts[i], 1e-6) << c.name << " frame " << i;
  }
}

TEST(cApplicationTest, TickWithZeroReadsTheClockAndClampIsExact) {
  cTestApp app;
  std::vector<float> dts = RunTicks(app, [](cTestApp& a) {
    a.now = 3.0;
    // A time of 0 means "ask GetTime", so the two ticks see 3.0 and 3.5.
    a.Tick(0);
    a.now = 3.5;
    a.Tick(0);
  });
  ASSERT_EQ(dts.size(), 2u);
  // Compared exactly on purpose: the limit itself must come out, not a difference that rounds near
  // it.
  EXPECT_EQ(dts[1], 0.1f);
  // The total adds the clamped step, not the 0.5 that passed on the clock.
  EXPECT_FLOAT_EQ(app.GetTotalTime(), 0.1f);
}

TEST(cApplicationTest, CarryKeepsSixHundredFramesWithinOneRoundingStep) {
  cTestApp app;
  std::vector<float> dts = RunTicks(app, [](cTestApp& a) {
    // 601 ticks give 600 steps, since the first one is 0; together they span 10 seconds.
    for (int k = 0; k <= 600; ++k) a.Tick(1.0 + k / 60.0);
  });
  double sum = 0;
  for (float dt : dts) sum += dt;
  float step = 1.0f / 60.0f;
  // The gap between neighbouring floats near 1/60, about 1.9e-9. Losing up to half of it in each
  // of 600 frames could add up to 300 such gaps.
  double ulp = std::nextafter(step, 1.0f) - step;
  // What the float dts lost to rounding is carried, never dropped.
  EXPECT_LT(std::fabs(sum - 10.0), ulp);
  EXPECT_NEAR(app.GetTotalTime(), 10.0f, 1e-4f);
}

TEST(cApplicationTest, UpdateFalseQuitsAfterRenderAndMissingClientQuits) {
  cTestApp app;
  cRecordingClient client;
  client.keepGoing = false;
  app.loop = [&] { app.Tick(1.0); };
  // Run returns what RunLoop returned, even though the client asked to quit.
  EXPECT_EQ(app.Run(&client), 7);
  EXPECT_TRUE(app.IsQuitting());
  EXPECT_EQ(client.calls, (std::vector<std::string>{"update", "render"}));

  cTestApp lonely;
  // Called without Run, so no client is attached, and the tick quits instead of updating.
  lonely.Tick(1.0);
  EXPECT_TRUE(lonely.IsQuitting());
}

TEST(cApplicationTest, IdleRendersOnlyWhenTheClientWantsFrames) {
  cTestApp app;
  cRecordingClient client;
  app.loop = [&] {
    // The client wants frames here, so a render follows the idle call; the second pass gives the
    // idle call alone.
    app.Idle();
    client.wants = false;
    app.Idle();
  };
  app.Run(&client);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"idle", "render", "idle"}));
}

TEST(cApplicationTest, SetActiveRules) {
  std::vector<std::string> log;
  cTestApp app;
  cListener a{&log, "a"};
  cListener b{&log, "b"};
  app.AddActivationListener(MakeDelegate(&a, &cListener::OnActive));
  app.AddActivationListener(MakeDelegate(&a, &cListener::OnActive));
  app.AddActivationListener(MakeDelegate(&b, &cListener::OnActive));
  // Three calls but two listeners: adding the same object and method again has no effect.
  EXPECT_EQ(app.ActivationListenerCount(), 2);

  // Not running: the hook only.
  app.SetActive(true);
  EXPECT_EQ(app.activations, 1);
  EXPECT_TRUE(log.empty());
  // The current state: nobody.
  app.SetActive(true);
  EXPECT_EQ(app.activations, 1);

  cRecordingClient client;
  app.loop = [&] {
    app.SetActive(false);  // Run made it active
    // Only the switch to inactive is logged, so Run's own activation did not reach the listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0"}));
    log.clear();
    app.RemoveActivationListener(MakeDelegate(&b, &cListener::OnActive));
    app.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
  };
  app.Run(&client);
  // Run removes every listener when it returns.
  EXPECT_EQ(app.ActivationListenerCount(), 0);
}

TEST(cApplicationTest, ListenerThatQuitsStopsTheRest) {
  std::vector<std::string> log;
  cTestApp app;
  cListener quitter{&log, "q", &app};
  cListener later{&log, "later"};
  app.AddActivationListener(MakeDelegate(&quitter, &cListener::OnActive));
  app.AddActivationListener(MakeDelegate(&later, &cListener::OnActive));
  cRecordingClient client;
  app.loop = [&] { app.SetActive(false); };
  app.Run(&client);
  // The quitter was added first, and its Quit ends the round before the second listener is called.
  EXPECT_EQ(log, (std::vector<std::string>{"q:0"}));
  EXPECT_TRUE(app.IsQuitting());
  // The code given to Quit is kept, not the 7 from RunLoop.
  EXPECT_EQ(app.GetExitCode(), 5);
}

TEST(cApplicationTest, BroadcastCallsEveryoneAndStores) {
  std::vector<std::string> log;
  cTestApp app;
  cListener a{&log, "a"};
  app.AddActivationListener(MakeDelegate(&a, &cListener::OnActive));
  app.BroadcastActive(true);
  // Unlike SetActive, a repeated state is sent again. The listeners hear it outside Run as well,
  // and OnActivate is not called.
  app.BroadcastActive(true);
  EXPECT_TRUE(app.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1"}));
  EXPECT_EQ(app.activations, 0);
}

TEST(cApplicationTest, OrientationNamesAndListener) {
  std::vector<int> seen;
  struct cSink {
    std::vector<int>* seen;
    void On(int o) { seen->push_back(o); }
  } sink{&seen};
  cTestApp app;
  app.SetOrientationListener(MakeDelegate(&sink, &cSink::On));
  app.SetOrientation(2);
  EXPECT_EQ(app.GetOrientation(), 2);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_STREQ(cApplication::OrientationName(8), "ORIENTATION_PORTRAIT_UPSIDE_DOWN");
  // A value without a name gives an empty string, not a null pointer.
  EXPECT_STREQ(cApplication::OrientationName(3), "");
}

}  // namespace
