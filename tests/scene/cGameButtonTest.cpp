// Buttons driven by per-frame input: hover, press, click on release, the
// input-stop flag, atlas looks, analytics tokens, api actions, state clips,
// text looks and menu items.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "SceneFileTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/cInputManager.h"
#include "foundation/cXmlDocument.h"
#include "resources/cTextManager.h"
#include "scene/ControlHooks.h"
#include "scene/cGameButton.h"
#include "scene/cGameButtonAnim.h"
#include "scene/cGameButtonMenuItem.h"
#include "scene/cGameButtonText.h"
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

// Every sound, report, link and prompt the controls ask for, as text.
class RecordingFrontEnd : public IFormSounds, public IControlHooks {
 public:
  RecordingFrontEnd() {
    SetFormSounds(this);
    SetControlHooks(this);
  }
  ~RecordingFrontEnd() override {
    SetFormSounds(nullptr);
    SetControlHooks(nullptr);
  }
  void PlaySound(cResource* s, bool loop, float fadeIn, float volume) override {
    calls.push_back("sound " + (s ? s->GetName() : std::string("-")) + (loop || fadeIn != 0 || volume != 1 ? " odd" : ""));
  }
  void PlayMusic(cResource*, float, float, bool) override { calls.push_back("music"); }
  void ReportEvent(int token, const std::string& p) override {
    calls.push_back("event " + std::to_string(token) + " " + p);
  }
  void Report(int token) override { calls.push_back("report " + std::to_string(token)); }
  void OpenLink(int id) override { calls.push_back("link " + std::to_string(id)); }
  bool ShowRatePrompt(const std::u16string& text, RateCallback callback, int limit) override {
    calls.push_back("rate '" + std::string(text.begin(), text.end()) + "' " + std::to_string(limit));
    rate = std::move(callback);
    return true;
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  RateCallback rate;
};

// Buttons hit-test their local box here (the collision shape in the game).
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;

 protected:
  bool HitTestMouse() override { return PickHitsLocalBox(this); }
};

// Also records the atlas offsets.
template <class Base>
class AtlasProbe : public Probe<Base> {
 public:
  using Probe<Base>::Probe;
  std::vector<std::pair<float, float>> offsets;

 protected:
  void ApplyTextureOffset(float u, float v) override { offsets.emplace_back(u, v); }
};

const cBox3 kBox(cVector3(0, 0, -1), cVector3(100, 50, 1));

class ControlTest : public scenetest::SceneFolderTest {
 protected:
  void SetUp() override {
    SceneFolderTest::SetUp();
    for (const char* name : {"button_select", "button_click"}) {
      sounds.push_back(std::make_unique<FakeSound>(name));
      sounds.back()->Register();
    }
    manager = GetSceneManager();
    front = std::make_unique<RecordingFrontEnd>();
    GetInputManager()->GetState(cInputManager::kMouse).Clear();
  }
  void TearDown() override {
    front.reset();
    SingletoneBase::DestroyAll();
    for (auto& s : sounds) s->Unregister();
    SceneFolderTest::TearDown();
  }

  template <class T>
  T* Add(const std::string& name, cGameObject* parent = nullptr) {
    T* object = new T(name, parent ? parent : manager->GetRoot());
    object->GetTransform().m_localBounds = kBox;
    return object;
  }
  // One frame of the mouse at (x, y) with the left button as given, then the
  // input pass.
  void Frame(float x, float y, bool down) {
    cInputDeviceState& mouse = GetInputManager()->GetState(cInputManager::kMouse);
    mouse.Swap();
    mouse.Current()[0] = down ? 0x80 : 0;
    manager->SetPickRay(cRay{cVector3(x, y, -10), cVector3(0, 0, 100)});
    manager->ProcessInput();
  }
  void Record(cGameObject* object, const std::vector<std::string>& events) {
    for (const std::string& e : events)
      object->SetEventHandler(e, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                     [this, e](cGameObject* o) { fired.push_back(o->GetName() + ":" + e); })));
  }

  std::vector<std::unique_ptr<FakeSound>> sounds;
  cSceneManager* manager = nullptr;
  std::unique_ptr<RecordingFrontEnd> front;
  std::vector<std::string> fired;
};

