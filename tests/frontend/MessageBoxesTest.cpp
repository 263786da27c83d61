// The three global message windows driven frame by frame: the show rule over
// the form states, the answers by button and key, the edit field, the modal
// hold on the rest of the scene, missing scenes and children, creation from
// two threads and HideMessageBoxes. The window sounds are played on the game
// bench (tests/game/shell/MessageWindowBenchTest.cpp).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MessageWindowTestSupport.h"
#include "frontend/MessageBoxes.h"

namespace {

using mwtest::kEscape;
using mwtest::kPadEnter;
using mwtest::kReturn;
using mwtest::MessageWindowTest;

// SetUp starts the world but builds no window, so a test can first check what the calls do without
// windows and then call CreateWindows. From there a test shows a window with handlers made by
// Note, drives it with Press, Frame, Frames or Click, and reads what ran with TakeCalls. TakeCalls
// also empties the record, so each check sees just the calls since the previous one. Order
// matters: a show is refused while its window is appearing or working, so tests that show a window
// again close it first or rely on that refusal.
class MessageBoxesTest : public MessageWindowTest {
 protected:
  void SetUp() override { StartWorld(); }

  // Every show operation in one form: the window, then a show with new
  // texts that binds Note("new") to the window's first event.
  struct sShowCase {
    const char* name;
    // Picks the window at run time, as the table itself holds no window pointers.
    std::function<cMessageWindow*(const sMessageWindows&)> window;
    // Takes the fixture as an argument because the handlers come from its Note, which writes to
    // that test's own call record.
    std::function<void(MessageBoxesTest&)> show;
    // The slot read back after the show to tell whether the new handler or the old one is bound.
    const char* event;
  };
  static std::vector<sShowCase> ShowCases() {
    return {
        {"ok", [](const sMessageWindows& w) -> cMessageWindow* { return w.ok; },
         [](MessageBoxesTest& t) { ShowMessageOkWithCallback(u"New", u"new text", t.Note("new")); }, "on_ok"},
        {"yes/no", [](const sMessageWindows& w) -> cMessageWindow* { return w.yesNo; },
         [](MessageBoxesTest& t) { ShowMessageYesNo(u"New", u"new text", t.Note("new"), t.Note("new no")); },
         "on_yes"},
        {"edit", [](const sMessageWindows& w) -> cMessageWindow* { return w.edit; },
         [](MessageBoxesTest& t) {
           ShowEditBox(u"New", u"new text", "field", t.Note("new"), t.Note("new cancel"), t.Note("new edit"));
         },
         "on_accept"},
    };
  }
};

TEST_F(MessageBoxesTest, ShowFillsBindsAndRaisesOnlyAnIdleClosingOrFinishedWindow) {
  CreateWindows();
  cGameObject* camera = manager->GetDefaultCamera();
  // A sibling under the same camera. It gives the window something to be raised above, so being
  // last among the children is a real result of the show.
  cGameObject* later = new cGameObject("later", camera);
  for (const sShowCase& c : ShowCases()) {
    // Steps through the form states by number, so it counts on gfsIdle to gfsFinished being
    // consecutive values.
    for (int state = gfsIdle; state <= gfsFinished; ++state) {
      SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(state));
      cMessageWindow* window = c.window(windows);
      ASSERT_NE(window, nullptr);
      // The window as an earlier show left it: old texts and handler.
      manager->SetModal(window, false);
      // An accepted show leaves the window modal and appearing. Both are undone here, or a refused
      // show in the next round would still find the window on top of the modal stack.
      window->SelectState(gfsIdle);
      for (const char* part : {"text_title", "text_window"})
        SetWideStringProperty(window->Part(part), "text", u"old");
      window->GetEventSlot(c.event) = Note("old");
      // Puts the sibling last again. Without this the window raised in the previous round would
      // still be last, and the drawing order check would fail for a refused show.
      later->MoveInParent(false);
      // The state is forced last and no frame runs before the show, so the window cannot move on
      // to another state in between.
      window->SelectState(state);

      c.show(*this);
      // The show rule: appearing and working refuse, the other states accept. From gfsDisappear
      // the window goes to gfsAppear with "New|new text"; from gfsWorking it stays in gfsWorking
      // with "old|old".
      const bool shown = state != gfsAppear && state != gfsWorking;
      EXPECT_EQ(Texts(window), shown ? "New|new text" : "old|old");
      EXPECT_EQ(window->GetState(), shown ? gfsAppear : state);
      EXPECT_EQ(camera->GetChildren().back() == window, shown) << "drawn after its siblings";
      EXPECT_EQ(manager->GetModalTop() == window, shown);
      if (shown) {
        EXPECT_TRUE(window->IsVisible());
      }
      const SharedPtr<cObjectHandler> bound = window->GetEventSlot(c.event);
      ASSERT_TRUE(bound);
      // Invoked directly instead of by a key, since a key is answered only in some of the states
      // while the binding has to be checked in all of them.
      bound->Invoke(nullptr);
      EXPECT_EQ(TakeCalls(), std::vector<std::string>{shown ? "new" : "old"});
    }
  }
}

