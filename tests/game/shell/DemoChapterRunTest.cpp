// The whole demo chapter, headless, from the start menu back to it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoChapterRunTest : public DemoRunTest {};

// The whole chapter, headless, from the start menu back to it: the desk's
// finds and its key, the key on the chest, the note's story and movie, the
// door's code, the hall's seal and the spirits on the altar's stone, the end
// card. The saved profile keeps the way; shots show the key in the strip, the
// note's movie, the note's sheet with the code, the hall and the end card.
TEST_F(DemoChapterRunTest, TheWholeChapterPlaysFromTheStartMenuBackToIt) {
  const fs::path input = TimelineShootingHere("demo_chapter.txt", "chapter");
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-frames", "4720", "-shot", (m_root / "chapter_menu.png").string(), "-input",
                              input.string()},
                             "chapter");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  // Every menu report has its token, and the looping sounds paused by the
  // note's movie and the end card resume without a seek past their end.
  for (const char* fault : {"invalide token", "ogg seek error"})
    EXPECT_EQ(m_lastOutput.find(fault), std::string::npos) << fault;
  const std::string played = PlayerFolderText(m_root / "home_chapter");
  // The heroine's line on the note says something: no empty bubble.
  for (const char* step : {"Ispy \"demo_ispy_desk\" finished", "Clicked on: key", "Clicked on: note",
                           "A note in the keeper's hand.",
                           "Command to show dialog \"demo_story\"", "Stopping location \"demo_lock\"",
                           "Left location \"demo_room\"", "Ispy \"demo_ispy_altar\" finished",
                           "Left location \"demo_hall\""})
    EXPECT_NE(played.find(step), std::string::npos) << step;
  EXPECT_EQ(CountOf(played, "Clicked on: stone"), 3);
  for (const char* variable : {"key_found", "note_read", "lock_open", "door_open", "seal_open", "map_enabled"})
    EXPECT_NE(played.find(SavedString(variable) + SavedString("true")), std::string::npos) << variable;

  cFrame key, note, noteForm, hall, end, back, menu;
  ASSERT_TRUE(key.Load(m_root / "chapter_key.png"));
  ASSERT_TRUE(note.Load(m_root / "chapter_note.png"));
  ASSERT_TRUE(noteForm.Load(m_root / "chapter_note_form.png"));
  ASSERT_TRUE(hall.Load(m_root / "chapter_hall.png"));
  ASSERT_TRUE(end.Load(m_root / "chapter_end.png"));
  ASSERT_TRUE(back.Load(m_root / "chapter_menu.png"));
  EXPECT_GT(BrassPixels(key, 180, 690, 245, 746), 100) << "the key in the strip's first slot";
  EXPECT_GT(PixelsNear(note, {231, 216, 175}, 100, 100, 924, 400), 150000) << "the note's parchment";
  // After the movie the note's sheet lies over the dimmed study: parchment in
  // the middle, none beside it, and the code's dark figures on it.
  EXPECT_GT(PixelsNear(noteForm, {231, 216, 175}, 330, 260, 694, 510), 80000) << "the note's sheet";
  EXPECT_EQ(PixelsNear(noteForm, {231, 216, 175}, 20, 260, 300, 510), 0) << "the study beside the sheet";
  EXPECT_GT(PixelsNear(noteForm, {58, 36, 24}, 470, 340, 554, 380), 25) << "the code on the sheet";
  const sFrameRgb arch = hall.At(120, 560), seal = hall.At(530, 400);
  EXPECT_GT(arch.b, arch.r + 20) << "the hall's grey arch";
  EXPECT_GT(seal.r, seal.b + 60) << "the hall's gold seal";
  EXPECT_GT(PixelsNear(end, {215, 194, 150}, 250, 220, 775, 545), 50000) << "the end card";
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "menu", menu, 20, 20));
  EXPECT_EQ(DifferingPixels(back, menu, 340, 365, 684, 520), 0) << "the start menu's panel";
}

}  // namespace
