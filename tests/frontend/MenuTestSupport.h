#pragma once
// The world of the start-up screen and menu tests: the game test bench with
// tests/fixtures/front mounted after its own folders and that folder's texts
// in the text table, the profile manager started, every report recorded and
// cheat mode answered by FakeCheatManager.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingReportSink.h"
#include "foundation/TextEncoding.h"
#include "foundation/cXmlDocument.h"
#include "frontend/MessageBoxes.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cEditBoxWindow.h"
#include "frontend/cMessageBoxOk.h"
#include "frontend/cMessageBoxYesNo.h"
#include "frontend/cProfileManager.h"
#include "resources/cTextManager.h"
#include "scene/cGameForm.h"
#include "scene/cGameText.h"
#include "scene/cObjectHandler.h"
#include "support/cGameBench.h"

namespace menutest {

// Cheat mode as the profile manager asks and switches it; every switch is
// noted as "on|message|object" (1 or 0 each).
struct FakeCheatManager {
  static bool& On() {
    static bool on = false;
    return on;
  }
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static bool Query() { return On(); }
  static void Switch(bool on, bool message, bool object) {
    On() = on;
    Calls().push_back(std::string(on ? "1" : "0") + (message ? "1" : "0") + (object ? "1" : "0"));
  }
  static void Install(bool on) {
    On() = on;
    Calls().clear();
    cProfileManager::SetCheatModeQuery(&Query);
    cProfileManager::SetCheatModeSwitch(&Switch);
  }
  static void Uninstall() {
    cProfileManager::SetCheatModeQuery(nullptr);
    cProfileManager::SetCheatModeSwitch(nullptr);
  }
};

constexpr int kReturn = 0x1C, kEscape = 0x01;

// What a "text" object shows ("-" for none).
inline std::string ShownText(cGameObject* object) {
  auto* text = dynamic_cast<cGameText*>(object);
  return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
}

class MenuWorldTest : public ::testing::Test {
 protected:
  // With `pixels` frames are drawn on the offscreen OpenGL device. Cheat
  // mode is set before the profile manager starts, as it reads it then (the
  // save slots load only in cheat mode). `folder` is the fixture folder of
  // the scenes (tests/fixtures/<folder>); the texts are always front's.
  void StartWorld(bool cheatMode = false, bool pixels = false, const std::string& folder = "front") {
    testsupport::sBenchOptions options;
    options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/" + folder};
    options.pixels = pixels;
    bench = std::make_unique<testsupport::cGameBench>(options);
    ASSERT_TRUE(bench->Start());
    FakeCheatManager::Install(cheatMode);
    ASSERT_NE(bench->StartManager(), nullptr);
    LoadFrontTexts();
    GetReportingAPI()->SetSink(&sink);
    bench->Step();
  }
  void TearDown() override {
    if (bench) GetReportingAPI()->SetSink(nullptr);
    bench.reset();
    FakeCheatManager::Uninstall();
  }

  void Run(double seconds) { bench->Run(seconds); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) bench->Step();
  }

  static sMessageWindows Windows() { return GetMessageWindows(); }
  static bool EditShown() { return Windows().edit && Windows().edit->IsOpen(); }
  static bool YesNoShown() { return Windows().yesNo && Windows().yesNo->IsOpen(); }
  static bool OkShown() { return Windows().ok && Windows().ok->IsOpen(); }
  // The shown window's title and text, "title|text".
  static std::string Texts(cMessageWindow* window) {
    if (!window) return "-";
    return ShownText(window->Part("text_title")) + "|" + ShownText(window->Part("text_window"));
  }
  // A click on a window's child button, then frames enough for it to close.
  void Answer(cMessageWindow* window, const char* button) {
    ASSERT_NE(window, nullptr);
    window->Part(button)->FireEvent("on_click");
    Run(0.5);
  }
  // Types into the open edit window's field and presses Enter.
  void Enter(const std::string& text) {
    auto* field = Windows().edit->Part("edit_box");
    SetWideStringProperty(field, "text", StringToWide(text));
    bench->Tap(kReturn);
    Run(0.5);
  }

  std::vector<int> TakeTokens() {
    std::vector<int> tokens;
    for (const RecordingReportSink::sCall& call : sink.calls)
      if (!call.params.empty()) tokens.push_back(TokenOf(call.params.front().second));
    sink.calls.clear();
    return tokens;
  }

  SharedPtr<cObjectHandler> Note(const std::string& name) {
    return SharedPtr<cObjectHandler>(MakeObjectHandler([this, name](cGameObject*) { calls.push_back(name); }));
  }
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  std::unique_ptr<testsupport::cGameBench> bench;
  RecordingReportSink sink;
  std::vector<std::string> calls;

 private:
  static int TokenOf(const std::string& value) {
    static const std::pair<const char*, int> kValues[] = {
        {"start", 1000022},      {"options", 1000023}, {"profiles", 1000024}, {"high_scores", 1000025},
        {"help", 1000030},       {"newsletter", 1000011}, {"rating", 1000013}, {"more_games", 1000010}};
    for (const auto& [name, token] : kValues)
      if (value == name) return token;
    return 0;
  }
  static void LoadFrontTexts() {
    std::ifstream in(std::string(MV_FIXTURES_DIR) + "/front/texts.xml");
    std::stringstream text;
    text << in.rdbuf();
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(text.str()));
    ASSERT_TRUE(GetTextManager()->LoadDocument(document.GetRoot(), "pc"));
  }
};

}  // namespace menutest
