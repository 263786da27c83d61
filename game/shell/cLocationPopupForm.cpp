/*
 * Adds a stay-open flag to a modal form, with helpers for its scene, depth and mouse input.
 */
#include "shell/cLocationPopupForm.h"

#include "foundation/cInputManager.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneResource.h"

cLocationPopupForm::cLocationPopupForm(const std::string& name, cGameObject* parent) : cModalForm(name, parent) {}

void cLocationPopupForm::Show() {
  cModalForm::Show();
  // Raised again by each Show, so a popup that was closed can be reopened.
  m_stayOpen = true;
}

void cLocationPopupForm::LoadOwnScene() {
  cSceneResource* scene = cSceneResource::Find(GetName());
  if (!scene) return;
  if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
  cResourceManager::ReleaseResource(scene);
}

void cLocationPopupForm::PlaceAtDepth(float z) {
  cMatrix4 world = GetTransform().m_world;
  // The translation is in row 3, so x and y stay as they were.
  world.m[3][2] = z;
  GetTransform().SetWorldMatrix(world);
}

bool cLocationPopupForm::LeftPressedThisFrame() {
  return GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0);
}
