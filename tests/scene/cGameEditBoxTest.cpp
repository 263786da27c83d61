// The edit box driven frame by frame through the input manager: typing with
// its hold, the length limit and the glyph filter, paste, Backspace repeat,
// Enter, the "text" property with the caret, and text that stays in place
// while the caret blinks.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FakeSound.h"
#include "SceneTestSupport.h"
#include "foundation/TextEncoding.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "graphics/FontTestSupport.h"
#include "graphics/cTextRenderer.h"
#include "platform/SdlWindow.h"
#include "scene/cGameEditBox.h"
#include "scene/cObjectHandler.h"

namespace {

using fonttest::WriteText;
constexpr int kEditBack = cGameEditBox::kKeyBackspace, kEditEnter = cGameEditBox::kKeyEnter;
constexpr int kCtrl = cGameEditBox::kKeyLeftCtrl, kV = cGameEditBox::kKeyV;

using scenetest::FakeSound;

// Installs itself as the global form sounds for exactly its own lifetime, and keeps the name of
// each sound played in order. A null sound is listed as "-", so a call without a resource still
// shows up.
class RecordingEditSounds : public IFormSounds {
 public:
  RecordingEditSounds() { SetFormSounds(this); }
  ~RecordingEditSounds() override { SetFormSounds(nullptr); }
  void PlaySound(cResource* s, bool, float, float) override { played.push_back(s ? s->GetName() : "-"); }
  void PlayMusic(cResource*, float, float, bool) override {}
  std::vector<std::string> played;
};

// Feeds platform events to the shared input manager and lets one box read them. Frame takes the
// full set of keys that should be down and works out the presses and releases from the member that
// mirrors the held keys; Send and SendText deliver single events, and Step then runs the frame.
// Events raised by a box are collected in order in one list per test.
class EditBoxTest : public fonttest::FontFolderTest {
 protected:
  void SetUp() override {
    FontFolderTest::SetUp();
    // 8 wide letters a-h, v, N and i, and the caret; no "z".
    std::string symbols;
    // Each glyph is 8 wide and starts 10 after the one before: "a" covers 0 to 8, "b" 10 to 18,
    // and the caret "_", twelfth in the list, 110 to 118.
    int x = 0;
    for (char16_t c : std::u16string(u"abcdefghvNi_")) {
      symbols += "<symbol char=\"" + std::to_string(int(c)) + "\" rect=\"" + std::to_string(x) + " 0 " +
                 std::to_string(x + 8) + " 10\"/>";
      x += 10;
    }
    WriteText("data/ebox.resource",
              "<resources><resource name=\"ebox\" type=\"font\"><texture name=\"fontbox_0\"/>" + symbols +
                  "</resource></resources>");
    Mount();
    ASSERT_EQ(GetTextRenderer()->RegisterFont(1, "ebox"), 1);
    sound.Register();
    // Paste reads the clipboard through the window layer.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(platform::InitVideo());
    cWin32Application::Instance();
    root = std::make_unique<cGameObject>("root", nullptr);
    cInputManager* input = GetInputManager();
    // The input manager is shared, so held keys and unread typed text are thrown away here;
    // otherwise they could reach the first box of this test.
    input->GetState(cInputManager::kKeyboard).Clear();
    std::u16string drained;
    input->GetTypedText(drained);
  }
  void TearDown() override {
    // The object tree goes first, while the sound and the font set-up its boxes use are still in
    // place.
    root.reset();
    sound.Unregister();
    FontFolderTest::TearDown();
  }

