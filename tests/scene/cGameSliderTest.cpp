// Sliders of scene files whose parts are models: clamping, button placement
// and "fill", re-applied bounds, dragging with the modal stack and the
// release sound, missing parts, and min = max.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "support/ControlTestSupport.h"
#include "SceneTestSupport.h"
#include "scene/cGameButton.h"
#include "scene/cGameCheckBox.h"
#include "scene/cGameEditBox.h"
#include "scene/cGameSlider.h"

namespace {

// slider.xml: a 200 x 20 tracker and a 20 x 20 button at its left end.
class SliderTest : public ctltest::ControlSceneTest {
 protected:
  // The base set-up runs first; the models are then added before any fixture is loaded, because
  // the part sizes are read as soon as a scene is built.
  void SetUp() override {
    ControlSceneTest::SetUp();
    AddModel("anim", animtest::MakeAnimScene());
  }
  // The handler is attached after the load, so changes made while the scene is being built are not
  // counted. A path that finds nothing gives null, which the calling test has to assert on before
  // it uses the slider.
  cGameSlider* LoadSlider(const std::string& fixture, const std::string& path = "s") {
    Load(fixture);
    auto* slider = Find<cGameSlider>(path);
    if (slider)
      slider->SetEventHandler("on_change",
                              SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { ++changes; })));
    return slider;
  }
  static float ButtonX(cGameSlider* slider) { return slider->GetButton()->GetTransform().m_local.GetTranslation().x; }
  // Adds one for each info line that equals the whole message, so the same words at another log
  // level or inside a longer line do not count.
  static int Count(const std::string& message) {
    int found = 0;
    for (const auto& [level, line] : scenetest::LogCapture::Lines()) found += level == llInfo && line == message;
    return found;
  }

  // Raised by the "on_change" handler. A test sets it back to 0 just before the step it measures.
  int changes = 0;
};

TEST_F(SliderTest, PartsComeFromTheModels) {
  cGameSlider* slider = LoadSlider("slider.xml");
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(slider->GetTracker(), nullptr);
  EXPECT_EQ(slider->GetTracker()->GetName(), "track");
  ASSERT_NE(slider->GetButton(), nullptr);
  EXPECT_EQ(slider->GetButton()->GetName(), "knob");
  // start = tracker min + button max; travel = tracker size - half the button.
  EXPECT_EQ(slider->GetStart().x, 20.0f);
  // 200 - 20 / 2 = 190 across, and below it 20 - 20 / 2 = 10 for the height.
  EXPECT_EQ(slider->GetRange().x, 190.0f);
  EXPECT_EQ(slider->GetRange().y, 10.0f);
  EXPECT_EQ(Count("cGameSlider: Tracker object not found, check the model"), 0);
}

TEST_F(SliderTest, ValueIsClampedAndPlacesTheButtonAndFill) {
  cGameSlider* slider = LoadSlider("slider_fill.xml");
  ASSERT_NE(slider, nullptr);
  // The "fill" times checked below mean something only while this clip is the current one.
  ASSERT_TRUE(slider->GetAnimation().IsCurrent("fill"));
  changes = 0;
  // An out-of-range value is accepted and clamped: 150 becomes 100, so the fraction is 1, the
  // button stands at the full travel of 190 and "fill" is at 1 second. It still counts as a single
  // change.
  ASSERT_TRUE(slider->SetProperty("cur", "150"));
  EXPECT_EQ(slider->GetValue(), 100);
  EXPECT_EQ(slider->GetFraction(), 1.0f);
  EXPECT_EQ(ButtonX(slider), 190.0f);
  EXPECT_FLOAT_EQ(slider->GetAnimation().GetTime("fill"), 1.0f);
  EXPECT_EQ(changes, 1);
  std::string text;
  slider->GetProperty("cur", text);
  EXPECT_EQ(text, "100");

  slider->SetValue(-5);
  EXPECT_EQ(slider->GetValue(), 0);
  EXPECT_EQ(ButtonX(slider), 0.0f) << "moves by the difference to the last offset";
  EXPECT_FLOAT_EQ(slider->GetAnimation().GetTime("fill"), 0.0f);

  // 10 lies inside 0..100 but below the next minimum, so raising "min" to 50 has to lift the
  // value. It then equals the minimum, which puts the button back at offset 0.
  slider->SetValue(10);
  changes = 0;
  slider->SetProperty("min", "50");
  EXPECT_EQ(slider->GetValue(), 50);
  EXPECT_EQ(ButtonX(slider), 0.0f);
  EXPECT_EQ(changes, 1);
  slider->SetProperty("max", "60");
  EXPECT_EQ(slider->GetValue(), 50);
  EXPECT_EQ(changes, 2) << "setting a bound re-applies the value";
}