TEST_F(MessageBoxesTest, TheFirstMessageWinsAndEachShowRebindsItsHandler) {
  CreateWindows();
  // Two in one frame: the first texts stay.
  ShowMessageOk(u"First", u"one");
  // The first show has already put the window in gfsAppear, so this one is refused.
  ShowMessageOk(u"Second", u"two");
  EXPECT_EQ(Texts(windows.ok), "First|one");
  Press(kReturn);
  EXPECT_EQ(windows.ok->GetState(), gfsDisappear);

  // After a callback show closed, a plain show empties "on_ok".
  Frames(30);
  ShowMessageOkWithCallback(u"T", u"x", Note("ok"));
  Press(kReturn);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ok"});
  Frames(30);
  ASSERT_FALSE(windows.ok->IsOpen());
  // Had the earlier handler stayed bound, the next Enter would note "ok" a second time.
  ShowMessageOk(u"T", u"y");
  Press(kReturn);
  EXPECT_TRUE(TakeCalls().empty());

  // A show while disappearing appears at once with the new texts.
  ASSERT_EQ(windows.ok->GetState(), gfsDisappear);
  ShowMessageOk(u"Again", u"z");
  EXPECT_EQ(windows.ok->GetState(), gfsAppear);
  EXPECT_EQ(Texts(windows.ok), "Again|z");
  Press(kReturn);
  Frames(30);

  // By id: the texts come from the text tables.
  ShowMessageOkByIdWithCallback("messages/quit/title", "messages/quit/text", Note("by id"));
  EXPECT_EQ(Texts(windows.ok), "Leaving|Bye already?");
  Press(kPadEnter);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"by id"});
  Frames(30);
  // An id that is not in the text tables gives an empty text, not an error, and the window still
  // shows its title.
  ShowMessageOkById("messages/quit/title", "messages/missing");
  EXPECT_EQ(Texts(windows.ok), "Leaving|");
}

TEST_F(MessageBoxesTest, OkWindowAnswersEnterOnceBeforeHidingAndIgnoresEscape) {
  CreateWindows();
  for (int enter : {kReturn, kPadEnter}) {
    SCOPED_TRACE(enter);
    // Starts at a value that is no form state, so a handler that never runs cannot pass the check
    // below.
    int stateAtCall = -1;
    ShowMessageOkWithCallback(u"T", u"x", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject* sender) {
                                calls.push_back(sender ? "sender" : "ok");
                                stateAtCall = windows.ok->GetState();
                              })));
    Frames(40);  // appeared and working
    Press(kEscape);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(windows.ok->GetState(), gfsWorking);
    // Held over three frames: one answer.
    Frame({enter});
    // The key is still down from the frame before, so it is not a new press and must not answer
    // again.
    Frame({enter});
    Frame({enter});
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ok"});
    EXPECT_EQ(stateAtCall, gfsWorking) << "the handler runs before the window hides";
    // The modal hold ends with the answer itself, before the frames in which the window fades out.
    EXPECT_EQ(manager->GetModalTop(), nullptr);
    Frames(30);
    EXPECT_FALSE(windows.ok->IsOpen());
    EXPECT_FALSE(windows.ok->IsVisible());
  }
}

