// Found items flying to their list lines on the bench: when the arrival
// counts, where the flown objects end up, what the location's log keeps,
// and lists or locations that go away mid-flight.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gamepanel/IspyTestSupport.h"
#include "shell/GameMainForm.h"

namespace {

// The three keys share one list line, "key x 3", whose count the tests watch to see when an
// arrival is taken into account.
constexpr const char* kFlightKeys =
    "<ispy><item name=\"enable\" type=\"text\"/><item name=\"add_item\" a=\"key@1\" b=\"key@2\" c=\"key@3\"/></ispy>";

class IspyItemFlightRunTest : public ispytest::IspyTest {
 protected:
  // A fatal failure in here makes GoogleTest skip the test body, so the tests can use TextList()
  // without checking it again.
  void SetUp() override {
    IspyTest::SetUp();
    ASSERT_NE(OpenShelf(), nullptr);
    RunCommand(Command(kFlightKeys, shelf));
    bench.Run(1.0);
    ASSERT_NE(TextList(), nullptr);
  }
  std::string KeyLine() { return GetStringProperty(panel->FindChildRecursive("ispy_text_1"), "text"); }
  cGameObject* Picture() { return ShelfObject("key@1_inv"); }
  // Measured in world x and y only; a difference in depth does not count as distance.
  float DistanceToLine(cGameObject* object) {
    const cVector3 at = object->GetTransform().m_world.GetTranslation();
    const cVector3 line = panel->FindChildRecursive("ispy_text_1")->GetTransform().m_world.GetTranslation();
    return std::hypot(at.x - line.x, at.y - line.y);
  }
};

TEST_F(IspyItemFlightRunTest, ThePictureArrivesBeforeItsLineAndGoesBackHiddenAndLogged) {
  // Looked up before the click and kept, because during the flight the picture hangs on the
  // location and not under the shelf. Its parent and local matrix are copied too, to prove an
  // exact return.
  cGameObject* picture = Picture();
  ASSERT_NE(picture, nullptr);
  cGameObject* home = picture->GetParent();
  const cMatrix4 local = picture->GetTransform().m_local;
  ClickItem("key@1");
  // The click alone does not lower the count; that waits for the arrival.
  EXPECT_EQ(KeyLine(), "key x 3");
  ASSERT_EQ(TextList()->GetFlights().size(), 1u);
  EXPECT_TRUE(picture->IsVisible());
  EXPECT_EQ(picture->GetParent(), GetGameMainForm()->GetCurrentLocation());
  cGameObject* trail = TextList()->GetFlights().front()->trail.Get();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->GetParent(), GetGameMainForm()->GetCurrentLocation());
  int frames = 0;
  while (KeyLine() == "key x 3" && frames < 300) {
    bench.Step();
    ++frames;
  }
  EXPECT_EQ(KeyLine(), "key x 2");
  EXPECT_GT(frames, 60);  // after the pulses
  // The count has already dropped while the flight is still listed and playing, with the picture
  // more than one unit from the line.
  ASSERT_EQ(TextList()->GetFlights().size(), 1u);
  EXPECT_TRUE(TextList()->GetFlights().front()->m_playing);
  EXPECT_GT(DistanceToLine(picture), 1.0f);

  RunToFlightsEnd();
  EXPECT_TRUE(TextList()->GetFlights().empty());
  EXPECT_EQ(picture->GetParent(), home);
  EXPECT_EQ(picture->GetTransform().m_local, local);
  // The clicked item and its separate picture are both checked, as each must end hidden with its
  // own log entry.
  for (const char* path : {"key@1", "key@1_inv"}) {
    EXPECT_FALSE(ShelfObject(path)->IsVisible()) << path;
    EXPECT_EQ(LastLogged(path, 4), "0.000000") << path;
    EXPECT_EQ(LastLogged(path, 6), "false") << path;
  }
}