  cGameEditBox* NewBox(const std::vector<std::pair<std::string, std::string>>& properties = {}) {
    auto* box = new cGameEditBox("edit", root.get());
    box->GetTextComponent().SetTextArea(cBox3(cVector3(0, 0, 0), cVector3(200, 20, 0)));
    box->SetProperty("font_id", "1");
    box->SetProperty("sound", "key");
    // The caller's properties follow the defaults, so they can override them, and come before
    // OnLoaded, so the box is loaded with them.
    for (const auto& [name, value] : properties) box->SetProperty(name, value);
    box->OnLoaded();
    // The handlers are attached only after the properties and OnLoaded, so nothing raised during
    // the set-up gets into the event list.
    for (const char* event : {"on_change", "on_enter"})
      box->SetEventHandler(event, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                      [this, event](cGameObject*) { events.push_back(event); })));
    return box;
  }
  // One frame: the keys down (pressed and released as the set changes), the
  // text typed, then the input manager's frame, the box's input and update.
  void Frame(cGameEditBox* box, const std::set<int>& keys, const std::string& typed = "", float dt = 0.1f) {
    // The loop runs over a copy because Send erases from the set it would be walking. Releases are
    // sent before presses, so a key swapped for another within one frame goes up before the new
    // one goes down.
    for (int key : std::set<int>(down)) if (!keys.count(key)) Send(key, false);
    for (int key : keys) if (!down.count(key)) Send(key, true);
    if (!typed.empty()) SendText(typed);
    Step(box, dt);
  }
  void Send(int key, bool pressed) {
    platform::sEvent event;
    event.type = pressed ? platform::eEventType::KeyDown : platform::eEventType::KeyUp;
    event.scanCode = key;
    GetInputManager()->OnPlatformEvent(event);
    if (pressed)
      down.insert(key);
    else
      down.erase(key);
  }
  static void SendText(const std::string& typed) {
    platform::sEvent event;
    event.type = platform::eEventType::TextInput;
    event.text = typed;
    GetInputManager()->OnPlatformEvent(event);
  }
  // The manager's update comes first so that OnInput sees the events sent for this frame; the box
  // then advances by the same time step.
  static void Step(cGameEditBox* box, float dt) {
    GetInputManager()->Update(dt);
    box->OnInput();
    box->Update(dt);
  }
  static std::string Text(cGameEditBox* box) {
    std::string text;
    WideToUtf8(box->GetText(), text);
    return text;
  }

  FakeSound sound{"key"};
  RecordingEditSounds sounds;
  std::unique_ptr<cGameObject> root;
  std::vector<std::string> events;
  std::set<int> down;
};

// Each string is one frame's typed text, sent without any key event. The empty string in the
// second case matters: it ends the hold begun by "a", so that "b" counts as new typing. The glyph
// filter drops single characters and not the whole input, which is why "azb" still gives "ab".
TEST_F(EditBoxTest, TypingRules) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::string> frames;
    const char* text;
  } cases[] = {
      {"max length keeps the first five", {{"max_length", "5"}}, {"abcdefg"}, "abcde"},
      {"a frame without input ends the hold", {}, {"a", "", "b"}, "ab"},
      {"the caret is refused", {}, {"a_b"}, "ab"},
      {"unless any char is allowed", {{"allow_any_char", "true"}}, {"a_b"}, "a_b"},
      {"no glyph, no character", {}, {"azb"}, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cGameEditBox* box = NewBox(c.properties);
    for (const std::string& typed : c.frames) Frame(box, {}, typed);
    EXPECT_EQ(Text(box), c.text);
    delete box;
  }
}