TEST_F(MessageBoxesTest, YesNoKeysAnswerOnlyWhileAppearingOrWorking) {
  CreateWindows();
  cMessageBoxYesNo* window = windows.yesNo;
  const struct {
    int state;
    int key;
    const char* answer;
    // The expected result of OnInput: true for an answering key and for a window that is idle,
    // disappearing or finished, false for a key without an answer while the window works, as with
    // 0x1E.
    bool keepsInput;
  } cases[] = {
      {gfsAppear, kReturn, "yes", true},   {gfsWorking, kPadEnter, "yes", true}, {gfsWorking, kEscape, "no", true},
      {gfsAppear, kEscape, "no", true},    {gfsIdle, kReturn, "", true},         {gfsDisappear, kEscape, "", true},
      {gfsFinished, kReturn, "", true},    {gfsWorking, 0x1E, "", false},  // "A"
  };
  cInputDeviceState& keyboard = GetInputManager()->GetState(cInputManager::kKeyboard);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " key " + std::to_string(c.key));
    ShowMessageYesNo(u"Q", u"?", Note("yes"), Note("no"));
    // Forced after the show, because the show itself sets gfsAppear. The round ends in gfsIdle so
    // that the next show is accepted and binds its handlers.
    window->SelectState(c.state);
    keyboard.Clear();
    // Sets the down bit of the key's scan code by hand. The Clear before it makes this a fresh
    // press.
    keyboard.Current()[c.key] = 0x80;
    EXPECT_EQ(window->OnInput(), c.keepsInput);
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(calls, *c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{});
    if (*c.answer) {
      EXPECT_EQ(window->GetState(), gfsDisappear);
    }
    // Held: no second answer.
    keyboard.Swap();
    // The answer left the window disappearing, where keys are ignored. It is set back to working
    // so that the missing second answer is due to the held key, not to the state.
    window->SelectState(gfsWorking);
    window->OnInput();
    EXPECT_TRUE(TakeCalls().empty());
    manager->SetModal(window, false);
    window->SelectState(gfsIdle);
  }
  // Leaves no key down for the frames that follow.
  keyboard.Clear();

  // Injected frames and the buttons.
  ShowMessageYesNo(u"Q", u"?", Note("yes"), Note("no"));
  Press(kEscape);
  // Comes while the window is still disappearing from Escape, so it is accepted. The identical
  // show 30 frames later finds the window working and is refused. The left click then answers
  // "yes" once, and the last show and right click add the final "no".
  ShowMessageYesNo(u"Q", u"?", Note("yes"), Note("no"));
  Frames(30);
  ShowMessageYesNo(u"Q", u"?", Note("yes"), Note("no"));
  Frames(30);
  Click(kLeftButton);
  Frames(30);
  ShowMessageYesNo(u"Q", u"?", Note("yes"), Note("no"));
  Frames(30);
  Click(kRightButton);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"no", "yes", "no"}));
}

TEST_F(MessageBoxesTest, EditFieldEnablesOkAndEnterOnlyForTextThatIsNotBlank) {
  CreateWindows();
  cEditBoxWindow* window = windows.edit;
  cGameObject* ok = window->Part("ok");
  ShowEditBox(u"Name", u"Who?", "", Note("accept"), Note("cancel"), Note("edit"));
  Frames(30);
  // Two typed blanks count as an edit, so "on_edit" runs, yet they do not enable OK and Enter
  // stays without effect.
  Frame({}, "  ");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"edit"});
  EXPECT_FALSE(window->IsOkEnabled());
  EXPECT_FALSE(ok->IsEnabled());
  Press(kReturn);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(window->GetState(), gfsWorking);

  // The field now holds the two blanks and "a", which is no longer blank, so this edit enables OK.
  Frame({}, "a");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"edit"});
  EXPECT_TRUE(window->IsOkEnabled());
  EXPECT_TRUE(ok->IsEnabled());
  Press(kReturn);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"accept"});
  Frames(30);

  // A new field text is no edit: OK stays as the last edit left it, and
  // neither this caller's nor the last one's "on_edit" runs.
  ShowEditBox(u"Name", u"Who?", "  ", Note("accept 2"), Note("cancel 2"), Note("edit 2"));
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(window->IsOkEnabled());
  EXPECT_EQ(GetStringProperty(window->Part("edit_box"), "text"), "  ");

  // Escape cancels even when the caller disabled Cancel.
  window->Part("cancel")->SetEnabled(false);
  Frames(30);
  Press(kEscape);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"cancel 2"});
  Frames(30);
  ShowEditBox(u"Name", u"Who?", "", Note("accept 3"), Note("cancel 3"), Note("edit 3"));
  EXPECT_TRUE(window->Part("cancel")->IsEnabled()) << "each show enables Cancel again";
  Frames(30);
  // The field is empty, but OK is still enabled from the "a" typed earlier, since a show does not
  // recompute it. The click therefore accepts.
  Click(kLeftButton);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"accept 3"});
}

