#pragma once
// A fixture for the script command tests: a working location form named
// after one of the command scripts of tests/fixtures/script, optionally with
// the scene "cmd_loc" built below it (its models written with the gscene
// writer), the current location of the game-screen double, records for it
// and for "other_loc" (a location that is never loaded), and frames of
// exactly 1/60 s.

#include <memory>
#include <string>

#include "RunnerTestSupport.h"
#include "graphics/GSceneFormat.h"
#include "scene/ClipsSceneTestSupport.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace scripttest {

class CommandTest : public RunnerTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    GetSceneManager();  // scene files register as scenes when the folder is mounted
    RunnerTest::SetUp();
    gscene::sSceneDescription fan = clipstest::MakeFrameMotionScene("spin", 1);
    fan.clips.back().flags = gscene::kClipLoop;
    m_scenes.Add("cmd_door", clipstest::MakeFrameMotionScene("open", 3));
    m_scenes.Add("cmd_fan", fan);
    m_scenes.Add("cmd_tick", clipstest::MakeFrameMotionScene("tick", 1));
    m_scenes.Add("anim", animtest::MakeAnimScene());
    profile.CreateLocation("other_loc");
  }
  void TearDown() override {
    if (form) profile.Detach(*form);
    screen.current = nullptr;
    form.reset();
    m_scene.Reset();
  }

  // The form of that script, current and live, with the scene when asked.
  cLocationForm& OpenLive(const std::string& script, bool withScene) {
    profile.CreateLocation(script);
    Open(script);
    if (withScene) {
      if (!m_scene.SetByName("cmd_loc")) {
        ADD_FAILURE() << "no scene cmd_loc";
        return *form;
      }
      auto* root = new cGameObject("cmd_loc", form.get());
      root->Load(*m_scene->GetRootNode());
      form->SetSceneRoot(root);
    }
    screen.current = form.get();
    profile.Attach(*form);
    return *form;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) form->Update(kFrame);
  }
  // Frames until the variable is set: their count, or -1 past the limit.
  int FramesUntilSet(const std::string& variable, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      if (!Var(variable).empty()) return frame;
    }
    return -1;
  }
  // Enters the state with "done" cleared and steps until it is set.
  int FramesUntilDone(const std::string& state, int limit) {
    Var("done").clear();
    Enter(state);
    return FramesUntilSet("done", limit);
  }
  cGameObject* Object(const std::string& path) {
    cGameObject* object = form->FindObjectByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  std::vector<FakeScriptProfile::Command>& Log(const std::string& location) {
    return profile.records[location].commands;
  }

  gscenetest::cScenes m_scenes;  // ends every service when the test is done
  FakeGameScreen screen;
  cModelRef m_scene;
};

}  // namespace scripttest
