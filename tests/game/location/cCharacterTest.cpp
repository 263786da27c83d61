// Characters and their sets: weights from "prob", joining the sets of the
// location form above them, taking turns with "idle", the weighted choice and
// the low-quality texture for devices that cannot take the model's texture.

#include <gtest/gtest.h>

#include <string>

#include "GameTypesBench.h"
#include "foundation/MathUtils.h"
#include "graphics/cMaterial.h"
#include "graphics/cModelInstance.h"
#include "location/cCharacter.h"
#include "location/cCharacterSet.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"
#include "support/FakeLocationForm.h"
#include "support/GraphicsTestSupport.h"

namespace {

using gametypestest::GameTypesBenchOptions;
using testsupport::cGameBench;
using testsupport::FakeLocationForm;

// The characters scene built inside a shown location form.
class cCharacterTest : public ::testing::Test {
 protected:
  // Takes the place of SetUp because the texture limit differs per test and has to be set before
  // the scene loads. The form is shown before loading too. Callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE, since an assertion in here leaves only this helper and not the test.
  void StartWithLargestTexture(uint32_t side) {
    gfxtest::RecordingMaxTextureSize() = side;
    ASSERT_TRUE(bench.Start());
    form = new FakeLocationForm("room_location", bench.Scene()->GetDefaultCamera());
    form->SetVisible(true);
    ASSERT_NE(bench.LoadScene("characters", form), nullptr);
  }
  // The limit is global to the recording graphics, so it is put back for the tests that follow,
  // even after a failure.
  void TearDown() override { gfxtest::RecordingMaxTextureSize() = 8192; }

  // Gives null both for a missing object and for one of another type.
  cCharacter* Character(const std::string& name) { return dynamic_cast<cCharacter*>(bench.Find(name)); }
  // Searches below the form, because that is where the sets are made; it needs a form, so the test
  // without one does not call it.
  cCharacterSet* Set(const std::string& name) { return dynamic_cast<cCharacterSet*>(form->FindChild(name)); }
  // Reads the first stage of the first part's material. The bracketed texts stand for a missing
  // piece, so a failed comparison says what was absent.
  std::string TextureOf(const std::string& name) {
    cCharacter* character = Character(name);
    if (!character) return "(no character)";
    const auto& parts = character->GetModelComponent().GetModelInstance()->GetParts();
    if (parts.empty() || !parts[0].m_material || parts[0].m_material->m_stages.empty()) return "(no texture)";
    return parts[0].m_material->m_stages[0].GetName();
  }