// Typing as a person types, at 60 frames a second: each step "F down K" or
// "F up K" at frame F, where K is a letter (its key, and the letter typed
// with the press) or BS (Backspace). Keys overlap when one is rolled into
// the next; nothing typed may be lost or reordered, while a key held down
// still repeats after the hold and a held Backspace deletes every 0.25 s.
TEST_F(EditBoxTest, TypingTimelines) {
  // The held "a" lasts 40 frames, about 0.67 s, but its text is sent only once with the press, so
  // the other two letters of "aaa" come from the box's own repeat. The held Backspace lasts 20
  // frames, about 0.33 s, which leaves room for the deletion at the press and one more after 0.25
  // s: "abcd" becomes "ab".
  const struct {
    const char* name;
    const char* start;
    const char* steps;
    int frames;
    const char* text;
  } cases[] = {
      {"rolled keys, each up a frame after the next is down", "",
       "0 down N; 5 down i; 6 up N; 10 down a; 11 up i; 16 up a", 30, "Nia"},
      {"two keys in one frame, in the order pressed", "", "0 down N; 0 down i; 3 up N; 3 up i", 10, "Ni"},
      {"keys in consecutive frames", "", "0 down a; 1 down b; 2 down c; 3 up a; 3 up b; 3 up c", 10, "abc"},
      {"keys apart", "", "0 down N; 2 up N; 10 down i; 12 up i; 20 down a; 22 up a", 30, "Nia"},
      {"a held key repeats after the hold", "", "0 down a; 40 up a", 50, "aaa"},
      {"a held Backspace deletes at once, then every 0.25 s", "abcd", "0 down BS; 20 up BS", 30, "ab"},
      {"Backspace rolled into a letter", "abx", "0 down BS; 3 down c; 5 up BS; 8 up c", 15, "abc"},
  };
  // The code sent as the key event for each name in the steps; for letters the name itself is also
  // the text typed.
  const std::map<std::string, int> keyOf = {{"N", 0x31}, {"i", 0x17}, {"a", 0x1E}, {"b", 0x30},
                                            {"c", 0x2E}, {"BS", kEditBack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cGameEditBox* box = NewBox();
    box->SetProperty("text", c.start);
    // Steps of the same frame stay in the order they were inserted, which the case with two keys
    // in one frame relies on.
    std::multimap<int, std::pair<std::string, std::string>> steps;
    std::istringstream list(c.steps);
    for (std::string step; std::getline(list, step, ';');) {
      // Reading word by word skips the blank left after each semicolon, and a malformed step fails
      // the test at once.
      std::istringstream words(step);
      int frame = 0;
      std::string verb, key;
      ASSERT_TRUE(words >> frame >> verb >> key) << step;
      ASSERT_TRUE(keyOf.count(key)) << step;
      steps.emplace(frame, std::make_pair(verb, key));
    }
    for (int frame = 0; frame < c.frames; ++frame) {
      for (auto [at, end] = steps.equal_range(frame); at != end; ++at) {
        const auto& [verb, key] = at->second;
        Send(keyOf.at(key), verb == "down");
        // Backspace produces a key event but no text, so nothing is typed for it.
        if (verb == "down" && key != "BS") SendText(key);
      }
      Step(box, 1.0f / 60.0f);
    }
    EXPECT_EQ(Text(box), c.text);
    // The input manager and the set of held keys outlive the box, so a key left down by one case
    // would otherwise still be held in the next. The extra step lets the manager take in the
    // releases.
    for (int key : std::set<int>(down)) Send(key, false);
    Step(box, 1.0f / 60.0f);
    delete box;
  }
}

// The font has no "z", so "zz" adds nothing and plays no key sound, yet on_change fires once for
// the frame. The empty frame then ends the hold, and the accepted "a" plays the sound.
TEST_F(EditBoxTest, RefusedInputStillReportsAChange) {
  cGameEditBox* box = NewBox();
  Frame(box, {}, "zz");
  EXPECT_EQ(Text(box), "");
  EXPECT_EQ(events, std::vector<std::string>{"on_change"});
  EXPECT_TRUE(sounds.played.empty());
  Frame(box, {}, "");
  Frame(box, {}, "a");
  EXPECT_EQ(sounds.played, std::vector<std::string>{"key"});
}

// Pasted text passes the same filters as typed text: "bad_z" loses the caret character and the
// letter without a glyph, leaving "bad".
TEST_F(EditBoxTest, PasteOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    cGameEditBox* box = NewBox({{"allow_paste", allowed ? "true" : "false"}});
    ASSERT_TRUE(platform::SetClipboardUtf8("bad_z"));
    Frame(box, {kCtrl}, "");
    // With paste allowed no text is sent along with V, so whatever appears can only come from the
    // clipboard. With paste refused, the "v" is entered like any other letter.
    Frame(box, {kCtrl, kV}, allowed ? "" : "v");
    EXPECT_EQ(Text(box), allowed ? "bad" : "v");
    // Both keys are released here, so that the next Ctrl and V count as a new press and the empty
    // clipboard is really tried.
    Frame(box, {}, "");
    ASSERT_TRUE(platform::SetClipboardUtf8(""));
    Frame(box, {kCtrl, kV}, "");
    EXPECT_EQ(Text(box), allowed ? "bad" : "v") << "an empty clipboard pastes nothing";
    delete box;
  }
}