// Sets the field and reads it back through GetEditBoxText.
void ExpectTrimmedEditBoxTexts(cEditBoxWindow* window) {
  // Trimming works on the ends only: the two blanks inside "A  B" stay. The bytes C3 A9 are one
  // UTF-8 letter and must come through whole, and a field of nothing but blanks and controls gives
  // an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"  Anna  ", "Anna"}, {"\t\n ", ""}, {"A  B", "A  B"}, {" \xC3\xA9 ", "\xC3\xA9"}, {"", ""}};
  for (const auto& [field, trimmed] : cases) {
    SCOPED_TRACE(field);
    SetStringPropertyFromString(window->Part("edit_box"), "text", field);
    EXPECT_EQ(GetEditBoxText(), trimmed);
  }
}

TEST_F(MessageBoxesTest, EditBoxTextIsTrimmedOfBlanksAndControls) {
  EXPECT_EQ(GetEditBoxText(), "") << "no window yet";
  CreateWindows();
  ExpectTrimmedEditBoxTexts(windows.edit);
}

TEST_F(MessageBoxesTest, WhileTheOkWindowShowsNothingElseTakesAClick) {
  CreateWindows();
  // A button of the game's own scene, under the OK window's button.
  const auto scene = scenetest::CompileText(
      "<scene><button name=\"game\" model=\"controls.button\" local=\"1 0 0 0 1 0 0 0 1 -50 -100 0\"/></scene>");
  cGameObject* below = manager->CreateObject(scene->GetRootNode(), manager->GetDefaultCamera());
  below->FindChild("game")->SetEventHandler("on_click", Note("game"));
  Frame();
  // Proves first that the button really lies under this point. Otherwise its silence while the
  // window shows would mean nothing.
  Click(mwtest::MessageWindowTest::kOkButton);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"game!"}) << "the button works while no window shows";

  ShowMessageOkWithCallback(u"T", u"x", Note("ok"));
  Frames(30);
  Click(kOkButton);
  Frames(30);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ok"});
  // The same point once the window has closed: the click reaches the game's button again, so the
  // modal hold is gone.
  Click(kOkButton);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"game!"});
}

TEST_F(MessageBoxesTest, AWindowCountsAsVisibleOnlyWhileAllThreeExist) {
  EXPECT_FALSE(IsMessageBoxVisible());
  CreateWindows();
  EXPECT_FALSE(IsMessageBoxVisible());
  ShowMessageYesNo(u"Q", u"?", Note("yes"), Note("no"));
  EXPECT_TRUE(IsMessageBoxVisible());
  ShowMessageOk(u"T", u"x");
  EXPECT_TRUE(IsMessageBoxVisible());
  // Without the edit window even the visible ones no longer count.
  delete windows.edit;
  // Deleting a window also clears its entry in GetMessageWindows.
  ASSERT_EQ(GetMessageWindows().edit, nullptr);
  EXPECT_TRUE(windows.ok->IsVisible());
  EXPECT_FALSE(IsMessageBoxVisible());
}

