// Simple forms and their list on a running game screen: loading once per
// name, showing without restarting and without clearing the location's
// press, hiding, the movie form, the list emptied by a switch, the close
// button's modality and click, "ispy_complete" and the test driver's clicks.

#include "shell/cSimpleForm.h"

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "location/cGameLogic.h"
#include "shell/cSimpleFormList.h"

namespace {

// Each test starts on a running game screen in location "A", one frame after entering it. The list
// belongs to the game screen and is only borrowed here.
class SimpleFormTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    game = EnterGame("A");
    // The next line uses the pointer, and a fatal failure in SetUp also keeps the test body from
    // running.
    ASSERT_NE(game, nullptr);
    list = game->GetSimpleFormList();
    bench.Step();
  }
  GameMainForm* game = nullptr;
  cSimpleFormList* list = nullptr;
};

TEST_F(SimpleFormTest, FormsAreAddedOnceUnderTheLocationAndFoundByExactName) {
  list->AddForm("note");
  cGameForm* note = list->FindForm("note");
  ASSERT_NE(note, nullptr);
  // An ordinary form hangs under the current location, while the movie form below hangs under the
  // game screen itself.
  EXPECT_EQ(note->GetParent(), game->GetCurrentLocation());
  EXPECT_NE(note->FindChildByPath("form/close"), nullptr) << "loaded from its scene";
  list->AddForm("note");
  EXPECT_EQ(list->GetForms().size(), 1u);
  EXPECT_EQ(list->FindForm("Note"), nullptr);
  list->AddForm("no_such_scene");
  // A scene that can't be found still gives a form, so a result from FindForm doesn't prove that
  // anything was loaded.
  ASSERT_NE(list->FindForm("no_such_scene"), nullptr) << "an empty form";
  EXPECT_TRUE(list->FindForm("no_such_scene")->GetChildren().empty());

  EXPECT_EQ(list->FindForm("movie_form"), nullptr);
  // Looking up the name creates nothing; this call does, and the form can then be found by name as
  // well.
  cGameForm* movie = list->GetMovieForm(true);
  EXPECT_EQ(list->FindForm("movie_form"), movie);
  EXPECT_EQ(movie->GetParent(), game);
}

TEST_F(SimpleFormTest, ShowingAnOpenFormNeitherRestartsItNorDropsThePress) {
  list->AddForm("picture");
  cLocationForm* location = game->GetCurrentLocation();
  // Set by hand to play the part of the click that opens the form. The first ShowForm must use it
  // up, or the location would act on it too.
  location->GetLogic().SetPendingPress(true);
  cGameForm* picture = list->ShowForm("picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(location->GetLogic().HasPendingPress()) << "the opening click stays with the form";
  EXPECT_EQ(picture->GetState(), gfsAppear);
  EXPECT_TRUE(list->IsFormActive("picture"));
  EXPECT_TRUE(list->IsFormOpen("picture"));
  EXPECT_TRUE(game->IsInputBlocked());

  // The form is already open, so this second press is not an opening click and must survive the
  // call.
  location->GetLogic().SetPendingPress(true);
  list->ShowForm("picture");
  EXPECT_TRUE(location->GetLogic().HasPendingPress());
  EXPECT_EQ(list->ShowForm("missing"), nullptr);

  list->HideForm("picture");
  EXPECT_EQ(picture->GetState(), gfsDisappear);
  // Takes the form from gfsDisappear to gfsFinished at once, with no frames stepped in between.
  list->FinishClosing();
  EXPECT_EQ(picture->GetState(), gfsFinished);
  const int visible = picture->IsVisible();
  list->HideForm("picture");  // not visible any more: nothing
  EXPECT_EQ(picture->GetState(), gfsFinished);
  EXPECT_EQ(picture->IsVisible(), visible);
  EXPECT_FALSE(list->IsAnyFormActive());
}

TEST_F(SimpleFormTest, ACloseButtonMakesTheFormModalAndItsClickClosesIt) {
  list->AddForm("note");
  list->AddForm("picture");
  cGameForm* note = list->ShowForm("note");
  EXPECT_EQ(bench.Scene()->GetModalTop(), note);
  bench.Step();
  // The list hands out cGameForm pointers, so the cast is needed to reach the click handler, which
  // is called directly instead of through mouse input.
  static_cast<cSimpleForm*>(note)->OnCloseClicked();
  EXPECT_FALSE(note->IsEnabled());
  EXPECT_EQ(note->GetState(), gfsDisappear);
  // Modality ends with the click and not with the closing animation: the form is still in
  // gfsDisappear here.
  EXPECT_EQ(bench.Scene()->GetModalTop(), nullptr);

  cGameForm* picture = list->ShowForm("picture");
  EXPECT_NE(bench.Scene()->GetModalTop(), picture) << "no close button: not modal";
}

TEST_F(SimpleFormTest, TheTestDriverWaitsAndClicksTheCloseButtonThenBelowIt) {
  screentest::RecordingConnector connector;
  SetAutoPlayerConnector(&connector);
  list->AddForm("note");
  bench.Step();
  list->ShowForm("note");
  // No frame is stepped after ShowForm, so all three messages are sent inside that call. The
  // second click keeps x at 250 and lowers y by 130.
  EXPECT_EQ(connector.sent, (std::vector<std::string>{"wait 1000", "click 250 0", "click 250 -130"}));
}

// The connector of a driver that never connected: a form shows without a word.
TEST_F(SimpleFormTest, AnUnconnectedConnectorHearsNothing) {
  struct UnconnectedConnector : screentest::RecordingConnector {
    // The qualified call skips the recording class's own answer and takes the base one. Without
    // the qualifier the function would call itself forever.
    bool IsConnected() const override { return AutoPlayerConnector::IsConnected(); }
  } connector;
  SetAutoPlayerConnector(&connector);
  EXPECT_FALSE(connector.IsConnected());
  list->AddForm("note");
  bench.Step();
  list->ShowForm("note");
  EXPECT_TRUE(connector.sent.empty());
}

TEST_F(SimpleFormTest, TheItemWindowKeepsThePanelShownAndASwitchEmptiesTheList) {
  list->AddForm("ispy_complete");
  list->ShowForm("ispy_complete");
  // Read after ShowForm, so that only calls made by the frames that follow are counted.
  const int before = panel->panelShownCalls;
  bench.Run(0.1);
  EXPECT_GE(panel->panelShownCalls, before + 5) << "every frame";

  list->GetMovieForm(true);
  game->GoToLocation("B", "");
  // The switch takes some frames. The loop stops once "B" is current or no location is left, and
  // after 20 steps at the latest.
  for (int i = 0; i < 20 && game->GetCurrentLocation() && game->GetCurrentLocation()->GetName() != "B"; ++i) bench.Step();
  EXPECT_EQ(list->FindForm("ispy_complete"), nullptr);
  // The movie form is not a child of the location, yet the switch has to take it off the list too.
  EXPECT_EQ(list->FindForm("movie_form"), nullptr);
  EXPECT_TRUE(list->GetForms().empty());
}

}  // namespace