TEST_F(EditBoxTest, HeldBackspaceRepeatsEveryQuarterSecond) {
  cGameEditBox* box = NewBox();
  box->SetProperty("text", "abcd");
  // Forgets any sound played while the text was set, so that the count below covers the deletions
  // alone.
  sounds.played.clear();
  std::vector<size_t> lengths;
  for (int frame = 0; frame < 10; ++frame) {
    Frame(box, {kEditBack}, "", 0.1f);
    lengths.push_back(box->GetText().size());
  }
  // Deletions fall on frames 0, 3, 6 and 9. After the one at the press it takes three steps of 0.1
  // s to pass 0.25 s, and the surplus is not carried over; if it were, the third deletion would
  // come near 0.5 s, at frame 5.
  EXPECT_EQ(lengths, (std::vector<size_t>{3, 3, 3, 2, 2, 2, 1, 1, 1, 0}));
  EXPECT_EQ(sounds.played.size(), 4u);
  // The text is already empty, so a repeat that falls due here must find nothing to delete and
  // leave it empty.
  Frame(box, {kEditBack}, "", 0.5f);
  EXPECT_TRUE(box->GetText().empty());
  Frame(box, {}, "");  // released
  Frame(box, {}, "a");
  EXPECT_EQ(Text(box), "a") << "releasing Backspace ends the hold";
}

// Four frames with Enter held give one event. The release in between makes the keypad Enter a
// fresh press, which gives the second.
TEST_F(EditBoxTest, EnterFiresOnceWhileHeld) {
  cGameEditBox* box = NewBox();
  for (int frame = 0; frame < 4; ++frame) Frame(box, {kEditEnter});
  Frame(box, {}, "");
  Frame(box, {cGameEditBox::kKeyPadEnter}, "");
  EXPECT_EQ(events, (std::vector<std::string>{"on_enter", "on_enter"}));
}

TEST_F(EditBoxTest, TextPropertyShowsTheCaretWhileItBlinks) {
  cGameEditBox* box = NewBox();
  box->Update(0.1f);  // the caret shows
  ASSERT_TRUE(box->IsCaretVisible());
  ASSERT_TRUE(box->SetProperty("text", "bead"));
  EXPECT_EQ(events, std::vector<std::string>{"on_change"});
  // The caret is part of the displayed text but not of the property: the component shows "bead_"
  // while GetProperty returns "bead".
  EXPECT_EQ(box->GetTextComponent().GetText(), u"bead_");
  std::string value;
  box->GetProperty("text", value);
  EXPECT_EQ(value, "bead");
  // The caret outlasts the first 0.3 s after the text was set and is gone after the second, when
  // the displayed text loses its "_".
  box->Update(0.3f);
  EXPECT_TRUE(box->IsCaretVisible());
  box->Update(0.3f);
  EXPECT_FALSE(box->IsCaretVisible());
  EXPECT_EQ(box->GetTextComponent().GetText(), u"bead");
}

// Where the first letter lands after alignment, as the text renderer aligns.
float FirstLetterX(cGameEditBox* box) {
  const cBox3 b = box->GetAlignmentBounds();
  cTextVertexBuffer& g = box->GetTextComponent().GetGeometry();
  // Matches the width of the text area that NewBox sets.
  const float width = 200;
  const int flags = g.GetFlags();
  // Right alignment moves the right edge of the bounds to the edge of the area; otherwise the
  // middle of the bounds goes to the middle of the area. Bounds from 0 to 32 are shifted by 200 -
  // 32 = 168 when right aligned and by 84 when centred.
  const float shift = (flags & cTextVertexBuffer::kAlignRight) ? width - b.max.x
                                                                : (width - (b.max.x - b.min.x)) * 0.5f - b.min.x;
  return g.GetVertices()->x + shift;
}

// In centred and right-aligned text, a caret that changed the bounds would push the letters
// sideways with each blink. The box therefore reports a caret width of 8, the width of the "_"
// glyph, and its alignment bounds must give the same shift whether the caret shows or not.
TEST_F(EditBoxTest, AlignedTextStaysPutWhileTheCaretBlinks) {
  for (const char* alignment : {"cc", "rc"}) {
    SCOPED_TRACE(alignment);
    cGameEditBox* box = NewBox({{"alignment", alignment}});
    EXPECT_EQ(box->GetCaretWidth(), 8.0f);
    box->SetProperty("text", "abc");
    box->Update(0.1f);
    ASSERT_TRUE(box->IsCaretVisible());
    const float shown = FirstLetterX(box);
    box->Update(0.6f);
    ASSERT_FALSE(box->IsCaretVisible());
    EXPECT_EQ(FirstLetterX(box), shown);
    delete box;
  }
  // With no alignment set the first letter does not depend on the text's width, so the caret width
  // is 0.
  cGameEditBox* left = NewBox();
  EXPECT_EQ(left->GetCaretWidth(), 0.0f);
}

}  // namespace

