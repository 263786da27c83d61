// The slider: clamping, button placement, re-applied bounds, dragging with
// the modal stack and the release sound, missing parts, and min = max.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SceneFileTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/cInputManager.h"
#include "scene/cGameSlider.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"

namespace {

class FakeSound : public cResource {
 public:
  explicit FakeSound(const std::string& name) : cResource(name, cResourceSource()) {}
  bool Load() override { return true; }
  bool Unload() override { return true; }
  void Register() override { RegisterIn(GetSoundRegistry()); }
  void Unregister() override { UnregisterFrom(GetSoundRegistry()); }
  const char* TypeName() const override { return "sound"; }
};

class RecordingSounds : public IFormSounds {
 public:
  RecordingSounds() { SetFormSounds(this); }
  ~RecordingSounds() override { SetFormSounds(nullptr); }
  void PlaySound(cResource* s, bool loop, float fadeIn, float volume) override {
    played.push_back((s ? s->GetName() : "-") + (loop || fadeIn != 0 || volume != 1 ? " odd" : ""));
  }
  void PlayMusic(cResource*, float, float, bool) override {}
  std::vector<std::string> played;
};

class SliderTest : public scenetest::SceneFolderTest {
 protected:
  void SetUp() override {
    SceneFolderTest::SetUp();
    sound.Register();
    manager = GetSceneManager();
    GetInputManager()->GetState(cInputManager::kMouse).Clear();
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    sound.Unregister();
    SceneFolderTest::TearDown();
  }

  // A tracker 200 wide (10 when short) and a 20 x 20 button at its left end.
  cGameSlider* Build(bool withTracker = true, bool withButton = true, float trackerWidth = 200) {
    auto* slider = new cGameSlider("s", manager->GetRoot());
    slider->GetTransform().m_localBounds = cBox3(cVector3(0, 0, -1), cVector3(300, 20, 1));
    if (withTracker) Part(slider, "tracker", cBox3(cVector3(0, 0, -1), cVector3(trackerWidth, 20, 1)));
    if (withButton) Part(slider, "button", cBox3(cVector3(0, 0, -1), cVector3(20, 20, 1)));
    slider->SetEventHandler("on_change", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                             [this](cGameObject*) { ++changes; })));
    slider->OnLoaded();
    manager->Update(0);
    return slider;
  }
  static void Part(cGameObject* parent, const std::string& role, const cBox3& box) {
    auto* part = new cGameObject(role + "_part", parent);
    part->GetTransform().m_localBounds = box;
    SetStringPropertyFromString(part, "object", role);
  }
  static float ButtonX(cGameSlider* slider) { return slider->GetButton()->GetTransform().m_local.GetTranslation().x; }
  void Frame(float x, float y, bool down) {
    cInputDeviceState& mouse = GetInputManager()->GetState(cInputManager::kMouse);
    mouse.Swap();
    mouse.Current()[0] = down ? 0x80 : 0;
    manager->SetPickRay(cRay{cVector3(x, y, -10), cVector3(0, 0, 100)});
    manager->ProcessInput();
    manager->Update(0);
  }

  FakeSound sound{"slide_end"};
  cSceneManager* manager = nullptr;
  int changes = 0;
};

TEST_F(SliderTest, ValueIsClampedAndPlacesTheButton) {
  cGameSlider* slider = Build();
  // start = tracker min + button max; travel = tracker size - half the button.
  EXPECT_EQ(slider->GetStart().x, 20.0f);
  EXPECT_EQ(slider->GetRange().x, 190.0f);
  EXPECT_EQ(slider->GetRange().y, 10.0f);
  changes = 0;
  ASSERT_TRUE(slider->SetProperty("cur", "150"));
  EXPECT_EQ(slider->GetValue(), 100);
  EXPECT_EQ(slider->GetFraction(), 1.0f);
  EXPECT_EQ(ButtonX(slider), 190.0f);
  EXPECT_EQ(changes, 1);
  std::string text;
  slider->GetProperty("cur", text);
  EXPECT_EQ(text, "100");

  slider->SetValue(-5);
  EXPECT_EQ(slider->GetValue(), 0);
  EXPECT_EQ(ButtonX(slider), 0.0f) << "moves by the difference to the last offset";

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
  RecordingSounds sounds;
  cGameSlider* slider = Build();
  ASSERT_TRUE(slider->SetProperty("release_snd", "slide_end"));
  std::vector<std::string> log;
  auto* other = new RecObject("other", manager->GetRoot(), &log);
  other->GetTransform().m_localBounds = cBox3(cVector3(-1000, -1000, -1), cVector3(1000, 1000, 1));

  Frame(5, 10, true);  // on the button
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_EQ(manager->GetModalTop(), slider);
  log.clear();
  const struct {
    float x;
    int value;
  } drags[] = {{115, 50}, {-300, 0}, {1000, 100}, {20 + 95 + 0.5f, 50}};
  for (const auto& d : drags) {
    Frame(d.x, 10, true);
    EXPECT_EQ(slider->GetValue(), d.value) << d.x;
  }
  for (const std::string& line : log) EXPECT_NE(line, "other:Input") << "only the modal slider takes input while dragged";
  EXPECT_TRUE(sounds.played.empty());
  Frame(1000, 10, false);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ(manager->GetModalTop(), nullptr);
  EXPECT_EQ(sounds.played, std::vector<std::string>{"slide_end"});
  Frame(1000, 10, false);
  EXPECT_EQ(sounds.played.size(), 1u);
  EXPECT_NE(std::find(log.begin(), log.end(), "other:Input"), log.end());

  Frame(150, 10, true);  // on the tracker, away from the button
  EXPECT_TRUE(slider->IsDragging());
  Frame(150, 10, false);
  Frame(250, 10, true);  // beside the tracker
  EXPECT_FALSE(slider->IsDragging());
  Frame(250, 10, false);
}