  cGameBench bench{GameTypesBenchOptions()};
  FakeLocationForm* form = nullptr;
};

// The property is checked both ways: parsed into a weight, and read back as text. Zero is a valid
// weight.
TEST_F(cCharacterTest, WeightsComeFromProb) {
  ASSERT_NO_FATAL_FAILURE(StartWithLargestTexture(8192));
  const struct {
    const char* name;
    const char* text;
    int weight;
  } cases[] = {{"plain", "1", 1}, {"heavy", "3", 3}, {"odd", "0", 0}};
  for (const auto& c : cases) {
    cCharacter* character = Character(c.name);
    ASSERT_NE(character, nullptr) << c.name;
    EXPECT_EQ(character->GetWeight(), c.weight) << c.name;
    std::string text;
    EXPECT_TRUE(character->GetProperty("prob", text));
    EXPECT_EQ(text, c.text) << c.name;
  }
}

// The characters are moved out of "room", which ends with no children, and under the set of their
// name. "heavy" and "plain" share s1, in that order, and "odd" is alone in s2. No frame has run
// yet, so none of them is shown.
TEST_F(cCharacterTest, CharactersJoinOneSetPerNameUnderTheLocationForm) {
  ASSERT_NO_FATAL_FAILURE(StartWithLargestTexture(8192));
  cCharacterSet* s1 = Set("s1");
  cCharacterSet* s2 = Set("s2");
  ASSERT_NE(s1, nullptr);
  ASSERT_NE(s2, nullptr);
  ASSERT_EQ(s1->GetCharacters().size(), 2u);
  EXPECT_EQ(s1->GetCharacters()[0], Character("heavy"));
  EXPECT_EQ(s1->GetCharacters()[1], Character("plain"));
  for (cCharacter* character : s1->GetCharacters()) {
    EXPECT_EQ(character->GetParent(), s1);
    EXPECT_FALSE(character->IsVisible()) << "hidden until the set shows it";
  }
  EXPECT_EQ(s2->GetCharacters().size(), 1u);
  EXPECT_EQ(bench.Find("room")->GetChildren().size(), 0u);
  for (const std::string& line : bench.LogLines()) EXPECT_EQ(line.find("no location form"), std::string::npos);
}

// The counterpart of the test above: "room" keeps its three children, and each character reports
// the missing form exactly once.
TEST_F(cCharacterTest, WithoutALocationFormTheCharacterStaysPut) {
  ASSERT_TRUE(bench.Start());
  ASSERT_NE(bench.LoadScene("characters"), nullptr);
  EXPECT_EQ(bench.Find("room")->GetChildren().size(), 3u);
  for (const char* line : {"character heavy: no location form for the set s1",
                           "character plain: no location form for the set s1",
                           "character odd: no location form for the set s2"})
    EXPECT_EQ(bench.LogCount(line), 1) << line;
}

// "odd" has weight 0 and still has to play, being the only member of its set.
TEST_F(cCharacterTest, ASetOfOneRestartsIdleWithinAnUpdateOfItsEnd) {
  ASSERT_NO_FATAL_FAILURE(StartWithLargestTexture(8192));
  cCharacter* odd = Character("odd");
  ASSERT_NE(odd, nullptr);
  int starts = 0, stillFrames = 0;
  bool wasPlaying = false;
  for (int frame = 0; frame < 120; ++frame) {
    bench.Step();
    const bool playing = odd->GetMotion().IsPlaying("idle");
    EXPECT_TRUE(odd->IsVisible());
    // Counts changes from still to playing as seen between frames, so a restart inside a single
    // update would not be counted. With 0.5 s of "idle" and one still frame, a turn takes about 31
    // frames, and 120 frames show about four starts.
    if (playing && !wasPlaying) ++starts;
    // Length of the current pause in frames, reset while "idle" plays. One still frame is allowed
    // between two turns.
    stillFrames = playing ? 0 : stillFrames + 1;
    EXPECT_LE(stillFrames, 1) << "frame " << frame;
    wasPlaying = playing;
  }
  EXPECT_GE(starts, 3);  // 2 s of a 0.5 s "idle"
}

TEST_F(cCharacterTest, TheSetShowsOneCharacterAtATime) {
  ASSERT_NO_FATAL_FAILURE(StartWithLargestTexture(8192));
  for (int frame = 0; frame < 90; ++frame) {
    bench.Step();
    int shown = 0;
    for (cCharacter* character : Set("s1")->GetCharacters()) shown += character->IsVisible() ? 1 : 0;
    // Exactly one, from the first frame on: a hand-over may neither leave a gap nor show both
    // characters.
    EXPECT_EQ(shown, 1) << "frame " << frame;
  }
}

// With a limit of 32 "heavy" changes to the texture with the "_low" suffix. "odd" has no such
// texture, so it keeps its own and says so in the log once.
TEST_F(cCharacterTest, ASmallDeviceTakesTheLowTexture) {
  ASSERT_NO_FATAL_FAILURE(StartWithLargestTexture(32));
  EXPECT_EQ(TextureOf("heavy"), "figure_low");
  EXPECT_EQ(TextureOf("odd"), "lonely");
  EXPECT_EQ(bench.LogCount("character odd: no texture lonely_low, keeping lonely"), 1);
}

// At 4096 the low texture is not even looked for, so the log has no complaint about a missing one.
TEST_F(cCharacterTest, ALargeDeviceKeepsTheTexture) {
  ASSERT_NO_FATAL_FAILURE(StartWithLargestTexture(4096));
  EXPECT_EQ(TextureOf("heavy"), "figure");
  EXPECT_EQ(TextureOf("odd"), "lonely");
  for (const std::string& line : bench.LogLines()) EXPECT_EQ(line.find("no texture"), std::string::npos);
}

// The choice needs no scene: a set and its characters built in code.
TEST(cCharacterSetTest, TheChoiceFollowsTheWeights) {
  // Weights 1 and 3 give the second character 3 / 4 = 0.75 of the choices. Two zeros always give
  // the first, and a negative weight is never chosen beside a positive one. A tolerance of 0 means
  // that not one of the 4000 draws may differ.
  const struct {
    const char* first;
    const char* second;
    double secondShare, tolerance;
  } cases[] = {{"1", "3", 0.75, 0.03}, {"0", "0", 0.0, 0.0}, {"-5", "2", 1.0, 0.0}, {"2", "0", 0.0, 0.0}};
  for (const auto& c : cases) {
    cCharacterSet set("set", nullptr);
    auto* first = new cCharacter("first", nullptr);
    auto* second = new cCharacter("second", nullptr);
    first->SetProperty("prob", c.first);
    second->SetProperty("prob", c.second);
    set.AddCharacter(first);
    set.AddCharacter(second);
    // Seeded again for each case, so a result does not depend on the cases before it.
    SeedRandom(1);
    int seconds = 0;
    // For 0.75 the expected scatter over 4000 draws is about 0.007, well inside the tolerance of
    // 0.03.
    for (int i = 0; i < 4000; ++i) seconds += set.ChooseCharacter() == second ? 1 : 0;
    EXPECT_NEAR(seconds / 4000.0, c.secondShare, c.tolerance) << c.first << ", " << c.second;
  }
}

}  // namespace
