#pragma once
// The message windows' test world: the scenes of tests/fixtures/frontend and
// the box font copied into a data folder of the test's own and mounted; the
// models "controls" and "window" written with the gscene writer; the scene
// manager's default camera with the game's centred 1024 x 768 view; sounds
// recorded; keys, typed text and the mouse fed frame by frame through the
// input manager's per-frame state.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFolders.h"
#include "foundation/TextEncoding.h"
#include "foundation/cInputManager.h"
#include "foundation/cXmlDocument.h"
#include "graphics/FontTestSupport.h"
#include "graphics/cTextRenderer.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cEditBoxWindow.h"
#include "frontend/cMessageBoxOk.h"
#include "frontend/cMessageBoxYesNo.h"
#include "resources/cTextManager.h"
#include "support/ControlTestSupport.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameText.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace mwtest {

constexpr int kReturn = cMessageWindow::kKeyReturn, kPadEnter = cMessageWindow::kKeyPadEnter;
constexpr int kEscape = cMessageWindow::kKeyEscape;

struct sWorldPoint {
  float x, y;
};

class MessageWindowTest : public ::testing::Test {
 protected:
  // Which scenes the data folder gets: the edit window's may be the one
  // lacking "cancel" and "text_title", and any scene may be left out; extras
  // are further files of tests/fixtures/frontend.
  void StartWorld(bool lackingEdit = false, const std::string& leaveOut = "",
                  const std::vector<std::string>& extras = {}) {
    m_models = std::make_unique<gscenetest::cScenes>();  // before the log capture: it takes the log sink
    m_folder = testfolders::MakeProcessFolder("frontend");
    ASSERT_FALSE(m_folder.empty());
    const std::filesystem::path fixtures = std::filesystem::path(MV_FIXTURES_DIR);
    const std::filesystem::path data = std::filesystem::path(m_folder) / "data";
    std::filesystem::copy(fixtures / "fonts", data);
    for (const char* scene : {"mb_ok", "mb_yn", "working"})
      if (leaveOut != scene) std::filesystem::copy(fixtures / "frontend" / (std::string(scene) + ".rscene"), data);
    if (leaveOut != "edit_box")
      std::filesystem::copy(fixtures / "frontend" / (lackingEdit ? "edit_box_lacking.rscene" : "edit_box.rscene"),
                            data / "edit_box.rscene");
    for (const std::string& extra : extras) std::filesystem::copy(fixtures / "frontend" / extra, data);
    scenetest::LogCapture::Start();

    fonttest::RegisterFontTypes();
    manager = GetSceneManager();
    SetSceneCameraView(manager->GetDefaultCamera()->GetView(), 1024.0f, 768.0f);
    WriteModel("controls", ctltest::MakeControlModels());
    WriteModel("window", gscene::MakeWindowScene());
    // The button looks of the control tests.
    m_atlas.reset(cResourceTexture::Create(
        "atlas_2x2", cResourceSource(std::string(MV_FIXTURES_DIR) + "/controls/atlas_2x2.png", false)));
    m_atlas->Register();
    GetResourceManager()->AddFile(data.string());
    ASSERT_EQ(GetTextRenderer()->RegisterFont(1, "fontbox"), 1);
    LoadTexts();
    for (const char* name : {"window", "close_window", "button_select", "button_click"}) {
      m_sounds.push_back(std::make_unique<scenetest::FakeSound>(name));
      m_sounds.back()->Register();
    }
    front = std::make_unique<ctltest::RecordingFrontEnd>();
    cInputManager* input = GetInputManager();
    for (int slot = 0; slot < cInputManager::kSlotCount; ++slot) input->GetState(slot).Clear();
    std::u16string drained;
    input->GetTypedText(drained);
    Point(kAway);
  }
  void TearDown() override {
    front.reset();
    SingletoneBase::DestroyAll();
    for (auto& sound : m_sounds) sound->Unregister();
    if (m_atlas) m_atlas->Unregister();
    m_models.reset();
    scenetest::LogCapture::Stop();
  }