TEST_F(SliderTest, DraggingKeepsTheValueInRangeAndHoldsTheInput) {
  cGameSlider* slider = LoadSlider("slider.xml");
  ASSERT_NE(slider, nullptr);
  std::vector<std::string> log;
  // Records its input calls in the local log through a pointer, so it is deleted at the end of the
  // test, before the log goes. The checks in between are EXPECTs, which do not leave the test
  // early.
  auto* other = new RecObject("other", manager->GetRoot(), &log);

  Frame(5, 10, true);  // on the button
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_EQ(manager->GetModalTop(), slider);
  // Drops what the press itself recorded; the count after the loop then covers the drag frames
  // alone.
  log.clear();
  // The value is the distance from the start, 20, over the travel of 190, with the fraction cut
  // off: (116 - 20) / 190 is 50.5 percent and gives 50. Points beyond either end clamp to 0 or
  // 100. The added half unit keeps 10 and 50 clear of rounding just below the whole number.
  const struct {
    float x;
    int value;
  } drags[] = {{116, 50}, {-300, 0}, {1000, 100}, {20 + 19 + 0.5f, 10}, {20 + 95 + 0.5f, 50}};
  for (const auto& d : drags) {
    Frame(d.x, 10, true);
    EXPECT_EQ(slider->GetValue(), d.value) << d.x;
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "other:Input"), 0) << "only the modal slider takes input while dragged";
  // No sound may come before the release. Take also empties the record, so the next check sees new
  // sounds only.
  EXPECT_TRUE(front->Take().empty());
  Frame(1000, 10, false);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ(manager->GetModalTop(), nullptr);
  EXPECT_EQ(front->Take(), std::vector<std::string>{"sound slide_end"});
  Frame(1000, 10, false);
  EXPECT_TRUE(front->Take().empty()) << "the release sound plays once";
  EXPECT_NE(std::find(log.begin(), log.end(), "other:Input"), log.end());

  // The button sits at 95 now (world 95..115); a press on the tracker away from it drags too.
  Frame(150, 10, true);
  EXPECT_TRUE(slider->IsDragging());
  Frame(150, 10, false);
  // The tracker ends at x = 200. When the parts exist, a press on the rest of the slider's model
  // must not start a drag.
  Frame(250, 10, true);  // beside the tracker, over the slider's own model
  EXPECT_FALSE(slider->IsDragging());
  Frame(250, 10, false);
  delete other;
}

TEST_F(SliderTest, VerticalMeasuresDownFromTheStart) {
  cGameSlider* slider = LoadSlider("slider_vertical.xml", "v");
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->IsVertical());
  EXPECT_EQ(slider->GetRange().y, 190.0f);
  slider->SetValue(100);
  EXPECT_EQ(slider->GetButton()->GetTransform().m_local.GetTranslation().y, -190.0f);
  slider->SetValue(0);
  // Runs a zero-length update between moving the button back and pressing on it.
  manager->Update(0);
  Frame(10, 5, true);
  ASSERT_TRUE(slider->IsDragging());
  // Here the value falls as y grows: 20 gives 100 and 500 gives 0. At 114.5 the point is 94.5 of
  // 190 past the full end, which leaves 50.26 percent and gives 50. The half unit is subtracted
  // this time, to stay above the whole number.
  const struct {
    float y;
    int value;
  } drags[] = {{20, 100}, {-50, 100}, {20 + 95 - 0.5f, 50}, {500, 0}};
  for (const auto& d : drags) {
    Frame(10, d.y, true);
    EXPECT_EQ(slider->GetValue(), d.value) << d.y;
  }
  Frame(10, 5, false);
}

