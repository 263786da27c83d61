// The story card: music lowered while it shows, modal, closed by any press.

#include <gtest/gtest.h>

#include "FormTestSupport.h"
#include "gui/cFakeForm.h"
#include "scene/cSceneManager.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundSource.h"
#include "support/TestFolders.h"
#include "support/OwnProcess.h"

// Follows a cFakeForm from Show through a press to its disappearance, then shows another in a
// scene that lacks the text object. Both tests create the card with new under the scene's default
// camera and don't delete it. bench.Run advances time between checks, so the expected states
// depend on the order of the steps.
MV_OWN_PROCESS_SUITE(FakeFormTest);

namespace {

using testsupport::cGameBench;

TEST(FakeFormTest, LowersTheMusicWhileShownAndAnyPressClosesIt) {
  testsupport::sBenchOptions options = formtest::FormBenchOptions("windows");
  options.realSound = true;
  options.waveFile = testfolders::MakeProcessFolder("fake-form") + "/mix.wav";
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  ASSERT_NE(bench.LoadScene("bench"), nullptr);
  // Counts clicks that get through to the scene's own button beneath the card.
  int okClicks = 0;
  bench.Find("ok")->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                                    [&okClicks](cGameObject*) { ++okClicks; })));
  cSoundRef music;
  music.SetByName("forms_music");
  bench.Sound()->PlayMusic(music, 0.0f, 1.0f, true);
  bench.Run(0.1);
  ASSERT_FALSE(bench.Sound()->GetMusic().empty());
  // Taken before the card shows, so the checks below follow one source through both fades; back()
  // needs the non-empty list asserted above.
  cSoundSource* source = bench.Sound()->GetMusic().back().source;

  auto* card = new cFakeForm("movie_fake_form", bench.Scene()->GetDefaultCamera());
  card->SetText("story/card");
  EXPECT_EQ(formtest::TextIdOf(card->FindChildRecursive("fake_text")), "story/card");
  card->Show();
  EXPECT_EQ(bench.Scene()->GetModalTop(), card);
  EXPECT_EQ(source->GetState(), cSoundSource::kFadingOut);
  EXPECT_FLOAT_EQ(source->GetFadeTime(), 1.0f);
  bench.Run(0.3);
  EXPECT_EQ(card->GetState(), gfsWorking);

  // Aimed at the button on purpose: the press has to close the card and must not reach what lies
  // under it.
  bench.Click(bench.ScreenPointOf("ok"));
  bench.Step();
  EXPECT_EQ(okClicks, 0);
  EXPECT_EQ(card->GetState(), gfsDisappear);
  EXPECT_NE(bench.Scene()->GetModalTop(), card);
  EXPECT_EQ(source->GetState(), cSoundSource::kFadingIn);
  EXPECT_FLOAT_EQ(source->GetFadeTime(), 1.0f);
  bench.Run(0.3);
  EXPECT_FALSE(card->IsShowing());
}

TEST(FakeFormTest, WithoutItsTextItShowsEmpty) {
  cGameBench bench(formtest::FormBenchOptions("bare"));
  ASSERT_TRUE(bench.Start());
  auto* card = new cFakeForm("movie_fake_form", bench.Scene()->GetDefaultCamera());
  card->SetText("story/card");
  EXPECT_EQ(card->FindChildRecursive("fake_text"), nullptr);
  card->Show();
  bench.Run(0.3);
  EXPECT_EQ(card->GetState(), gfsWorking);
}

}  // namespace