  // The stand-in for the loading form: a plain form "working" under the
  // camera with the fixture's 0.5 s "appear"; null when the scene is missing.
  cGameForm* MakeWorkingForm() {
    cSceneResource* scene = cSceneResource::Find("working");
    if (!scene) return nullptr;
    auto* form = new cGameForm("working", manager->GetDefaultCamera());
    form->Load(*scene->GetRootNode());
    cResourceManager::ReleaseResource(scene);
    return form;
  }

  // The windows built and attached, as at start-up.
  void CreateWindows() {
    CreateMessageBoxes();
    manager->Update(0);
    windows = GetMessageWindows();
  }

  // One frame: the keys down, the text typed and the mouse as given, then
  // the input pass and the update.
  void Frame(const std::set<int>& keys = {}, const std::string& typed = "", bool mouseDown = false,
             float dt = 1.0f / 60.0f) {
    cInputManager* input = GetInputManager();
    for (int slot : {cInputManager::kKeyboard, cInputManager::kMouse}) {
      input->GetState(slot).Swap();
      std::fill_n(input->GetState(slot).Current(), cInputDeviceState::kMaxEntries, 0);
    }
    for (int key : keys) input->GetState(cInputManager::kKeyboard).Current()[key] = 0x80;
    input->GetState(cInputManager::kMouse).Current()[0] = mouseDown ? 0x80 : 0;
    if (!typed.empty()) {
      platform::sEvent event;
      event.type = platform::eEventType::TextInput;
      event.text = typed;
      input->OnPlatformEvent(event);
    }
    input->PublishTypedText();
    manager->ProcessInput();
    manager->Update(dt);
  }
  // A key down for one frame, then up.
  void Press(int key) {
    Frame({key});
    Frame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // The mouse over a point of the centred 1024 x 768 world (y up).
  void Point(sWorldPoint at) {
    GetInputManager()->GetPosition(cInputManager::kMousePosition) = {at.x / 1024.0f + 0.5f, 0.5f - at.y / 768.0f, 0};
  }
  void Click(sWorldPoint at) {
    Point(at);
    Frame({}, "", true);
    Frame();
    Point(kAway);
  }

  // "title|text" of a window's text objects ("-" for a missing one).
  static std::string Texts(cMessageWindow* window) {
    auto shown = [window](const char* part) {
      auto* text = dynamic_cast<cGameText*>(window->Part(part));
      return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
    };
    return shown("text_title") + "|" + shown("text_window");
  }
  // A handler that notes its name, and "!" when it got a sender.
  SharedPtr<cObjectHandler> Note(const std::string& name) {
    return SharedPtr<cObjectHandler>(
        MakeObjectHandler([this, name](cGameObject* sender) { calls.push_back(name + (sender ? "!" : "")); }));
  }
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  static constexpr sWorldPoint kAway{480, 360};
  // The button centres of the fixture scenes.
  static constexpr sWorldPoint kOkButton{0, -75}, kLeftButton{-100, -75}, kRightButton{100, -75};

  cSceneManager* manager = nullptr;
  sMessageWindows windows;
  std::unique_ptr<ctltest::RecordingFrontEnd> front;
  std::vector<std::string> calls;
  std::string m_folder;

 private:
  void WriteModel(const std::string& name, const gscene::sSceneDescription& description) {
    const std::string path = m_folder + "/" + name + ".gscene";
    ASSERT_TRUE(gscene::WriteGSceneFile(description, path));
    m_models->AddFile(name, path);
  }
  static void LoadTexts() {
    std::ifstream in(std::string(MV_FIXTURES_DIR) + "/frontend/texts.xml");
    std::stringstream text;
    text << in.rdbuf();
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(text.str()));
    ASSERT_TRUE(GetTextManager()->LoadDocument(document.GetRoot(), "pc"));
    ASSERT_EQ(GetTextManager()->GetText("messages/quit/title"), u"Leaving");
  }

  std::unique_ptr<gscenetest::cScenes> m_models;
  std::vector<std::unique_ptr<scenetest::FakeSound>> m_sounds;
  std::unique_ptr<cResource> m_atlas;
};

}  // namespace mwtest