TEST_F(IspyItemFlightRunTest, AnItemWithoutAPictureFliesUnseenAndTheLastArrivalStrikes) {
  ClickItem("key@1");
  ClickItem("key@2", 10.0f);
  // Either outcome will do while it flies: the item is not found under the shelf, or it is found
  // but hidden.
  EXPECT_FALSE(ShelfObject("key@2") != nullptr && ShelfObject("key@2")->IsVisible());
  ClickItem("key@3");
  EXPECT_EQ(KeyLine(), "key x 3");
  RunToArrivals();
  // After three arrivals the line has lost its count, and the strike-out sound has played once,
  // not once per key.
  EXPECT_EQ(KeyLine(), "key");
  EXPECT_EQ(SoundCount("i_spy_strike_out"), 1);
  // Strict completion waits for the flights.
  EXPECT_FALSE(Manager()->IsIspyComplete("room_ispy_shelf", true));
  RunToFlightsEnd();
  for (const char* path : {"key@2", "key@3"}) {
    ASSERT_NE(ShelfObject(path), nullptr) << path;
    EXPECT_FALSE(ShelfObject(path)->IsVisible()) << path;
    EXPECT_EQ(LastLogged(path, 4), "0.000000") << path;
  }
}

TEST_F(IspyItemFlightRunTest, ClosingTheListMidFlightPutsEveryObjectBackAtOnce) {
  ClickItem("key@1");
  ClickItem("key@2", 10.0f);
  bench.Run(0.5);
  // No frame is stepped between this call and the checks, so the objects must be put back within
  // the call itself.
  Manager()->FinishIspy(shelf);
  EXPECT_EQ(Manager()->GetControlCount(), 0);
  for (const char* path : {"key@1_inv", "key@2"}) {
    ASSERT_NE(ShelfObject(path), nullptr) << path;  // back under the shelf
    EXPECT_FALSE(ShelfObject(path)->IsVisible()) << path;
    EXPECT_EQ(LastLogged(path, 6), "false") << path;
  }
  // Nothing is expected after this; the extra second shows that later frames run without touching
  // the ended flights.
  bench.Run(1.0);
}

TEST_F(IspyItemFlightRunTest, AShelfClosedMidFlightLeavesNothingDangling) {
  ClickItem("key@1");
  bench.Run(0.3);
  room->GetSublocations().CloseActive(false);
  // Long enough for the interrupted flight to have run out. Picture() then searches the shelf
  // again, so it must also be back there.
  bench.Run(3.0);
  EXPECT_FALSE(shelf->IsVisible());
  EXPECT_FALSE(Picture()->IsVisible());
}

TEST_F(IspyItemFlightRunTest, AnItemOnItsLineArrivesAtOnceWithoutAFlight) {
  // The picture on the line (it is not clicked: the item is).
  const cVector3 line = panel->FindChildRecursive("ispy_text_1")->GetTransform().m_world.GetTranslation();
  cMatrix4 world = Picture()->GetTransform().m_world;
  world.SetTranslationRow(cVector3(line.x, line.y, world.m[3][2]));
  // World is local times parent world, so the wanted world matrix is multiplied by the parent's
  // inverse. The dirty flag and the step then bring the stored world matrix up to date before the
  // click.
  Picture()->GetTransform().m_local = world * Picture()->GetParent()->GetTransform().m_world.Inverted();
  Picture()->GetTransform().m_worldDirty = true;
  bench.Step();
  ClickItem("key@1");
  EXPECT_EQ(KeyLine(), "key x 2");
  EXPECT_TRUE(TextList()->GetFlights().empty());
  EXPECT_FALSE(Picture()->IsVisible());
  EXPECT_EQ(LastLogged("key@1_inv", 4), "0.000000");
  // A flight of zero length is where dividing by the distance would give NaN or infinity, so each
  // matrix element is checked.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(Picture()->GetTransform().m_world.m[r][c]));
}

}  // namespace
