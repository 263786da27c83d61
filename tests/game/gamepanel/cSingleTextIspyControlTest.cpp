// The one-line counter list: its text from the text tables, the number put
// in, the pulse of a found item in place and the count going down two frames
// after a find.
#include "gamepanel/cSingleTextIspyControl.h"

#include <gtest/gtest.h>

#include "game/gamepanel/IspyTestSupport.h"
#include "foundation/TextEncoding.h"
#include "scene/cGameObject.h"

namespace {

// Seven items; key@1 and box have pictures, the others fly themselves.
constexpr const char* kCounterList =
    "<ispy><item name=\"enable\" type=\"single_text\"/>"
    "<item name=\"add_item\" a=\"key@1\" b=\"key@2\" c=\"key@3\" d=\"ring\" e=\"lamp@2\" f=\"box\" g=\"vase\"/></ispy>";

class SingleTextIspyControlTest : public ispytest::IspyTest {
 protected:
  std::string Description() { return GetStringProperty(panel->FindChildRecursive("description"), "text"); }
};

TEST_F(SingleTextIspyControlTest, TheCounterCountsDownTwoFramesAfterAFindWhileThePicturePulses) {
  ASSERT_NE(OpenShelf(), nullptr);
  RunCommand(Command(kCounterList, shelf));
  bench.Run(1.0);
  ASSERT_NE(dynamic_cast<cSingleTextIspyControl*>(Control()), nullptr);
  EXPECT_TRUE(panel->FindChildRecursive("description")->IsVisible());
  EXPECT_EQ(Description(), "Still 7 to find");
  ClickItem("ring", 70.0f);
  ClickItem("key@2", 10.0f);
  RunToArrivals();
  EXPECT_EQ(Description(), "Still 5 to find");
  RunToFlightsEnd();

  ClickItem("key@1");
  ASSERT_EQ(TextList()->GetFlights().size(), 1u);
  const cIspyItemFlight& pulse = *TextList()->GetFlights().front();
  // The pulse in place: x 1.5 at 0.25 and 0.75, fading out from 0.75.
  const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const float scales[] = {1.0f, 1.5f, 1.0f, 1.5f, 1.0f};
  const float alphas[] = {1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
  ASSERT_EQ(pulse.m_keys.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(pulse.m_keys[i].m_time, times[i]);
    EXPECT_NEAR(pulse.m_keys[i].m_matrix.GetScale().x, scales[i], 1e-5f);
    EXPECT_FLOAT_EQ(pulse.m_keys[i].m_color.a, alphas[i]);
  }
  EXPECT_EQ(pulse.trail.Get(), nullptr);
  // The take's frame started the pulse; two updates later it has arrived.
  bench.Step();
  EXPECT_EQ(Description(), "Still 4 to find");
  EXPECT_TRUE(TextList()->GetFlights().front()->m_playing);
  RunToFlightsEnd();
  EXPECT_FALSE(ShelfObject("key@1_inv")->IsVisible());
  EXPECT_EQ(LastLogged("key@1_inv", 4), "0.000000");
}

TEST_F(SingleTextIspyControlTest, TheLineTextComesFromTheTablesOrThePlaceholder) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"counter_plain", "Things left (4)"},
      {"counter_ce", "Only 4 left"},
      {"counter_none", "<Here text_id \"counter_none\", check the text tables>\n4 items left"},
  };
  for (const auto& c : cases) {
    cSingleTextIspyControl control(c.name, Manager());
    EXPECT_EQ(WideToString(control.FormatCounter(4)), c.expected) << c.name;
    // An arrival of a name it never listed shows 0, not -1.
    control.OnItemArrived(u"ghost");
    EXPECT_EQ(Description(), WideToString(control.FormatCounter(0))) << c.name;
    EXPECT_EQ(Description().find('-'), std::string::npos) << c.name;
  }
}

}  // namespace
