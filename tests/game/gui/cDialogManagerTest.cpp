// The dialog manager on the game bench: its table from "strings" and
// "dialogs", one-phrase dialogs and speaker replacement; a dialog played
// through the game screen; the start guards, skipping and the doll's wait;
// the queries along one dialog; and the phrase driver's animations, scene
// movie, clickables and pause.

#include "gui/cDialogManager.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "foundation/TextEncoding.h"
#include "scene/AnimationUtils.h"

namespace {

using dialogtest::DialogTest;

// The lookup goes through operator[], which on a standard map adds an empty entry for a missing
// key. So a test can ask for a name that was never loaded, as for "ignored" below, and get a
// dialog with no phrases instead of an error. The result is a reference into the manager's own
// table, so it shows later changes to that entry.
const DialogEntry& Entry(cDialogManager* manager, const std::string& group, const std::string& name) {
  return manager->GetDialogs()[group][name];
}

class DialogManagerTest : public DialogTest {};

// Checks loading without starting a dialog: the table is already filled when the fixture hands
// over the manager. "replaced" stands for a dialog taken from "dialogs".
TEST_F(DialogManagerTest, TheTableMergesBothResources) {
  const DialogEntry& replaced = Entry(manager, "loc", "replaced");
  ASSERT_EQ(replaced.phrases.size(), 2u) << "\"dialogs\" replaces the phrases of \"strings\"";
  EXPECT_TRUE(replaced.blocking);
  EXPECT_EQ(replaced.phrases[0].name, "heroine") << "trimmed";
  EXPECT_EQ(replaced.phrases[0].sound, "dlg/loc/replaced_1") << "no \"sound\": the text id";
  EXPECT_EQ(replaced.phrases[0].text, u"Replaced, by the heroine");
  EXPECT_EQ(replaced.phrases[1].text, u"Bonus chapter text") << "unknown id: ce/ce_dialogs";
  EXPECT_EQ(replaced.phrases[1].single_anim, "nod,,blink");
  EXPECT_EQ(replaced.phrases[1].scene_static, "still");

  const DialogEntry& intro = Entry(manager, "loc", "intro");
  ASSERT_EQ(intro.phrases.size(), 3u);
  EXPECT_TRUE(intro.blocking);
  EXPECT_EQ(intro.phrases[1].name, "mute");
  EXPECT_EQ(intro.phrases[1].sound, "voice_b");
  EXPECT_EQ(intro.phrases[2].text, u"Farewell");
  EXPECT_EQ(Entry(manager, "loc", "same_voice").phrases[1].name, "npc") << "a tab is a blank";
  EXPECT_TRUE(Entry(manager, "loc", "ignored").phrases.empty()) << "only the first \"dialogs\" group";
  EXPECT_EQ(bench.LogCount("Can not load dialogs from strings.xml"), 0);
}

// A plain TEST, since TrimSpeakerName is a free function and needs neither the bench nor a
// manager.
TEST(DialogNameTrim, BlanksAndHighBytesGoFromBothEnds) {
  EXPECT_EQ(TrimSpeakerName(" \t heroine \r\n"), "heroine");
  // The accented letter is two bytes in UTF-8, 0xC3 and 0xA9, so two bytes go from each end. The
  // escape ends before "npc" because n is not a hex digit; a name starting with a to f would be
  // swallowed by it and need a split literal.
  EXPECT_EQ(TrimSpeakerName("\xC3\xA9npc\xC3\xA9"), "npc") << "bytes 0x80-0xFF count as blanks";
  EXPECT_EQ(TrimSpeakerName("  "), "");
  // Only the ends are trimmed; a blank inside the name stays.
  EXPECT_EQ(TrimSpeakerName("a b"), "a b");
}

// Covers the entries made from code: AddPhrase looks the text up by id, AddTempPhrase is handed
// the text itself, and ChangeDialog redirects one speaker name to another.
TEST_F(DialogManagerTest, OnePhraseDialogsAndSpeakerReplacement) {
  manager->AddPhrase("hint", "heroine", "exitkp");
  // The sound is set by hand so that the second AddPhrase has something to overwrite. If it
  // rebuilt the phrase from scratch, "kept" would be lost.
  manager->GetDialogs()["hint"]["exitkp"].phrases.front().sound = "kept";
  manager->AddPhrase("hint", "heroine", "exitkp");
  const DialogEntry& hint = Entry(manager, "hint", "exitkp");
  ASSERT_EQ(hint.phrases.size(), 1u);
  EXPECT_EQ(hint.phrases[0].text, u"Try elsewhere");
  EXPECT_EQ(hint.phrases[0].sound, "kept") << "name and text only are replaced";
  EXPECT_FALSE(hint.blocking);

  // "intro" was loaded with three phrases, so this call must cut the other two as well as change
  // the first.
  manager->AddPhrase("loc", "npc", "intro");
  EXPECT_EQ(Entry(manager, "loc", "intro").phrases.size(), 1u) << "an existing dialog keeps its first phrase only";

  // Each row asks for an id and gives the text it must resolve to. The last two ids have no text
  // anywhere and yield an empty phrase, not a failure. The two "nothing" rows differ just in their
  // group, which shows that "doll" makes the new dialog blocking while "special" does not.
  struct {
    std::string group, id;
    std::u16string text;
    bool blocking;
  } const chain[] = {
      {"hint", "exitkp", u"Try elsewhere", false},
      {"hint", "second", u"From ce_ask", false},
      {"hint", "third", u"From the ce_ask chapter", false},
      {"doll", "nothing", u"", true},
      {"special", "nothing", u"", false},
  };
  for (const auto& row : chain) {
    manager->AddPhrase(row.group, "heroine", row.id);
    EXPECT_EQ(Entry(manager, row.group, row.id).phrases[0].text, row.text) << row.id;
    EXPECT_EQ(Entry(manager, row.group, row.id).blocking, row.blocking) << row.group;
  }

  // The text is stored as given, with no lookup, under the fixed name "temp-id" in the group.
  manager->AddTempPhrase("loc", "npc", u"<EMPTY ASK>");
  EXPECT_EQ(Entry(manager, "loc", "temp-id").phrases[0].text, u"<EMPTY ASK>");

  // The second call for the same name must win: "heroine" now leads to "npc", and "first" is
  // forgotten.
  manager->ChangeDialog("heroine", "first");
  manager->ChangeDialog("heroine", "npc");
  DialogPhrase phrase;
  phrase.name = "heroine";
  EXPECT_EQ(manager->ResolveSpeaker(phrase), "npc");
  // The phrase still names "heroine", but the speaker that comes up is the replacement, and
  // IsHeroineSpeaking goes by that speaker and not by the name in the phrase.
  game->ShowDialog("hint", "exitkp");
  ASSERT_TRUE(StepToPhrase(0));
  EXPECT_EQ(manager->GetCurrentSpeaker()->GetName(), "npc");
  EXPECT_FALSE(manager->IsHeroineSpeaking());
}

// Follows the three phrases of "intro" from start to stop. The argument of StepToPhrase is the
// number of phrases still queued behind the one shown, so it runs 2, 1, 0.
TEST_F(DialogManagerTest, ADialogPlaysThroughTheGameScreen) {
  game->ShowDialog("loc", "intro");
  EXPECT_EQ(manager->GetCurrentDialog(), "intro");
  cGameForm* npc = manager->GetSpeakerForm("npc");
  ASSERT_NE(npc, nullptr);
  // Taken before the first step, so the voice's start time can be measured against the request.
  // The voice has to wait 0.5 s for the form to move in; the 1e-6 absorbs rounding in the summed
  // frame times.
  const double started = bench.Time();
  ASSERT_TRUE(StepToPhrase(2));
  EXPECT_EQ(TextOf(npc->FindChildByPath("cloud/text")), "Hello there");
  ASSERT_EQ(SoundStarts("voice_a"), 1);
  for (const auto& sound : bench.Sounds())
    if (sound.name == "voice_a") EXPECT_GE(sound.time - started, 0.5 - 1e-6) << "after \"move_in\"";

  // A press that comes right after the phrase appeared must not dismiss it, or a fast double click
  // would lose the text. PressAway below then does move on.
  bench.Click(512, 100);  // within the guard
  bench.Step();
  EXPECT_FALSE(manager->IsReadyToNext());
  PressAway();
  ASSERT_TRUE(StepToPhrase(1));
  EXPECT_EQ(manager->GetCurrentSpeaker()->GetName(), "mute");
  // "mute" has its line read from the shadow's text, while the lines of "npc" are read from the
  // cloud on its own form.
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(TextOf(shadow->GetText()), "Silence speaks");
  EXPECT_TRUE(shadow->GetText()->GetParent()->IsVisible()) << "the small panel";
  EXPECT_EQ(manager->GetCurrentVoice(), "voice_b");

  PressAway();
  ASSERT_TRUE(StepToPhrase(0));
  EXPECT_EQ(TextOf(npc->FindChildByPath("cloud/text")), "Farewell");
  PressAway();
  ASSERT_TRUE(StepToStop());
  // Stopping must drop the speaker's form and the current speaker, so the pointer in npc is not to
  // be used from here on.
  EXPECT_EQ(manager->GetSpeakerForm("npc"), nullptr);
  EXPECT_EQ(manager->GetCurrentSpeaker(), nullptr);
  EXPECT_EQ(bench.LogCount("Dialog: stop"), 1);
  // One log line for each phrase left, with its text: a count of 1 shows that no phrase was passed
  // twice.
  EXPECT_EQ(bench.LogCount("Dialog: going next phrase, or no form (dialog top node is \"Hello there\")"), 1);
  EXPECT_EQ(bench.LogCount("Dialog: going next phrase, or no form (dialog top node is \"Silence speaks\")"), 1);
  EXPECT_EQ(bench.LogCount("Dialog: going next phrase, or no form (dialog top node is \"Farewell\")"), 1);
  EXPECT_TRUE(bench.LogHas("Dialog: ready to next phrase"));
}

// Both phrases use "voice_a". The count stays at 1 after the second came up, where a restart would
// make it 2.
TEST_F(DialogManagerTest, AnEqualVoiceIsNotRestarted) {
  game->ShowDialog("loc", "same_voice");
  ASSERT_TRUE(StepToPhrase(1));
  PressAway();
  ASSERT_TRUE(StepToPhrase(0));
  EXPECT_EQ(SoundStarts("voice_a"), 1);
}

// One test in a fixed order, as each step needs the state left by the one before: a hidden
// manager, a dialog in play, a comment in play, then an unknown name.
TEST_F(DialogManagerTest, StartGuards) {
  manager->Hide();
  manager->SetVisible(false);
  // While the manager is hidden the request is kept but not begun, so the current dialog stays
  // empty until Show.
  manager->StartDialog("loc", "two");
  EXPECT_EQ(manager->GetCurrentDialog(), "");
  manager->Show();
  EXPECT_EQ(manager->GetCurrentDialog(), "two") << "a hidden manager starts it on Show";
  ASSERT_TRUE(StepToPhrase(1));

  // AddPhrase just fills the table. The refusal comes from ShowDialog, and the same request
  // succeeds further down once "two" has stopped.
  manager->AddPhrase("loc", "heroine", "wrong1");
  game->ShowDialog("loc", "wrong1");
  EXPECT_EQ(manager->GetCurrentDialog(), "two") << "a character's dialog refuses the comment";
  PressAway();
  ASSERT_TRUE(StepToPhrase(0));
  PressAway();
  ASSERT_TRUE(StepToStop());
  game->ShowDialog("loc", "wrong1");
  EXPECT_EQ(manager->GetCurrentDialog(), "wrong1");
  ASSERT_TRUE(StepToPhrase(0));
  EXPECT_TRUE(manager->IsHeroineSpeaking());

  // The reverse case: the running comment gives way at once, and its form is gone before a single
  // step is made.
  game->ShowDialog("loc", "intro");
  EXPECT_EQ(manager->GetCurrentDialog(), "intro") << "a script dialog cuts the comment";
  EXPECT_EQ(manager->GetSpeakerForm("heroine"), nullptr);
  ASSERT_TRUE(StepToPhrase(2));

  manager->FinishPhrase();
  game->ShowDialog("loc", "nope");
  EXPECT_EQ(manager->GetCurrentDialog(), "") << "an unknown dialog ends at once";
  EXPECT_FALSE(manager->HasPendingPhrases());
}

// With five phrases and a keep count of 2, the first skip drops p1 to p3 and leaves p4 at the
// front. It runs before any phrase has come up, so the whole dialog is still queued.
TEST_F(DialogManagerTest, SkipKeepsTheSetCount) {
  manager->StartDialog("loc", "five");
  manager->SetSkipKeepCount(2);
  manager->SkipPhrases();
  EXPECT_EQ(manager->GetQueue().size(), 2u);
  EXPECT_EQ(manager->GetQueue().front().text, u"p4");
  // The queue is already down to the two kept phrases, so this call drops nothing and leaves the
  // manager ready for the next phrase. The call after it empties the queue.
  manager->SkipPhrases();
  EXPECT_EQ(manager->GetQueue().size(), 2u) << "only ready";
  EXPECT_TRUE(manager->IsReadyToNext());
  manager->SkipPhrases();
  EXPECT_TRUE(manager->GetQueue().empty());
  ASSERT_TRUE(StepToStop());
}

// Compares the keep count with the queue behind the shown phrase: 4 and 3 left still offer the
// skip box, 2 left is below the count of 3 and hides it.
TEST_F(DialogManagerTest, KeepCountThreeHidesSkipWithTwoLeft) {
  ASSERT_NE(shadow, nullptr);
  manager->StartDialog("loc", "five");
  manager->SetSkipKeepCount(3);
  // The box around the skip control is what gets shown and hidden, so visibility is read on the
  // parent.
  cGameObject* skipBox = shadow->GetSkip()->GetParent();
  ASSERT_TRUE(StepToPhrase(4));
  bench.Step();
  EXPECT_TRUE(skipBox->IsVisible());
  PressAway();
  ASSERT_TRUE(StepToPhrase(3));
  bench.Step();
  EXPECT_TRUE(skipBox->IsVisible());
  PressAway();
  ASSERT_TRUE(StepToPhrase(2));
  bench.Step();
  EXPECT_FALSE(skipBox->IsVisible());
}

// The doll's "dialogue_start" plays on the manager itself, not on a speaker form. Until it ends, a
// press leaves the queue at 1.
TEST_F(DialogManagerTest, TheDollWaitsForItsStartAnimation) {
  game->ShowDialog("loc", "doll");
  ASSERT_TRUE(StepToPhrase(1));
  EXPECT_TRUE(manager->IsDollSpeaking());
  PressAway();
  EXPECT_EQ(manager->GetQueue().size(), 1u) << "\"dialogue_start\" still plays";
  ASSERT_TRUE(StepUntil([&] { return !IsAnimationPlaying(manager, "dialogue_start"); }));
  bench.Click(512, 100);
  EXPECT_EQ(manager->GetQueue().size(), 0u) << "the next phrase came up";
}

TEST_F(DialogManagerTest, QueriesAlongOneDialog) {
  // The brace lists below fill these by position, and since every member is a bool the compiler
  // would accept a wrong order. Keep this order, the one in read and the rows in step.
  struct sQueries {
    bool pending, lastDone, heroine, oneLiner, doll, waiting, animating;
  };
  auto read = [&] {
    return sQueries{manager->HasPendingPhrases(), manager->IsLastPhraseDone(), manager->IsHeroineSpeaking(),
                    manager->IsOneLiner(),        manager->IsDollSpeaking(),   manager->IsWaiting(),
                    manager->IsAnimating()};
  };
  // The stage name goes into each message, since one helper checks all stages and the line of a
  // failure would not tell them apart.
  auto expect = [&](const char* stage, sQueries e) {
    const sQueries q = read();
    EXPECT_EQ(q.pending, e.pending) << stage;
    EXPECT_EQ(q.lastDone, e.lastDone) << stage;
    EXPECT_EQ(q.heroine, e.heroine) << stage;
    EXPECT_EQ(q.oneLiner, e.oneLiner) << stage;
    EXPECT_EQ(q.doll, e.doll) << stage;
    EXPECT_EQ(q.waiting, e.waiting) << stage;
    EXPECT_EQ(q.animating, e.animating) << stage;
  };
  expect("idle", {false, false, false, false, false, false, false});
  manager->AddPhrase("loc", "heroine", "comment");
  game->ShowDialog("loc", "comment");
  // The heroine counts as speaking from the request on, though her phrase is not up yet; the
  // one-liner and waiting flags come with the phrase.
  expect("starting", {true, false, true, false, false, false, true});
  EXPECT_TRUE(manager->IsBlocking() == false);
  ASSERT_TRUE(StepToPhrase(0));
  expect("comment shown", {true, false, true, true, false, true, false});
  PressAway();
  ASSERT_TRUE(StepToStop());
  expect("ended", {false, false, false, false, false, false, false});

  game->ShowDialog("loc", "two");
  EXPECT_TRUE(manager->IsBlocking());
  ASSERT_TRUE(StepToPhrase(1));
  // Waiting and animating hold together: the phrase can already be up while an animation still
  // runs.
  expect("first of two", {true, false, false, false, false, true, true});
  ASSERT_TRUE(StepUntil([&] { return !manager->IsAnimating(); }));
  PressAway();
  ASSERT_TRUE(StepToPhrase(0));
  // Time for the animation to end and for the input guard to run out, since the plain click below
  // must be accepted.
  bench.Run(0.3);
  expect("last of two", {true, false, false, false, false, true, false});
  bench.Click(512, 100);
  // Read straight after the click. The last phrase counts as done, yet phrases are still pending
  // until the form has moved out and the dialog stops.
  expect("dismissed, moving out", {true, true, false, false, false, false, true});
  ASSERT_TRUE(StepToStop());
}

// The form's "anim" property remembers the pose in use. Going from "wave" to a phrase without one
// plays "wave_hide" and clears it, so the third phrase has to play "wave_show" again.
TEST_F(DialogManagerTest, PhraseAnimationsFollowTheAnimField) {
  game->ShowDialog("loc", "waves");
  cGameForm* npc = manager->GetSpeakerForm("npc");
  ASSERT_TRUE(StepToPhrase(2));
  EXPECT_TRUE(IsAnimationPlaying(npc, "wave_show"));
  EXPECT_EQ(GetStringProperty(npc, "anim"), "wave");
  PressAway();
  ASSERT_TRUE(StepToPhrase(1));
  EXPECT_TRUE(IsAnimationPlaying(npc, "wave_hide"));
  EXPECT_EQ(GetStringProperty(npc, "anim"), "");
  PressAway();
  ASSERT_TRUE(StepToPhrase(0));
  EXPECT_TRUE(IsAnimationPlaying(npc, "wave_show"));
}

// A form that stays on screen while another speaks plays "dialogue_stop", and "dialogue_start"
// when its turn returns. The npc pointer therefore stays good across the heroine's phrase.
TEST_F(DialogManagerTest, AlternatingSpeakersStopAndStart) {
  game->ShowDialog("loc", "alternate");
  cGameForm* npc = manager->GetSpeakerForm("npc");
  ASSERT_TRUE(StepToPhrase(2));
  EXPECT_TRUE(IsAnimationPlaying(npc, "dialogue_start"));
  PressAway();
  ASSERT_TRUE(StepToPhrase(1));
  EXPECT_EQ(manager->GetCurrentSpeaker()->GetName(), "heroine");
  EXPECT_TRUE(IsAnimationPlaying(npc, "dialogue_stop"));
  PressAway();
  ASSERT_TRUE(StepToPhrase(0));
  EXPECT_TRUE(IsAnimationPlaying(npc, "dialogue_start"));
}

TEST_F(DialogManagerTest, TheSceneMovieEndsWithItsPhrase) {
  cGameObject* location = game->GetInnermostLocation();
  ASSERT_NE(location, nullptr);
  cGameObject* tv = location->FindChildRecursive("tv");
  cGameObject* still = location->FindChildRecursive("still");
  ASSERT_TRUE(tv && still);
  // Remembered before the dialog starts, because the movie sets the alpha to 0 and must give back
  // this value, not simply 1.
  const float alpha = still->GetTransform().GetAlpha();
  game->ShowDialog("loc", "movie");
  ASSERT_TRUE(StepToPhrase(1));
  EXPECT_TRUE(tv->IsVisible());
  EXPECT_EQ(GetStringProperty(tv, "video"), "clip");
  EXPECT_EQ(still->GetTransform().GetAlpha(), 0.0f);
  PressAway();
  ASSERT_TRUE(StepToPhrase(0));
  EXPECT_FALSE(tv->IsVisible());
  EXPECT_FLOAT_EQ(still->GetTransform().GetAlpha(), alpha);
  // The still has a tint with red 1 and green 0. Restoring it by writing plain white would bring
  // the alpha back but turn green to 1.
  EXPECT_FLOAT_EQ(still->GetTransform().m_color.r, 1.0f) << "its tint stays";
  EXPECT_FLOAT_EQ(still->GetTransform().m_color.g, 0.0f);
  EXPECT_TRUE(still->IsVisible());
}

// While "click" is hidden the usual skip box is offered. Once it is visible, the skip and continue
// controls go and a press counts just on the clickable.
TEST_F(DialogManagerTest, VisibleClickablesTakeOverSkipAndContinue) {
  ASSERT_NE(shadow, nullptr);
  game->ShowDialog("loc", "two");
  cGameForm* npc = manager->GetSpeakerForm("npc");
  ASSERT_TRUE(StepToPhrase(1));
  bench.Step();
  EXPECT_TRUE(shadow->GetSkip()->GetParent()->IsVisible());
  cGameObject* click = npc->FindChildRecursive("click");
  click->SetVisible(true);
  bench.MoveMouse(512, 384);
  bench.Run(0.3);
  EXPECT_FALSE(shadow->GetSkip()->GetParent()->IsVisible());
  EXPECT_FALSE(shadow->GetContinue()->IsVisible());
  EXPECT_EQ(panel->cursor.cursorName, "hand");
  EXPECT_TRUE(manager->IsPointerOverClickable());

  bench.Click(512, 100);  // off the visible clickable
  // The press at y 100 misses the clickable, so the second phrase stays queued, though the same
  // spot dismisses phrases in other tests.
  EXPECT_EQ(manager->GetQueue().size(), 1u);
  bench.MoveMouse(512, 384);  // the pick ray follows in the next input pass
  bench.Step();
  bench.Click(512, 384);
  EXPECT_EQ(manager->GetQueue().size(), 0u) << "the next phrase came up";
}

// Two separate pauses: one while a phrase waits behind its input guard, one while the speaker is
// still coming in.
TEST_F(DialogManagerTest, PausedNothingMoves) {
  game->ShowDialog("loc", "two");
  ASSERT_TRUE(StepToPhrase(1));
  game->SetPaused(true);
  // A full second would be more than enough for the guard if time ran on; QueriesAlongOneDialog
  // has a click accepted after 0.3 s.
  bench.Run(1.0);
  game->SetPaused(false);
  bench.Click(512, 100);
  bench.Step();
  EXPECT_FALSE(manager->IsReadyToNext()) << "the input guard did not run down";

  manager->FinishPhrase();
  game->ShowDialog("loc", "intro");
  game->SetPaused(true);
  // Unpaused, "voice_a" would start about 0.5 s after the request. After 1.0 s of pause the form
  // is still in transition and the voice has not begun.
  bench.Run(1.0);
  EXPECT_TRUE(manager->IsInTransition());
  EXPECT_EQ(SoundStarts("voice_a"), 0);
  game->SetPaused(false);
}

// Runs the same bench with a different constructor argument for the base; the test first checks
// that this leaves the shadow null.
class DialogWithoutShadowTest : public DialogTest {
 protected:
  DialogWithoutShadowTest() : DialogTest("") {}
};

TEST_F(DialogWithoutShadowTest, DialogsStillPlayAndEnd) {
  EXPECT_EQ(shadow, nullptr);
  game->ShowDialog("loc", "intro");
  // The middle phrase belongs to "mute", whose text goes to the shadow in the ordinary run. With
  // no shadow it must still come up, take a press and let the dialog end.
  for (size_t left : {2u, 1u, 0u}) {
    ASSERT_TRUE(StepToPhrase(left));
    PressAway();
  }
  ASSERT_TRUE(StepToStop());
  EXPECT_EQ(bench.LogCount("Dialog: stop"), 1);
}

}  // namespace