TEST_F(SliderTest, MissingPartsAreLoggedAndTheOwnModelStandsIn) {
  cGameSlider* slider = LoadSlider("slider_parts.xml", "bare");
  ASSERT_NE(slider, nullptr);
  for (const char* message : {"cGameSlider: Tracker object not found, check the model",
                              "cGameSlider: Button object not found, check the model"})
    EXPECT_EQ(Count(message), 1) << message;
  // The slider's own 300 x 20 box stands in for both.
  EXPECT_EQ(slider->GetStart().x, 300.0f);
  // One box serves as tracker and button: the start is 0 + 300 and the travel is 300 - 300 / 2 =
  // 150.
  EXPECT_EQ(slider->GetRange().x, 150.0f);
  slider->SetValue(40);
  EXPECT_EQ(slider->GetValue(), 40);
  Frame(10, 10, true);
  EXPECT_TRUE(slider->IsDragging());
  Frame(10, 10, false);
}

// Covers the two zero divisors: a span of max - min = 0 and a travel of 0. Both must end at the
// minimum with the button unmoved.
TEST_F(SliderTest, NoSpanOrNoTravelKeepsMin) {
  cGameSlider* slider = LoadSlider("slider.xml");
  ASSERT_NE(slider, nullptr);
  slider->SetProperty("min", "7");
  slider->SetProperty("max", "7");
  slider->SetValue(50);
  EXPECT_EQ(slider->GetValue(), 7);
  EXPECT_EQ(slider->GetFraction(), 0.0f);
  EXPECT_EQ(ButtonX(slider), 0.0f);
  Frame(5, 10, true);
  Frame(150, 10, true);
  EXPECT_EQ(slider->GetValue(), 7);
  EXPECT_EQ(ButtonX(slider), 0.0f);
  Frame(150, 10, false);

  // travel 10 - 20 / 2 = 0
  cGameSlider* stub = LoadSlider("slider_parts.xml", "short");
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stub->GetRange().x, 0.0f);
  // Leaves 30 in the slider first, so the 0 expected after the drag shows that dragging without
  // travel goes to the minimum and does not keep the old value.
  stub->SetValue(30);
  Frame(5, 110, true);
  ASSERT_TRUE(stub->IsDragging());
  Frame(8, 110, true);
  EXPECT_EQ(stub->GetValue(), 0);
  Frame(8, 110, false);
}

TEST_F(SliderTest, PartsWithoutModelsGiveNoTravel) {
  // Built by hand, so the test names the parts through "object" and calls OnLoaded itself, after
  // the children exist to be found.
  auto* slider = new cGameSlider("bare", manager->GetRoot());
  for (const char* role : {"tracker", "button"})
    SetStringPropertyFromString(new cGameObject(role, slider), "object", role);
  slider->OnLoaded();
  EXPECT_EQ(slider->GetRange().x, 0.0f);
  EXPECT_EQ(slider->GetRange().y, 0.0f);
  slider->SetValue(50);
  // An offset worked out from a zero travel would show up here as a changed matrix.
  EXPECT_EQ(slider->GetButton()->GetTransform().m_local, cMatrix4::Identity());
  delete slider;
}

// The controls as a scene file builds them: types by name, properties in
// scene order, then the loaded step.
TEST_F(SliderTest, SceneFileBuildsTheControls) {
  Load("controls.xml");
  ASSERT_NE(scene, nullptr);

  auto* slider = Find<cGameSlider>("volume");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetValue(), 100);
  ASSERT_NE(slider->GetTracker(), nullptr);
  EXPECT_EQ(slider->GetTracker()->GetName(), "track");
  ASSERT_NE(slider->GetButton(), nullptr);
  EXPECT_EQ(slider->GetButton()->GetName(), "knob");
  EXPECT_EQ(slider->GetStart().x, 20.0f);
  EXPECT_EQ(slider->GetRange().x, 190.0f);

  auto* low = Find<cGameRadio>("options/low");
  auto* high = Find<cGameRadio>("options/high");
  auto* subtitles = Find<cGameCheckbox>("options/subtitles");
  ASSERT_TRUE(low && high && subtitles);
  EXPECT_FALSE(low->IsChecked()) << "the later radio unchecked it";
  EXPECT_TRUE(high->IsChecked());
  EXPECT_TRUE(subtitles->IsChecked());

  auto* edit = Find<cGameEditBox>("player");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetMaxLength(), 4);
  // The limit of 4 does not cut the six letters that come from the file.
  EXPECT_EQ(edit->GetText(), u"abcdef") << "the property sets the text as given";

  auto* button = Find<cGameButton>("play");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetVariants(), 2);
}

}  // namespace