using ButtonProbe = AtlasProbe<cGameButton>;

struct Point {
  float x, y;
  bool down;
};

TEST_F(ControlTest, ClickNeedsPressOnButtonAndMouseOverAroundRelease) {
  const struct {
    const char* name;
    std::vector<Point> frames;
    int clicks;
  } cases[] = {
      {"press and release inside", {{10, 10, false}, {10, 10, true}, {10, 10, false}}, 1},
      {"released off right after leaving", {{10, 10, true}, {200, 10, false}}, 1},
      {"off for a frame before release", {{10, 10, true}, {200, 10, true}, {200, 10, false}}, 0},
      {"press outside, release inside", {{200, 10, true}, {10, 10, true}, {10, 10, false}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = Add<ButtonProbe>("b");
    Record(button, {"on_click"});
    fired.clear();
    for (const Point& p : c.frames) Frame(p.x, p.y, p.down);
    Frame(300, 300, false);
    EXPECT_EQ(static_cast<int>(fired.size()), c.clicks);
    delete button;
  }
}

TEST_F(ControlTest, ClickStopsTheInputPass) {
  auto* button = Add<ButtonProbe>("b");
  std::vector<std::string> log;
  auto* later = new RecObject("later", manager->GetRoot(), &log);
  Record(button, {"on_click", "on_mouse_down", "on_mouse_up"});
  Frame(10, 10, true);
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_down"}));
  EXPECT_TRUE(button->IsPushed() && button->IsArmed());
  log.clear();
  Frame(10, 10, false);
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_down", "b:on_click", "b:on_mouse_up"}));
  EXPECT_TRUE(manager->IsInputStopped());
  EXPECT_TRUE(log.empty()) << "the object after the button got input";
  EXPECT_FALSE(button->IsPushed() || button->IsArmed());
  log.clear();
  Frame(10, 10, false);  // the next pass starts afresh
  EXPECT_FALSE(manager->IsInputStopped());
  EXPECT_FALSE(log.empty());
  delete later;
}

TEST_F(ControlTest, HoverSoundsAndEvents) {
  auto* button = Add<ButtonProbe>("b");
  Record(button, {"on_mouse_over", "on_mouse_out"});
  Frame(10, 10, false);
  Frame(20, 10, false);
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_over"}));
  EXPECT_EQ(front->Take(), (std::vector<std::string>{"sound button_select"}));
  Frame(10, 10, true);
  EXPECT_EQ(front->Take(), (std::vector<std::string>{"sound button_click"}));
  Frame(200, 10, true);
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_over", "b:on_mouse_out"}));
  EXPECT_FALSE(button->IsPushed());
  EXPECT_TRUE(front->Take().empty());
}

TEST_F(ControlTest, TransparentButtonIgnoresTheMouse) {
  auto* button = Add<ButtonProbe>("b");
  button->GetTransform().SetColor(1, 1, 1, 0);
  Record(button, {"on_click", "on_mouse_over", "on_mouse_down"});
  for (bool down : {false, true, false}) Frame(10, 10, down);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(button->IsOver());
  EXPECT_TRUE(front->Take().empty());
}

TEST_F(ControlTest, AtlasOffsetsOfOneVariant) {
  auto* button = Add<ButtonProbe>("b");
  button->Update(0);
  Frame(10, 10, false);
  Frame(10, 10, true);
  button->SetEnabled(false);
  using O = std::vector<std::pair<float, float>>;
  EXPECT_EQ(button->offsets, (O{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}}));
  EXPECT_FALSE(button->IsOver() || button->IsPushed() || button->IsArmed());
  EXPECT_TRUE(front->Take().size() == 2) << "select and click sounds";
}

TEST_F(ControlTest, VariantsGiveRowsAndReports) {
  auto* button = Add<ButtonProbe>("shop");
  ASSERT_TRUE(button->SetProperty("variants", "3"));
  button->Update(0);
  button->Update(0);
  EXPECT_EQ(button->GetVariants(), 3);
  EXPECT_EQ(front->Take(), (std::vector<std::string>{"event 2000001 shop_0"}));
  Frame(10, 10, false);
  Frame(10, 10, true);
  Frame(10, 10, false);
  std::vector<std::string> calls = front->Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "event 2000000 shop_0");
  // Row 0 of three; pushed keeps the over picture.
  for (const auto& [u, v] : button->offsets) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(button->offsets[1], std::make_pair(0.5f, 0.0f));
  delete button;

  auto* plain = Add<ButtonProbe>("plain");
  plain->SetProperty("variants", "0");
  plain->Update(0);
  EXPECT_EQ(plain->GetVariants(), 1);
  for (bool down : {true, false}) Frame(10, 10, down);
  for (const std::string& call : front->Take()) EXPECT_EQ(call.rfind("event", 0), std::string::npos) << call;
}

