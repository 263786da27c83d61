// The demo's message windows as the game makes them: data/demo mounted, the
// engine started from its game_config, the windows created with their
// sounds. Every part the windows look up must be there and load cleanly, and
// the quit question must read from the demo's text tables.

#include <gtest/gtest.h>

#include <string>

#include "foundation/TextEncoding.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cEditBoxWindow.h"
#include "frontend/cMessageBoxOk.h"
#include "frontend/cMessageBoxYesNo.h"
#include "resources/cTextManager.h"
#include "scene/BootTestSupport.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameText.h"
#include "sound/cResourceSound.h"

namespace {

const std::string kDemo = std::string(MV_FIXTURES_DIR) + "/../../data/demo/";

class DemoMessageWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boottest::StartServices(false);
    RegisterSoundResources();  // sound files register as sounds, without a device
    GetResourceManager()->AddFile(kDemo + "data");
    GetResourceManager()->AddFile(kDemo + "localization");
    InitEngine("pc");
    CreateMessageBoxes();
    SetMessageBoxOpenSound("window");
    SetMessageBoxCloseSound("close_window");
    GetSceneManager()->Update(0);
  }
  void TearDown() override { boottest::StopServices(); }
};

TEST_F(DemoMessageWindowsTest, EveryPartIsThereAndLoadsWithoutErrors) {
  const sMessageWindows windows = GetMessageWindows();
  ASSERT_NE(windows.ok, nullptr);
  ASSERT_NE(windows.yesNo, nullptr);
  ASSERT_NE(windows.edit, nullptr);
  const std::pair<cMessageWindow*, std::vector<const char*>> parts[] = {
      {windows.ok, {"text_title", "text_window", "ok"}},
      {windows.yesNo, {"text_title", "text_window", "yes", "no"}},
      {windows.edit, {"text_title", "text_window", "edit_box", "ok", "cancel"}},
  };
  for (const auto& [window, names] : parts) {
    EXPECT_EQ(window->GetParent(), GetSceneManager()->GetDefaultCamera()) << window->GetName();
    for (const char* name : names) EXPECT_NE(window->Part(name), nullptr) << window->GetName() << " " << name;
    EXPECT_TRUE(window->m_openSound) << window->GetName();
    EXPECT_TRUE(window->m_closeSound) << window->GetName();
  }
  for (const auto& [level, line] : boottest::Lines()) EXPECT_LT(level, llError) << line;
}

TEST_F(DemoMessageWindowsTest, TheQuitQuestionComesFromTheTextTables) {
  cTextManager* texts = GetTextManager();
  ShowMessageYesNo(texts->GetText("start/quit/title"), texts->GetText("start/quit/text"), nullptr, nullptr);
  cMessageBoxYesNo* window = GetMessageWindows().yesNo;
  auto* text = dynamic_cast<cGameText*>(window->Part("text_window"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(WideToString(text->GetTextComponent().GetText()), "Do you really want to quit the game?");
  for (int frame = 0; frame < 60; ++frame) GetSceneManager()->Update(1.0f / 60.0f);
  EXPECT_EQ(window->GetState(), gfsWorking) << "the fade ends and the window works";
}

}  // namespace
