// The close-up closer on close-ups of "studio" (tests/fixtures/location):
// "room_frame" (frame, close button on the background box, a "cover" in
// front of the button), "room_c_close" and "room_bare" (a fake background).
#include <gtest/gtest.h>

#include <string>

#include "devtools/CheatMode.h"
#include "location/cCloseUpCloser.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "scene/cSceneManager.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

constexpr float kCloserDt = 0.05f;

// Turns centred units with y upwards into pixels with y downwards: (-400, -300) becomes (112,
// 684).
testsupport::sScreenPoint CloserPixelOf(int x, int y) { return {512 + x, 384 - y}; }

class CloseUpCloserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench = std::make_unique<testsupport::cGameBench>(testsupport::GamePlayerOptions({"location/data"}));
    ASSERT_TRUE(bench->Start());
    studio = bench->EnterLocation("studio");
    ASSERT_NE(studio, nullptr);
  }
  // Opens a close-up from the list of its owner, or of "studio" by default, and steps until it is
  // working. The limit of 60 frames, 3 s, keeps a close-up that never gets there from hanging the
  // test.
  cLocationForm* OpenWorking(const std::string& name, cLocationForm* owner = nullptr) {
    cSublocationList& list = (owner ? owner : studio)->GetSublocations();
    cLocationForm* closeUp = list.GetOrCreate(name);
    if (!closeUp) return nullptr;
    list.Open(closeUp);
    for (int frame = 0; frame < 60 && closeUp->GetState() != gfsWorking; ++frame) bench->Step(kCloserDt);
    // One more update in the working state, since the first update after a show does not close
    // anything.
    bench->Step(kCloserDt);
    return closeUp;
  }
  // Clicks and gives the game a single step; true means that closing has begun, not that it has
  // finished.
  bool ClosesAfterClickAt(cLocationForm* closeUp, int x, int y) {
    bench->Click(CloserPixelOf(x, y));
    bench->Step(kCloserDt);
    return closeUp->GetState() == gfsDisappear;
  }

  std::unique_ptr<testsupport::cGameBench> bench;
  cLocationForm* studio = nullptr;
};

// The parts are already known after creation; none of these close-ups is opened. An empty button
// name in the table means that the closer has no button, as in "room_bare".
TEST_F(CloseUpCloserTest, PartsAreFoundByNameAndPropertyOrAFakeBackgroundIsMade) {
  // close-up, close button, background
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"room_frame", "close", "background"},
      {"room_c_close", "c_close", "background"},
      {"room_bare", "", "fake background"},
  };
  for (const auto& [name, close, background] : cases) {
    SCOPED_TRACE(name);
    cLocationForm* closeUp = studio->GetSublocations().GetOrCreate(name);
    ASSERT_NE(closeUp, nullptr);
    cCloseUpCloser* closer = closeUp->GetCloser();
    ASSERT_NE(closer, nullptr);
    EXPECT_EQ(closer->GetCloseButton() ? closer->GetCloseButton()->GetName() : "", close);
    ASSERT_NE(closer->GetBackground(), nullptr);
    EXPECT_EQ(closer->GetBackground()->GetName(), background);
  }
}

TEST_F(CloseUpCloserTest, TheCloseButtonClosesUnlessSomethingLiesInFrontOfIt) {
  cLocationForm* frame = OpenWorking("room_frame");
  ASSERT_NE(frame, nullptr);
  // The refused click comes first, because the one that works ends the close-up.
  EXPECT_FALSE(ClosesAfterClickAt(frame, 360, 310));  // the cover lies over the button here
  EXPECT_TRUE(ClosesAfterClickAt(frame, 310, 280));

  cLocationForm* cClose = OpenWorking("room_c_close");
  ASSERT_NE(cClose, nullptr);
  EXPECT_TRUE(ClosesAfterClickAt(cClose, 350, 300));
}

// A press outside closes only if it hits nothing: the note and the shelf both keep the close-up
// open, and the empty spot closes it.
TEST_F(CloseUpCloserTest, OutsidePressesCloseOnlyOnNothingAndNeverAFakeBackground) {
  cLocationForm* frame = OpenWorking("room_frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(ClosesAfterClickAt(frame, 30, 25));    // the note, on the background
  EXPECT_FALSE(ClosesAfterClickAt(frame, -450, 225));  // the shelf: a scriptable object outside it
  EXPECT_TRUE(ClosesAfterClickAt(frame, -400, -300));

  cLocationForm* bare = OpenWorking("room_bare");
  ASSERT_NE(bare, nullptr);
  // The same empty spot that closed "room_frame" does nothing here, because the background is a
  // fake one.
  EXPECT_FALSE(ClosesAfterClickAt(bare, -400, -300));
  bench->Tap(0x3F);  // F5 outside cheat mode
  bench->Step(kCloserDt);
  EXPECT_EQ(bare->GetState(), gfsWorking);
  // The key press is repeated unchanged, so the cheat mode alone makes the difference.
  SetCheatMode(true);
  bench->Tap(0x3F);
  bench->Step(kCloserDt);
  EXPECT_EQ(bare->GetState(), gfsDisappear);
}

TEST_F(CloseUpCloserTest, ANestedCloseUpDisablesTheButtonUntilItHasClosed) {
  cLocationForm* frame = OpenWorking("room_frame");
  ASSERT_NE(frame, nullptr);
  cGameObject* close = frame->GetCloser()->GetCloseButton();
  // Opened through the list of the frame, not of the studio, which makes it nested.
  cLocationForm* inner = OpenWorking("room_inner", frame);
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(close->IsEnabled());
  inner->Hide();
  bench->Step(kCloserDt);
  // Hiding only starts the disappearance; after one step of 0.05 s the button is still disabled.
  // The 0.5 s below is enough to finish it.
  EXPECT_FALSE(close->IsEnabled());
  bench->Run(0.5, kCloserDt);
  EXPECT_TRUE(close->IsEnabled());
}

TEST_F(CloseUpCloserTest, TheFirstUpdateAfterAShowNeverCloses) {
  cLocationForm* frame = OpenWorking("room_frame");
  ASSERT_NE(frame, nullptr);
  // Places the cursor on the empty spot that closes this close-up, so that a press is the only
  // thing still needed.
  bench->MoveMouse(CloserPixelOf(-400, -300));
  bench->Step(kCloserDt);
  cCloseUpCloser* closer = frame->GetCloser();
  cGameLogic& logic = frame->GetLogic();
  // Makes the next update count as the first after a show. The closer is then called directly,
  // with no frame of the game in between.
  closer->Reset();
  logic.SetPendingPress(true);
  EXPECT_FALSE(closer->Update(0.0f));
  // Set again so that the second update surely has a press to act on, whatever the first one did
  // with its own.
  logic.SetPendingPress(true);
  EXPECT_TRUE(closer->Update(0.0f));
}

}  // namespace
