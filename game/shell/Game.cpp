#include "shell/Game.h"

#include <chrono>
#include <thread>

#include "foundation/cInputManager.h"
#include "scene/cSceneManager.h"
#include "sound/cSoundPlayer.h"

bool Game::Update(float dt) {
  ++m_frameCount;
  GetInputManager()->Update(dt);
  cSceneManager* scene = GetSceneManager();
  scene->ProcessInput();
  scene->Update(dt);
  GetSoundPlayer()->Update();
  return true;
}

void Game::OnIdle() {
  GetSceneManager()->Update(0);
  GetSoundPlayer()->Update();
}

void Game::Render() {
  // Nothing is drawn until the graphics device is wired in; pace the loop
  // at about 60 frames a second meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(16));
}

void Game::Save() {}