TEST_F(MessageBoxesTest, HideMessageBoxesHidesOnlyVisibleWindowsAndRunsNoHandler) {
  HideMessageBoxes();  // before creation: nothing
  CreateWindows();
  SetMessageBoxCloseSound("close_window");
  ShowMessageOkWithCallback(u"T", u"x", Note("ok"));
  ShowEditBox(u"N", u"?", "", Note("accept"), Note("cancel"), Note("edit"));
  // Drops what was recorded up to here, so that the next Take holds the sounds of hiding alone.
  front->Take();
  HideMessageBoxes();
  // One close sound for each of the two visible windows; the idle yes/no window adds none.
  EXPECT_EQ(front->Take(), (std::vector<std::string>{"sound close_window", "sound close_window"}));
  EXPECT_EQ(windows.ok->GetState(), gfsDisappear);
  EXPECT_EQ(windows.edit->GetState(), gfsDisappear);
  EXPECT_EQ(windows.yesNo->GetState(), gfsIdle);
  EXPECT_FALSE(windows.yesNo->IsVisible());
  EXPECT_EQ(manager->GetModalTop(), nullptr);
  Frames(30);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(MessageBoxesTest, CreatedFromALoaderThreadAndAgainEachWindowIsBuiltOnce) {
  std::thread loader([] { CreateMessageBoxes(); });
  loader.join();
  CreateMessageBoxes();
  const sMessageWindows built = GetMessageWindows();
  ASSERT_NE(built.ok, nullptr);
  ASSERT_NE(built.yesNo, nullptr);
  ASSERT_NE(built.edit, nullptr);
  EXPECT_EQ(built.ok->GetParent(), nullptr) << "attached only by the scene update";
  // One entry per window. The second CreateMessageBoxes found them built and queued nothing more,
  // even though they were not attached yet.
  EXPECT_EQ(manager->GetDeferredCount(), 3u);
  manager->Update(0);
  for (const char* name : {"Message Box ( Ok )", "Message Box (Yes/No )", "Edit Box"}) {
    std::vector<cGameObject*> found;
    manager->GetRoot()->FindAllByName(found, name);
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(found[0]->GetParent(), manager->GetDefaultCamera()) << name;
  }
  for (const auto& [level, line] : scenetest::LogCapture::Lines()) EXPECT_LT(level, llError) << line;
}

TEST_F(MessageBoxesTest, WindowsDieWithTheSceneTreeAndAreBuiltAgainForTheNext) {
  CreateMessageBoxes();  // never attached: the scene manager deletes them
  // Destroys the singletons while the three windows still wait to be attached. The getter must
  // then give null and no pointer to a deleted window.
  SingletoneBase::DestroyAll();
  EXPECT_EQ(GetMessageWindows().ok, nullptr);
  ShowMessageOk(u"T", u"x");  // no window: nothing
  EXPECT_EQ(GetEditBoxText(), "");
}

// Has no SetUp of its own, as each test starts the world with different arguments.
class MissingSceneTest : public MessageWindowTest {};

TEST_F(MissingSceneTest, AWindowWithoutItsSceneShowsWithoutTextsAndClosesOnEnter) {
  StartWorld(false, "mb_ok");
  CreateWindows();
  ASSERT_NE(windows.ok, nullptr);
  EXPECT_TRUE(windows.ok->GetChildren().empty());
  ShowMessageOkWithCallback(u"T", u"x", Note("ok"));
  EXPECT_EQ(Texts(windows.ok), "-|-");
  // Two frames do here, where windows with their parts are given 30.
  Frames(2);
  Press(kReturn);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ok"});
  Frames(2);
  EXPECT_FALSE(windows.ok->IsVisible());
}

TEST_F(MissingSceneTest, AnEditWindowLackingCancelAndTitleStillAnswers) {
  StartWorld(true);
  CreateWindows();
  cEditBoxWindow* window = windows.edit;
  ASSERT_EQ(window->Part("cancel"), nullptr);
  ShowEditBox(u"Name", u"Who?", "", Note("accept"), Note("cancel"), Note("edit"));
  EXPECT_EQ(Texts(window), "-|Who?");
  Frames(30);
  Frame({}, "  ");
  Press(kReturn);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"edit"});
  // Typed after the two blanks, so the field holds "  a". That is enough for Enter to accept, and
  // GetEditBoxText trims it to "a".
  Frame({}, "a");
  Press(kReturn);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"edit", "accept"}));
  EXPECT_EQ(GetEditBoxText(), "a");
  Frames(30);
  ShowEditBox(u"Name", u"Who?", "", Note("accept 2"), Note("cancel 2"), Note("edit 2"));
  Frames(30);
  // Escape is answered by the window itself and runs the cancel handler without needing a Cancel
  // button.
  Press(kEscape);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"cancel 2"});
  ExpectTrimmedEditBoxTexts(window);
}

}  // namespace