TEST_F(SliderTest, VerticalMeasuresDownFromTheStart) {
  auto* slider = new cGameSlider("v", manager->GetRoot());
  slider->SetProperty("vertical", "true");
  Part(slider, "tracker", cBox3(cVector3(0, 0, -1), cVector3(20, 200, 1)));
  Part(slider, "button", cBox3(cVector3(0, 0, -1), cVector3(20, 20, 1)));
  slider->OnLoaded();
  manager->Update(0);
  EXPECT_EQ(slider->GetRange().y, 190.0f);
  slider->SetValue(100);
  EXPECT_EQ(slider->GetButton()->GetTransform().m_local.GetTranslation().y, -190.0f);
  Frame(10, 5, true);
  ASSERT_TRUE(slider->IsDragging());
  const struct {
    float y;
    int value;
  } drags[] = {{20, 100}, {-50, 100}, {20 + 95, 50}, {500, 0}};
  for (const auto& d : drags) {
    Frame(10, d.y, true);
    EXPECT_EQ(slider->GetValue(), d.value) << d.y;
  }
  Frame(10, 5, false);
}

TEST_F(SliderTest, MissingPartsAreLogged) {
  cGameSlider* slider = Build(false, false);
  for (const char* message : {"cGameSlider: Tracker object not found, check the model",
                              "cGameSlider: Button object not found, check the model"}) {
    int found = 0;
    for (const auto& [level, line] : scenetest::LogCapture::Lines()) found += level == llInfo && line == message;
    EXPECT_EQ(found, 1) << message;
  }
  // The slider's own box stands in for both.
  EXPECT_EQ(slider->GetStart().x, 300.0f);
  EXPECT_EQ(slider->GetRange().x, 150.0f);
  slider->SetValue(40);
  EXPECT_EQ(slider->GetValue(), 40);
  Frame(10, 10, true);
  EXPECT_TRUE(slider->IsDragging());
  Frame(10, 10, false);
}

TEST_F(SliderTest, NoSpanOrNoTravelKeepsMin) {
  cGameSlider* slider = Build();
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
  delete slider;

  cGameSlider* stub = Build(true, true, 10);  // travel 10 - 20 / 2 = 0
  EXPECT_EQ(stub->GetRange().x, 0.0f);
  stub->SetValue(30);
  Frame(5, 10, true);
  Frame(8, 10, true);
  EXPECT_EQ(stub->GetValue(), 0);
  Frame(8, 10, false);
}

}  // namespace

#include <fstream>
#include <sstream>

#include "graphics/GSceneTestSupport.h"
#include "scene/cGameButton.h"
#include "scene/cGameCheckBox.h"
#include "scene/cGameEditBox.h"
#include "scene/cSceneResource.h"

namespace {

// The controls as a scene file builds them: types by name, properties in
// scene order, then the loaded step.
TEST_F(SliderTest, SceneFileBuildsTheControls) {
  gscenetest::cScenes scenes;
  scenes.Add("box", gscene::MakeBoxScene());
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/controls/controls.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::unique_ptr<cSceneResource> resource = scenetest::CompileText(text.str());
  cGameObject* scene = manager->CreateObject(resource->GetRootNode(), manager->GetRoot());
  ASSERT_NE(scene, nullptr);

  auto* slider = dynamic_cast<cGameSlider*>(scene->FindChild("volume"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetValue(), 100);
  ASSERT_NE(slider->GetTracker(), nullptr);
  EXPECT_EQ(slider->GetTracker()->GetName(), "track");
  ASSERT_NE(slider->GetButton(), nullptr);
  EXPECT_EQ(slider->GetButton()->GetName(), "knob");
  // The unit box model: start at 0 + 1, travel 2 - 1.
  EXPECT_EQ(slider->GetStart().x, 0.0f);
  EXPECT_EQ(slider->GetRange().x, 1.0f);

  auto* low = dynamic_cast<cGameRadio*>(scene->FindChildByPath("options/low"));
  auto* high = dynamic_cast<cGameRadio*>(scene->FindChildByPath("options/high"));
  auto* subtitles = dynamic_cast<cGameCheckbox*>(scene->FindChildByPath("options/subtitles"));
  ASSERT_TRUE(low && high && subtitles);
  EXPECT_FALSE(low->IsChecked()) << "the later radio unchecked it";
  EXPECT_TRUE(high->IsChecked());
  EXPECT_TRUE(subtitles->IsChecked());

  auto* edit = dynamic_cast<cGameEditBox*>(scene->FindChild("player"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetMaxLength(), 4);
  EXPECT_EQ(edit->GetText(), u"abcdef") << "the property sets the text as given";

  auto* button = dynamic_cast<cGameButton*>(scene->FindChild("play"));
  ASSERT_NE(button, nullptr);
  button->Update(0);
  EXPECT_EQ(button->GetVariants(), 2);
  delete scene;  // before the box model goes
}

}  // namespace

namespace {

TEST_F(SliderTest, PartsWithoutModelsGiveNoTravel) {
  auto* slider = new cGameSlider("bare", manager->GetRoot());
  for (const char* role : {"tracker", "button"})
    SetStringPropertyFromString(new cGameObject(role, slider), "object", role);
  slider->OnLoaded();
  EXPECT_EQ(slider->GetRange().x, 0.0f);
  EXPECT_EQ(slider->GetRange().y, 0.0f);
  slider->SetValue(50);
  EXPECT_EQ(slider->GetButton()->GetTransform().m_local, cMatrix4::Identity());
}

}  // namespace
