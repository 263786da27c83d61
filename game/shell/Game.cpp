#include "shell/Game.h"

#include "foundation/cInputManager.h"
#include "graphics/cDirectXGraphics.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "sound/cSoundPlayer.h"

bool Game::Update(float dt) {
  ++m_frameCount;
  GetInputManager()->Update(dt);
  cSceneManager* scene = GetSceneManager();
  scene->ProcessInput();
  scene->Update(dt);
  GetCursorSystem()->Update(dt);
  GetSoundPlayer()->Update();
  return true;
}

void Game::OnIdle() {
  GetSceneManager()->Update(0);
  GetSoundPlayer()->Update();
}

void Game::Render() {
  cDirectXGraphics* graphics = GetGraphics();
  graphics->BeginFrame();
  if (!graphics->CheckDevice()) return;
  GetSceneManager()->Render();
  GetCursorSystem()->Draw();
  graphics->EndFrame();
}

void Game::Save() {}
