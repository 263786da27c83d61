// The close-button popup base: its "close" calls the done handler once per
// showing, and a missing scene still gives a form that shows.

#include <gtest/gtest.h>

#include <memory>

#include "FormTestSupport.h"
#include "gui/cPopupForm.h"
#include "scene/cSceneManager.h"

namespace {

using testsupport::cGameBench;

// The handler captures the caller's counter by reference, so it must not be invoked after that int
// has gone out of scope.
SharedPtr<cObjectHandler> CountingDoneHandler(int& calls) {
  return SharedPtr<cObjectHandler>(MakeObjectHandler([&calls](cGameObject*) { ++calls; }));
}

TEST(PopupFormTest, CloseCallsTheDoneHandlerOnceUntilShownAgain) {
  cGameBench bench(formtest::FormBenchOptions(""));
  ASSERT_TRUE(bench.Start());
  auto* popup = new cPopupForm("extras", bench.Scene()->GetDefaultCamera(), "popup");
  int done = 0;
  popup->SetFormDoneCallback(CountingDoneHandler(done));
  popup->Show();
  EXPECT_EQ(bench.Scene()->GetModalTop(), popup);
  bench.Run(0.1);
  const auto close = bench.ScreenPointOf("close");
  bench.Click(close);
  // This second click hits the same point with no Show in between, so it belongs to the same
  // showing and the count has to stay at 1.
  bench.Click(close);
  bench.Step();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(popup->GetState(), gfsWorking);  // the handler's owner hides it

  // Hide and Show begin a new showing. The button is checked right after Show, before another
  // frame runs, so Show itself has to enable it again.
  popup->Hide();
  bench.Run(0.1);
  popup->Show();
  EXPECT_TRUE(popup->FindChild("close")->IsEnabled());
  bench.Run(0.1);
  bench.Click(close);
  bench.Step();
  EXPECT_EQ(done, 2);
}

TEST(PopupFormTest, MissingSceneGivesAnEmptyFormThatShows) {
  cGameBench bench(formtest::FormBenchOptions(""));
  ASSERT_TRUE(bench.Start());
  // Both names must give a form without children that still reaches gfsWorking, but the log is
  // checked only for the named scene.
  for (const char* scene : {"", "no_such_scene"}) {
    auto* popup = new cPopupForm("extras", bench.Scene()->GetDefaultCamera(), scene);
    EXPECT_TRUE(popup->GetChildren().empty()) << scene;
    popup->Show();
    bench.Run(0.1);
    EXPECT_EQ(popup->GetState(), gfsWorking) << scene;
    popup->Hide();
    bench.Run(0.1);
  }
  EXPECT_TRUE(bench.LogHas("cPopupForm \"extras\": scene \"no_such_scene\" is missing"));
}

// Reports its own destruction through a reference, so the flag must outlive every holder of the
// probe. The test declares its flags before the popup for that reason.
struct cDoneHandlerProbe : cObjectHandler {
  explicit cDoneHandlerProbe(bool& destroyed) : destroyed(destroyed) {}
  ~cDoneHandlerProbe() override { destroyed = true; }
  void Invoke(cGameObject*) override {}
  bool& destroyed;
};

TEST(PopupFormTest, ASecondDoneHandlerFreesTheFirst) {
  bool firstGone = false, secondGone = false;
  cPopupForm popup("extras", nullptr, "");
  popup.SetFormDoneCallback(SharedPtr<cObjectHandler>(new cDoneHandlerProbe(firstGone)));
  EXPECT_FALSE(firstGone);
  // The first handler was passed as a temporary, leaving the popup as its only owner, so replacing
  // it destroys it. This one stays in a local as well, which gives the use count of 2: the local
  // and the popup.
  SharedPtr<cObjectHandler> second(new cDoneHandlerProbe(secondGone));
  popup.SetFormDoneCallback(second);
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(second.UseCount(), 2);
  EXPECT_FALSE(secondGone);
}

}  // namespace
