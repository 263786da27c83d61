// The diary's goals page: the goal texts one a line when it shows
// (tests/fixtures/extras: "goals", and "goals_plain" without a direct
// "text_left").

#include "gui/cTextPage.h"

#include <gtest/gtest.h>

#include "ExtrasTestSupport.h"
#include "scene/cTextComponent.h"

namespace {

class TextPageTest : public extrastest::ExtrasTest {};

std::u16string ShownText(cGameObject* object) {
  auto* text = object ? dynamic_cast<cTextComponent*>(object->GetComponent()) : nullptr;
  return text ? text->GetText() : u"<no text>";
}

TEST_F(TextPageTest, TheGoalsPageListsTheGoalTextsOneALine) {
  auto* page = new cTextPage("goals", game);
  cGameObject* text = page->GetTextObject();
  ASSERT_NE(text, nullptr);
  SetWideStringProperty(text, "text", u"before");
  page->Show();
  EXPECT_EQ(ShownText(text), u"before") << "no goals: the text stays";
  page->Hide();

  // A goal without a text is an empty line; no break after the last.
  profile->GetDiaryGoals() = {"goal_a", "goal_b", "goal_c"};
  page->Show();
  EXPECT_EQ(ShownText(text), u"A\n\nC");
  EXPECT_EQ(page->GetState(), gfsAppear);
}

TEST_F(TextPageTest, AGoalsPageWithoutItsTextObjectStillShows) {
  auto* page = new cTextPage("goals_plain", game);
  EXPECT_EQ(page->GetTextObject(), nullptr);
  profile->GetDiaryGoals() = {"goal_a"};
  page->Show();
  EXPECT_EQ(page->GetState(), gfsAppear);
  EXPECT_EQ(ShownText(page->FindChildByPath("page/text_left")), u"");
}

}  // namespace
