// Buttons of scene files driven by per-frame input: hover, press, click on
// release, the input-stop flag, atlas looks read back from the model,
// analytics tokens, api actions, state clips, text looks and menu items.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "support/ControlTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/cXmlDocument.h"
#include "graphics/FontTestSupport.h"
#include "graphics/cTextRenderer.h"
#include "resources/cTextManager.h"
#include "scene/cGameButton.h"
#include "scene/cGameButtonAnim.h"
#include "scene/cGameButtonMenuItem.h"
#include "scene/cGameButtonText.h"

namespace {

using Offset = std::pair<float, float>;

// Loads controls from fixture scenes and drives them one input frame at a time, each given as a
// mouse position and a button state. Events asked for with Record collect in fired as
// "name:event", while sounds, reports and other outside calls collect in front until Take empties
// it. The tests compare these two logs and read looks, clips, colours and fonts back from the
// controls. Buttons remember hover and press between frames, so the order of the frames is part of
// each case. The class at the end draws a button on the GL device and compares pixels instead.
class ButtonTest : public ctltest::ControlSceneTest {
 protected:
  cGameButton* LoadButton() {
    Load("button.xml");
    return Find<cGameButton>("b");
  }
};

using ctltest::Point;

TEST_F(ButtonTest, ClickNeedsPressOnButtonAndMouseOverAroundRelease) {
  // A click needs a press that began on the button and the mouse over it in the release frame or
  // the one before. In the second case the mouse was over in frame 1 and the release comes in
  // frame 2, so it counts. In the third, frame 2 is already off the button, so the release in
  // frame 3 does nothing. The last two cases bracket the right edge of the quad between x 99 and
  // 101.
  const struct {
    const char* name;
    std::vector<Point> frames;
    int clicks;
  } cases[] = {
      {"press and release inside", {{10, 10, false}, {10, 10, true}, {10, 10, false}}, 1},
      {"released off right after leaving", {{10, 10, true}, {200, 10, false}}, 1},
      {"off for a frame before release", {{10, 10, true}, {200, 10, true}, {200, 10, false}}, 0},
      {"press outside, release inside", {{200, 10, true}, {10, 10, true}, {10, 10, false}}, 0},
      {"inside the far corner", {{99, 49, true}, {99, 49, false}}, 1},
      {"just outside the quad", {{101, 10, true}, {101, 10, false}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading the scene again for each case keeps hover and press from carrying over.
    cGameButton* button = LoadButton();
    ASSERT_NE(button, nullptr);
    Record(button, {"on_click"});
    fired.clear();
    for (const Point& p : c.frames) Frame(p.x, p.y, p.down);
    // One more frame away from the button lets a late or repeated click show up before the count.
    Frame(300, 300, false);
    EXPECT_EQ(static_cast<int>(fired.size()), c.clicks);
  }
}

TEST_F(ButtonTest, TheCollisionShapeIsTheModelAsPlaced) {
  cGameButton* button = LoadButton();
  button->GetTransform().m_local.SetTranslation(500, 300, 0);
  // m_local is written directly, so the flag is set by hand to have the world transform rebuilt;
  // the hit test depends on it.
  button->GetTransform().m_worldDirty = true;
  manager->Update(0);
  Frame(10, 10, false);
  EXPECT_FALSE(button->IsOver());
  // 590, 340 is 90, 40 from the button's new corner, which is inside its quad.
  Frame(590, 340, false);
  EXPECT_TRUE(button->IsOver());
}

TEST_F(ButtonTest, OnlyTheModelsTrianglesAreHitNotItsBox) {
  // The file also holds "half", so the returned button "b" is not needed here.
  LoadButton();
  auto* half = Find<cGameButton>("half");
  ASSERT_NE(half, nullptr);
  Frame(10, 210, false);
  EXPECT_TRUE(half->IsOver());
  Frame(90, 240, false);
  EXPECT_FALSE(half->IsOver()) << "inside the box, beside the triangle";
}

TEST_F(ButtonTest, ClickStopsTheInputPass) {
  cGameButton* button = LoadButton();
  std::vector<std::string> log;
  // Added to the root after the loaded scene, so its input follows the button's. Its log shows
  // whether the pass got that far.
  auto* later = new RecObject("later", manager->GetRoot(), &log);
  Record(button, {"on_click", "on_mouse_down", "on_mouse_up"});
  Frame(10, 10, true);
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_down"}));
  EXPECT_TRUE(button->IsPushed() && button->IsArmed());
  // Cleared so that the count below covers the release frame alone.
  log.clear();
  Frame(10, 10, false);
  // The click is reported before the mouse-up, and both still fire although the click stops the
  // pass for the objects that follow.
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_down", "b:on_click", "b:on_mouse_up"}));
  EXPECT_TRUE(manager->IsInputStopped());
  EXPECT_EQ(std::count(log.begin(), log.end(), "later:Input"), 0) << "the object after the button got input";
  EXPECT_FALSE(button->IsPushed() || button->IsArmed());
  log.clear();
  Frame(10, 10, false);  // the next pass starts afresh
  EXPECT_FALSE(manager->IsInputStopped());
  EXPECT_EQ(std::count(log.begin(), log.end(), "later:Input"), 1);
  // The object was given a pointer to the local log, so it has to go before the log does.
  delete later;
}

TEST_F(ButtonTest, HoverSoundsAndEvents) {
  cGameButton* button = LoadButton();
  Record(button, {"on_mouse_over", "on_mouse_out"});
  Frame(10, 10, false);
  // The mouse moves but stays on the button, so neither the event nor the sound may come a second
  // time.
  Frame(20, 10, false);
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_over"}));
  EXPECT_EQ(front->Take(), (std::vector<std::string>{"sound button_select"}));
  Frame(10, 10, true);
  EXPECT_EQ(front->Take(), (std::vector<std::string>{"sound button_click"}));
  // Leaving with the mouse button held ends the pushed state and makes no sound.
  Frame(200, 10, true);
  EXPECT_EQ(fired, (std::vector<std::string>{"b:on_mouse_over", "b:on_mouse_out"}));
  EXPECT_FALSE(button->IsPushed());
  EXPECT_TRUE(front->Take().empty());
}

TEST_F(ButtonTest, TransparentButtonIgnoresTheMouse) {
  cGameButton* button = LoadButton();
  // Alpha 0 takes the button out of the input altogether: a full press and release over it gives
  // no event, no hover and no sound.
  button->GetTransform().SetColor(1, 1, 1, 0);
  Record(button, {"on_click", "on_mouse_over", "on_mouse_down"});
  for (bool down : {false, true, false}) Frame(10, 10, down);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(button->IsOver());
  EXPECT_TRUE(front->Take().empty());
}

TEST_F(ButtonTest, AtlasOffsetsOfOneVariant) {
  cGameButton* button = LoadButton();
  // The atlas is a grid of two by two looks, so each offset is 0 or a half: over shifts u, pushed
  // shifts v and disabled shifts both.
  EXPECT_EQ(ctltest::AtlasOffset(button), (Offset{0, 0})) << "normal";
  Frame(10, 10, false);
  EXPECT_EQ(ctltest::AtlasOffset(button), (Offset{0.5f, 0})) << "over";
  Frame(10, 10, true);
  EXPECT_EQ(ctltest::AtlasOffset(button), (Offset{0, 0.5f})) << "pushed";
  // Disabling changes the look at once, without another frame, and drops hover, press and arming.
  button->SetEnabled(false);
  EXPECT_EQ(ctltest::AtlasOffset(button), (Offset{0.5f, 0.5f})) << "disabled";
  EXPECT_FALSE(button->IsOver() || button->IsPushed() || button->IsArmed());
  EXPECT_EQ(front->Take().size(), 2u) << "select and click sounds";
  button->SetEnabled(true);
  // The last mouse position is still on the button, but hover was dropped and no frame has run
  // since, so the normal look returns and not the over look.
  EXPECT_EQ(ctltest::AtlasOffset(button), (Offset{0, 0}));
}

TEST_F(ButtonTest, VariantsGiveRowsAndReports) {
  Load("button_variants.xml");
  auto* shop = Find<cGameButton>("shop");
  auto* plain = Find<cGameButton>("plain");
  ASSERT_TRUE(shop && plain);
  // The first update sends the report of the variant on show, so it has to run before the log is
  // read.
  manager->Update(0);
  EXPECT_EQ(shop->GetVariants(), 3);
  EXPECT_EQ(plain->GetVariants(), 1) << "below 1 becomes 1";
  EXPECT_EQ(front->Take(), (std::vector<std::string>{"event 2000001 shop_0"})) << "once, only with variants";
  // Row 0 of three; pushed and disabled keep the picture they had.
  const struct {
    Point frame;
    Offset uv;
  } frames[] = {{{10, 10, false}, {0.5f, 0}}, {{10, 10, true}, {0.5f, 0}}, {{10, 10, false}, {0.5f, 0}},
                {{200, 10, false}, {0, 0}}};
  // The frames run hover, press, release and leave on one button. The u offset goes to 0.5 on
  // hover and stays there through the press, since pushed has no picture of its own here.
  for (const auto& f : frames) {
    Frame(f.frame.x, f.frame.y, f.frame.down);
    EXPECT_EQ(ctltest::AtlasOffset(shop), f.uv) << f.frame.x << " " << f.frame.down;
  }
  std::vector<std::string> calls = front->Take();
  ASSERT_FALSE(calls.empty());
  // The sounds of hover and press come first in the list; the report of the click is the last
  // entry.
  EXPECT_EQ(calls.back(), "event 2000000 shop_0");
  shop->SetEnabled(false);
  EXPECT_EQ(ctltest::AtlasOffset(shop), (Offset{0, 0}));

  Click(10, 110);
  // rfind with position 0 matches only at the start of the string, so this is a prefix test: a
  // button with one variant makes sounds but reports nothing.
  for (const std::string& call : front->Take()) EXPECT_EQ(call.rfind("event", 0), std::string::npos) << call;
}

TEST_F(ButtonTest, ApiButtonActionsByName) {
  cXmlDocument texts;
  ASSERT_TRUE(texts.ParseText(
      "<t><group><x name=\"texts\"><group name=\"common\"><group name=\"menu\"><group name=\"main\">"
      "<phrase name=\"invite\" text=\"Invite\"/></group></group></group></x></group></t>"));
  const cXmlNode* top = texts.GetRoot().GetFirstChild();
  // The document node is tried first and its first child only if that is refused; the lookup below
  // confirms that one of them loaded.
  ASSERT_TRUE(GetTextManager()->LoadDocument(texts.GetRoot(), "pc") ||
              (top && GetTextManager()->LoadDocument(*top, "pc")));
  // The key begins below the "common" group: the outer "texts" and "common" levels are not part of
  // it.
  ASSERT_FALSE(GetTextManager()->GetText("menu/main/invite").empty());
  Load("api_buttons.xml");
  const struct {
    const char* path;
    float y;
    std::vector<std::string> calls;
  } cases[] = {
      {"subscribe", 0, {"report 1000011"}},
      {"more_games", 100, {"link 0", "report 1000010"}},
      {"rate", 200, {"rate '' -1"}},
      {"with_text/invite_friend", 300, {"report 1000033"}},
      {"without_text/invite_friend", 400, {}},
      {"other", 500, {}},
  };
  cGameObject* mark = scene->FindChildByPath("more_games/mark");
  ASSERT_NE(mark, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto* button = Find<cGameApiButton>(c.path);
    ASSERT_NE(button, nullptr);
    Record(button, {"on_click"});
    fired.clear();
    Frame(10, c.y + 10, true);
    // The press frame leaves hover and click sounds behind; taking them here means the list
    // compared below holds only what the release caused.
    front->Take();
    Frame(10, c.y + 10, false);
    EXPECT_EQ(front->Take(), c.calls);
    EXPECT_EQ(fired, std::vector<std::string>{button->GetName() + ":on_click"});
    // Clicking more_games hides its mark. The mark is still visible after subscribe at y 0 and
    // hidden from y 100 on, so the cases have to stay in this order.
    EXPECT_EQ(mark->IsVisible(), c.y < 100);
  }
  // The rate prompt hides its button once it reports done.
  auto* rate = Find<cGameApiButton>("rate");
  // The click on "rate" in the loop above stored this callback. An answer of false keeps the
  // button and returns true; an answer of true hides it and returns false.
  ASSERT_TRUE(front->rate);
  EXPECT_TRUE(front->rate(false));
  EXPECT_TRUE(rate->IsVisible());
  EXPECT_FALSE(front->rate(true));
  EXPECT_FALSE(rate->IsVisible());
  // The callback outlives the button, so it has to notice the deletion and must not touch the
  // object.
  delete rate;
  EXPECT_FALSE(front->rate(true)) << "an answer after the button is gone";
}

TEST_F(ButtonTest, AnimButtonClipNames) {
  Load("anim_buttons.xml");
  auto* button = Find<cGameAnimButton>("a");
  auto* variant = Find<cGameAnimButton>("v");
  ASSERT_TRUE(button && variant);
  EXPECT_EQ(button->GetStateClip(), "normal");
  Frame(10, 10, false);
  EXPECT_EQ(button->GetStateClip(), "mouse_over");
  Frame(10, 10, true);
  EXPECT_EQ(button->GetStateClip(), "pushed");
  button->SetEnabled(false);
  EXPECT_EQ(button->GetStateClip(), "disabled");
  // The second button uses the same state names with "_1" appended.
  EXPECT_EQ(variant->GetStateClip(), "normal_1");
  Frame(10, 110, false);
  EXPECT_EQ(variant->GetStateClip(), "mouse_over_1");
}

TEST_F(ButtonTest, AnimButtonPlaysOnlyANewClip) {
  // A clip plays only when another one is current, so a state shown again
  // does not restart it.
  AddModel("anim", animtest::MakeAnimScene());
  // Built by hand, so its clips can be added before the first update picks one.
  auto* played = new cGameAnimButton("p", manager->GetRoot());
  played->GetAnimation().CreatePlayer("anim.walk");
  for (const char* clip : {"normal", "mouse_over", "pushed", "disabled"})
    played->GetAnimation().AddClip(clip, 0, 1, 1, false);
  // The first update starts the clip of the current state, here "normal".
  played->Update(0);
  EXPECT_TRUE(played->GetAnimation().IsCurrent("normal"));
  played->GetAnimation().UpdatePlayer(0.25f);
  // The state has not changed, so showing it again must leave the clip at 0.25; a restart would
  // put it back to 0.
  played->UpdateState();
  EXPECT_FLOAT_EQ(played->GetAnimation().GetTime("normal"), 0.25f);
  // Another state means another clip, and that one starts from 0.
  played->SetEnabled(false);
  EXPECT_TRUE(played->GetAnimation().IsCurrent("disabled"));
  EXPECT_FLOAT_EQ(played->GetAnimation().GetTime("disabled"), 0.0f);

  delete played;  // before its animation resource goes
}

TEST_F(ButtonTest, ButtonTextColoursOverItsCollisionShape) {
  Load("button_text.xml");
  auto* text = Find<cGameButtonText>("t");
  ASSERT_NE(text, nullptr);
  // An unusual colour, so that the check can tell a kept colour from a default one.
  text->GetTransform().SetColor(0.25f, 0.25f, 0.25f, 0.5f);
  manager->Update(0);
  EXPECT_EQ(text->GetTransform().m_color, (cColorRGBA{0.25f, 0.25f, 0.25f, 0.5f})) << "color_n 0 keeps it";
  Frame(120, 10, false);
  EXPECT_FALSE(text->IsOver());
  Frame(10, 10, false);
  // The over colour replaces all four components: alpha goes from 0.5 to 1 as well.
  EXPECT_EQ(text->GetTransform().m_color, (cColorRGBA{0, 1, 0, 1}));
  // The digits are alpha, red, green, blue: 80 ff 00 00 is full red with alpha 128 / 255, as
  // checked below.
  text->SetProperty("color_d", "80ff0000");
  text->SetEnabled(false);
  EXPECT_EQ(text->GetTransform().m_color, (cColorRGBA{1, 0, 0, 128 / 255.0f}));
  std::string value;
  ASSERT_TRUE(text->GetProperty("fontid_s", value));
  EXPECT_EQ(value, "2");
  ASSERT_TRUE(text->GetProperty("fontid_d", value));
  EXPECT_EQ(value, "-1");
}

TEST_F(ButtonTest, ButtonTextSwitchesFonts) {
  fonttest::RegisterFontTypes();
  // Without the recursive option, copy takes only the files directly in the folder. The target is
  // relative to the current directory.
  std::filesystem::copy(std::filesystem::path(MV_FIXTURES_DIR) / "fonts", "data");
  GetResourceManager()->AddFile("data");
  // RegisterFont returns the id it was asked for. Id 2 is the fontid_s of the loaded file.
  ASSERT_EQ(GetTextRenderer()->RegisterFont(2, "fontbox"), 2);
  ASSERT_EQ(GetTextRenderer()->RegisterFont(3, "fontboxh"), 3);
  Load("button_text.xml");
  auto* text = Find<cGameButtonText>("t");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetTextComponent().GetFontId(), 3) << "normal";
  Frame(10, 10, false);
  EXPECT_EQ(text->GetTextComponent().GetFontId(), 2) << "over";
  Frame(10, 10, true);
  EXPECT_EQ(text->GetTextComponent().GetFontId(), 2) << "pushed shows as over";
  text->SetEnabled(false);
  EXPECT_EQ(text->GetTextComponent().GetFontId(), 2) << "no disabled font: the font stays";
  text->SetEnabled(true);
  EXPECT_EQ(text->GetTextComponent().GetFontId(), 3);
}

// The flag switches between modes 0 and 2 at the next update: 0 becomes 2 while it is on, and 2
// becomes 0 while it is off. Mode 1 is left alone either way.
TEST_F(ButtonTest, OutlineModeFollowsTheDebugFlag) {
  cGameButton* button = LoadButton();
  const struct {
    int mode;
    bool flag;
    int after;
  } cases[] = {{0, true, 2}, {2, true, 2}, {1, true, 1}, {2, false, 0}, {0, false, 0}, {1, false, 1}};
  for (const auto& c : cases) {
    button->SetOutlineMode(c.mode);
    manager->SetDebugOutlines(c.flag);
    manager->Update(0);
    EXPECT_EQ(button->GetOutlineMode(), c.after) << c.mode << " " << c.flag;
  }
}

// ---------------------------------------------------------------- menu_item

TEST_F(ButtonTest, MenuItemsFormARadioGroup) {
  Load("menu.xml");
  std::vector<cGameMenuItem*> items;
  for (const char* name : {"menu/item0", "menu/item1", "menu/item2"}) {
    items.push_back(Find<cGameMenuItem>(name));
    ASSERT_NE(items.back(), nullptr);
    Record(items.back(), {"on_click"});
  }
  // The selection mark is either a child named "selection" or a sibling named after the item, as
  // in "item1_selection". The third item has neither and works without one.
  cGameObject* own = scene->FindChildByPath("menu/item0/selection");
  cGameObject* beside = scene->FindChildByPath("menu/item1_selection");
  EXPECT_EQ(items[0]->GetSelection(), own);
  EXPECT_EQ(items[1]->GetSelection(), beside);
  EXPECT_EQ(items[2]->GetSelection(), nullptr);
  EXPECT_FALSE(own->IsVisible() || beside->IsVisible());

  // Setting the property checks the item just as a click would, and its mark appears at once.
  ASSERT_TRUE(items[0]->SetProperty("checked", "true"));
  EXPECT_TRUE(own->IsVisible());
  Click(10, 110);
  EXPECT_EQ(fired, (std::vector<std::string>{"item1:on_click"}));
  EXPECT_FALSE(items[0]->IsChecked());
  EXPECT_TRUE(items[1]->IsChecked());
  EXPECT_FALSE(own->IsVisible());
  EXPECT_TRUE(beside->IsVisible());
  // The checked item sets menu_select to "false" on its siblings. Menu items uncheck themselves on
  // it, while an ordinary object keeps it as a plain property.
  EXPECT_EQ(GetStringProperty(beside, "menu_select"), "false") << "other siblings just store the text";

  Click(10, 110);
  EXPECT_EQ(fired.size(), 2u) << "clicking a checked item fires again";
  EXPECT_TRUE(items[1]->IsChecked());
  EXPECT_FALSE(items[0]->IsChecked() || items[2]->IsChecked());
  EXPECT_TRUE(beside->IsVisible());
  std::string value;
  // Read from a menu item, the same property gives its checked state.
  items[1]->GetProperty("menu_select", value);
  EXPECT_EQ(value, "true");

  Click(10, 260);  // below every item
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(ButtonTest, FactoryMakesEveryControlType) {
  for (const char* type : {"button", "api_button", "anim_button", "button_text", "menu_item", "slider", "checkbox",
                           "radio", "editbox", "clip_rect"}) {
    cGameObject* object = GetSceneHooks()->CreateObject(type, "x", manager->GetRoot());
    ASSERT_NE(object, nullptr) << type;
    // The type name is a C string, so the text is compared and not the pointer.
    EXPECT_STREQ(object->GetTypeName(), type);
    delete object;
  }
}

}  // namespace

#include "ObjectRenderTestSupport.h"

namespace {

// A button over the bottom half of an identity camera's screen, drawn
// through the GL device: each look shows its own cell of the atlas. It sits
// at z 0.5, in front of the pick ray's start on the near plane.
class ButtonRenderTest : public objtest::RenderSceneTest {
 protected:
  void SetUp() override {
    RenderSceneTest::SetUp();
    ctltest::AddControlModels(m_scenes, "button");
    // The texture is loaded straight from its file and registered under a name, so that the
    // button's model can find it by that name.
    m_atlas.reset(cResourceTexture::Create(
        "atlas_2x2", cResourceSource(std::string(MV_FIXTURES_DIR) + "/controls/atlas_2x2.png", false)));
    m_atlas->Register();
  }
  void TearDown() override {
    RenderSceneTest::TearDown();
    // Unregistered before it is freed, so the registry never names a dead texture. Both steps wait
    // until the base class has torn down its part.
    m_atlas->Unregister();
    m_atlas.reset();
  }
  // The input pass with the mouse on a screen pixel and the left button as given.
  void Input(std::pair<int, int> pixel, bool down) {
    cInputManager* input = GetInputManager();
    input->GetPosition(cInputManager::kMousePosition) = {float(pixel.first), float(pixel.second), 0};
    cInputDeviceState& mouse = input->GetState(cInputManager::kMouse);
    // Swap turns the last state into the previous one, and the new state is written after it. A
    // press or release is the difference between the two, so the order cannot change.
    mouse.Swap();
    mouse.Current()[0] = down ? 0x80 : 0;
    manager->ProcessInput();
  }

  std::unique_ptr<cResource> m_atlas;
};

TEST_F(ButtonRenderTest, EachLookDrawsItsAtlasCell) {
  m_resource = scenetest::CompileText(ctltest::ReadControlFixture("button_render.xml"));
  scene = manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
  auto* button = dynamic_cast<cGameButton*>(scene->FindChildByPath("eye/b"));
  ASSERT_NE(button, nullptr);
  // A positive second value lies in the lower half of the screen, where the button is; the other
  // point misses it.
  const std::pair<int, int> on = Centre(0, 150), off = Centre(0, -150);
  GetInputManager()->GetState(cInputManager::kMouse).Clear();
  // The rows run in order on one button: "over" leaves the mouse button up, so the next row counts
  // as a new press. "disabled" comes last with the mouse still held on the button, and the
  // disabled look has to win.
  const struct {
    const char* look;
    std::pair<int, int> mouse;
    bool down, enabled;
    std::array<int, 3> rgb;
  } looks[] = {
      {"normal", off, false, true, {0x20, 0x60, 0xC0}},  {"over", on, false, true, {0x20, 0xC0, 0x60}},
      {"pushed", on, true, true, {0xC0, 0x60, 0x20}},    {"disabled", on, true, false, {0x80, 0x80, 0x80}},
  };
  for (const auto& l : looks) {
    SCOPED_TRACE(l.look);
    button->SetEnabled(l.enabled);
    Input(l.mouse, l.down);
    // The pixel is read on the button in every row, also when the mouse is elsewhere.
    const std::array<int, 3> got = Frame({on})[0];
    // A channel may be off by 2, which leaves room for rounding in the drawing and still tells the
    // cells apart.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], l.rgb[c], 2) << c;
  }
}

}  // namespace