TEST_F(ControlTest, ApiButtonActionsByName) {
  cXmlDocument texts;
  ASSERT_TRUE(texts.ParseText(
      "<t><group><x name=\"texts\"><group name=\"common\"><group name=\"menu\"><group name=\"main\">"
      "<phrase name=\"invite\" text=\"Invite\"/></group></group></group></x></group></t>"));
  const cXmlNode* top = texts.GetRoot().GetFirstChild();
  ASSERT_TRUE(GetTextManager()->LoadDocument(texts.GetRoot(), "pc") ||
              (top && GetTextManager()->LoadDocument(*top, "pc")));
  ASSERT_FALSE(GetTextManager()->GetText("menu/main/invite").empty());
  const struct {
    const char* name;
    std::vector<std::string> calls;
  } cases[] = {
      {"subscribe", {"report 1000011"}},
      {"more_games", {"link 0", "report 1000010"}},
      {"rate", {"rate '' -1"}},
      {"invite_friend", {"report 1000033"}},
      {"invite_friend", {}},  // no text behind its text_id
      {"other", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = Add<AtlasProbe<cGameApiButton>>(c.name);
    if (c.calls.size() == 1 && c.calls[0] == "report 1000033") button->SetProperty("text_id", "menu/main/invite");
    cGameObject* mark = Add<cGameObject>("mark", button);
    Record(button, {"on_click"});
    fired.clear();
    Frame(10, 10, true);
    front->Take();
    Frame(10, 10, false);
    std::vector<std::string> calls = front->Take();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(fired, std::vector<std::string>{std::string(c.name) + ":on_click"});
    EXPECT_EQ(mark->IsVisible(), std::string(c.name) != "more_games");
    if (front->rate) {
      EXPECT_TRUE(front->rate(false));
      EXPECT_TRUE(button->IsVisible());
      EXPECT_FALSE(front->rate(true));
      EXPECT_FALSE(button->IsVisible());
      delete button;
      EXPECT_FALSE(front->rate(true)) << "an answer after the button is gone";
      front->rate = nullptr;
      continue;
    }
    delete button;
  }
}

TEST_F(ControlTest, AnimButtonClipNames) {
  auto* button = Add<Probe<cGameAnimButton>>("a");
  EXPECT_EQ(button->GetStateClip(), "normal");
  Frame(10, 10, false);
  EXPECT_EQ(button->GetStateClip(), "mouse_over");
  Frame(10, 10, true);
  EXPECT_EQ(button->GetStateClip(), "pushed");
  button->SetEnabled(false);
  EXPECT_EQ(button->GetStateClip(), "disabled");

  auto* variant = Add<Probe<cGameAnimButton>>("v");
  variant->SetProperty("variants", "2");
  variant->Update(0);
  EXPECT_EQ(variant->GetStateClip(), "normal_1");
}

TEST_F(ControlTest, AnimButtonPlaysOnlyANewClip) {
  // A clip plays only when another one is current, so a state shown again
  // does not restart it.
  gscenetest::cScenes scenes;
  scenes.Add("anim", animtest::MakeAnimScene());
  auto* played = Add<Probe<cGameAnimButton>>("p");
  played->GetAnimation().CreatePlayer("anim.walk");
  for (const char* clip : {"normal", "mouse_over", "pushed", "disabled"})
    played->GetAnimation().AddClip(clip, 0, 1, 1, false);
  played->Update(0);
  EXPECT_TRUE(played->GetAnimation().IsCurrent("normal"));
  played->GetAnimation().UpdatePlayer(0.25f);
  played->UpdateState();
  EXPECT_FLOAT_EQ(played->GetAnimation().GetTime("normal"), 0.25f);
  played->SetEnabled(false);
  EXPECT_TRUE(played->GetAnimation().IsCurrent("disabled"));
  EXPECT_FLOAT_EQ(played->GetAnimation().GetTime("disabled"), 0.0f);

  delete played;  // before its animation resource goes
}

TEST_F(ControlTest, ButtonTextColours) {
  auto* text = new Probe<cGameButtonText>("t", manager->GetRoot());
  text->GetTextComponent().SetTextArea(kBox);
  ASSERT_TRUE(text->SetProperty("color_s", "ff00ff00"));
  ASSERT_TRUE(text->SetProperty("color_n", "0"));
  text->GetTransform().SetColor(0.25f, 0.25f, 0.25f, 0.5f);
  text->Update(0);
  EXPECT_EQ(text->GetTransform().m_color, (cColorRGBA{0.25f, 0.25f, 0.25f, 0.5f})) << "color_n 0 keeps it";
  Frame(10, 10, false);
  EXPECT_EQ(text->GetTransform().m_color, (cColorRGBA{0, 1, 0, 1}));
  text->SetProperty("color_d", "80ff0000");
  text->SetEnabled(false);
  EXPECT_EQ(text->GetTransform().m_color, (cColorRGBA{1, 0, 0, 128 / 255.0f}));
  std::string value;
  ASSERT_TRUE(text->GetProperty("fontid_s", value));
  EXPECT_EQ(value, "-1");
}

// ---------------------------------------------------------------- menu_item

TEST_F(ControlTest, MenuItemsFormARadioGroup) {
  cGameObject* menu = Add<cGameObject>("menu");
  std::vector<cGameMenuItem*> items;
  for (int i = 0; i < 3; ++i) {
    auto* item = Add<cGameMenuItem>("item" + std::to_string(i), menu);
    item->GetTransform().m_local.SetTranslation(0, 100.0f * i, 0);
    item->GetTransform().m_worldDirty = true;
    items.push_back(item);
  }
  cGameObject* own = Add<cGameObject>("selection", items[0]);
  cGameObject* beside = Add<cGameObject>("item1_selection", menu);
  for (cGameMenuItem* item : items) {
    item->OnLoaded();
    Record(item, {"on_click"});
  }
  EXPECT_EQ(items[0]->GetSelection(), own);
  EXPECT_EQ(items[1]->GetSelection(), beside);
  EXPECT_EQ(items[2]->GetSelection(), nullptr);
  EXPECT_FALSE(own->IsVisible() || beside->IsVisible());
  manager->Update(0);

  ASSERT_TRUE(items[0]->SetProperty("checked", "true"));
  EXPECT_TRUE(own->IsVisible());
  Frame(10, 110, true);
  Frame(10, 110, false);
  EXPECT_EQ(fired, (std::vector<std::string>{"item1:on_click"}));
  EXPECT_FALSE(items[0]->IsChecked());
  EXPECT_TRUE(items[1]->IsChecked());
  EXPECT_FALSE(own->IsVisible());
  EXPECT_TRUE(beside->IsVisible());
  EXPECT_EQ(GetStringProperty(beside, "menu_select"), "false") << "other siblings just store the text";

  Frame(10, 110, true);
  Frame(10, 110, false);
  EXPECT_EQ(fired.size(), 2u) << "clicking a checked item fires again";
  EXPECT_TRUE(items[1]->IsChecked());
  EXPECT_TRUE(beside->IsVisible());
  std::string value;
  items[1]->GetProperty("menu_select", value);
  EXPECT_EQ(value, "true");
}

}  // namespace

namespace {

TEST_F(ControlTest, FactoryMakesEveryControlType) {
  for (const char* type : {"button", "api_button", "anim_button", "button_text", "menu_item", "slider", "checkbox",
                           "radio", "editbox", "clip_rect"}) {
    cGameObject* object = GetSceneHooks()->CreateObject(type, "x", manager->GetRoot());
    ASSERT_NE(object, nullptr) << type;
    EXPECT_STREQ(object->GetTypeName(), type);
    delete object;
  }
}

}  // namespace