#include "ObjectTestSupport.h"
#include "graphics/FontRenderTestSupport.h"
#include "graphics/cCameraView.h"

namespace {

// A centred edit box drawn on the OpenGL device: red letters "a" and a blue
// caret from the box font's first atlas.
class EditBoxRenderTest : public fonttest::FontRenderTest {
 protected:
  void SetUp() override {
    SetUpRender("editbox-home", "editbox");
    WriteText("extra/ebox.resource",
              "<resources><resource name=\"ebox\" type=\"font\"><texture name=\"fontbox_0\"/>"
              "<symbol char=\"97\" rect=\"0 2 8 12\" right=\"1\"/><symbol char=\"95\" rect=\"20 2 28 12\"/>"
              "</resource></resources>");
    // The folder is added once the font file is in it, and the font is registered only after that,
    // so that the name "ebox" can be found.
    GetResourceManager()->AddFile("extra");
    ASSERT_EQ(GetTextRenderer()->RegisterFont(2, "ebox"), 2);
    manager = GetSceneManager();
    manager->GetRenderer().SetDevice(&m_device);
  }
  void TearDown() override {
    // The scene is deleted before the base class tears down the graphics and fonts its objects
    // draw with, and the remembered camera view is dropped with it.
    delete scene;
    scene = nullptr;
    cCameraView::ForgetCurrent();
    FontRenderTest::TearDown();
  }

  // One frame under a 2D view of the screen; the band of rows around the
  // centre as 'r' (red), 'b' (blue) and '.' (anything else), row by row.
  std::string Frame(float dt) {
    manager->Update(dt);
    graphics->BeginFrame();
    ApplyScreenView();
    manager->Render();
    std::vector<uint8_t> px;
    // Reads 40 full rows of 1024 pixels starting at row 364, so the band runs from 364 to 403
    // around the centre row 384.
    EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, 0, 384 - 20, 1024, 40, px));
    graphics->EndFrame();
    cCameraView::ForgetCurrent();
    std::string mask;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      // The bytes of a pixel come in the order blue, green, red, and the fourth is ignored. Only
      // strong, nearly pure colours count, so blended edge pixels end up as '.'.
      const int b = px[i], g = px[i + 1], r = px[i + 2];
      mask += r > 200 && g < 50 && b < 50 ? 'r' : b > 200 && r < 50 && g < 50 ? 'b' : '.';
    }
    return mask;
  }
  // Blanks every other mark but keeps the length, so two frames can be compared for one colour,
  // position by position.
  static std::string Only(std::string mask, char keep) {
    for (char& c : mask)
      if (c != keep) c = '.';
    return mask;
  }

  objtest::CameraApplyingDevice m_device;
  cSceneManager* manager = nullptr;
  std::unique_ptr<cSceneResource> m_resource;
  cGameObject* scene = nullptr;
};

TEST_F(EditBoxRenderTest, CentredLettersKeepTheirPixelsWhileTheCaretBlinks) {
  ASSERT_TRUE(ready);
  m_resource = scenetest::CompileText(
      "<scene><editbox name=\"edit\" font_id=\"2\" alignment=\"cc\" text=\"aa\"/></scene>");
  scene = manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
  auto* edit = dynamic_cast<cGameEditBox*>(scene->FindChild("edit"));
  ASSERT_NE(edit, nullptr);
  const std::string shown = Frame(0.1f);
  ASSERT_TRUE(edit->IsCaretVisible());
  // Another 0.6 s takes the caret past its visible phase, while the text itself is left alone.
  const std::string hidden = Frame(0.6f);
  ASSERT_FALSE(edit->IsCaretVisible());
  EXPECT_NE(shown.find('r'), std::string::npos) << "the letters are drawn";
  EXPECT_NE(shown.find('b'), std::string::npos) << "the caret is drawn";
  EXPECT_EQ(hidden.find('b'), std::string::npos);
  // The mask has one character per pixel, so equality means that no red pixel moved, not merely
  // that as many were drawn.
  EXPECT_EQ(Only(shown, 'r'), Only(hidden, 'r')) << "the letters stay in place";
}

}  // namespace
