// The damaged-profile message on the game's own OK window: shown once, with
// the texts "profile_damaged_title" and "profile_damaged_text", for a damaged
// profile list with no intact player file to rebuild it from and for a
// damaged player file found by a fresh start.

#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cMessageBoxOk.h"
#include "scene/cGameText.h"

namespace proftest {
namespace {

std::string DamagedMessageTexts(cMessageWindow* window) {
  auto shown = [window](const char* part) {
    auto* text = dynamic_cast<cGameText*>(window->Part(part));
    return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
  };
  return shown("text_title") + "|" + shown("text_window");
}

TEST(ProfileDamagedMessageTest, TheOkWindowSaysSoOnce) {
  const std::string damagedFiles[] = {"profiles.data", MakeProfileFileName(u"Anna", true)};
  for (const std::string& damaged : damagedFiles) {
    SCOPED_TRACE(damaged);
    cGameBench bench;
    ASSERT_TRUE(bench.Start());
    ASSERT_NE(bench.StartManager(), nullptr);
    ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
    ASSERT_TRUE(bench.SaveProfiles());
    Bytes bytes = ReadBytes(EngineFolder() / damaged);
    bytes.back() ^= 0x01;
    WriteBytes(EngineFolder() / damaged, bytes);
    if (damaged == "profiles.data") std::filesystem::remove(ProfileFile(u"Anna"));

    cProfileManager* profiles = bench.RestartManager();
    ASSERT_NE(profiles, nullptr);
    bench.Step();
    cMessageWindow* ok = GetMessageWindows().ok;
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->IsVisible());
    EXPECT_FALSE(profiles->ReportDamaged());
    bench.Run(0.5);
    EXPECT_TRUE(ok->IsVisible());
    EXPECT_EQ(DamagedMessageTexts(ok), "Damaged|Starting again");
    bench.Tap(cMessageWindow::kKeyReturn);
    bench.Run(1.0);
    EXPECT_FALSE(ok->IsVisible());
    EXPECT_TRUE(profiles->ReportDamaged());
    bench.Run(0.5);
    EXPECT_FALSE(ok->IsVisible());
  }
}

}  // namespace
}  // namespace proftest
