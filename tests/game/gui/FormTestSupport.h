#pragma once
// The game bench over the form fixtures (tests/fixtures/forms): the bench's
// own folder, the message windows' scenes, the shared form fixtures and one
// folder of windows ("windows" with every part, "bare" without them, or ""
// for none).

#include <string>

#include "foundation/TextEncoding.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cSceneResource.h"
#include "scene/cTextComponent.h"
#include "support/cGameBench.h"

namespace formtest {

inline testsupport::sBenchOptions FormBenchOptions(const std::string& windows = "windows", bool pixels = false) {
  testsupport::sBenchOptions options;
  const std::string fixtures = MV_FIXTURES_DIR;
  options.folder = fixtures + "/bench";
  options.extraFolders = {fixtures + "/frontend", fixtures + "/forms/shared"};
  if (!windows.empty()) options.extraFolders.push_back(fixtures + "/forms/" + windows);
  options.pixels = pixels;
  return options;
}

// The scene's root becomes the object (as forms build themselves); false
// when the scene is missing.
inline bool LoadFormScene(cGameObject& object, const std::string& scene) {
  cSceneResource* resource = cSceneResource::Find(scene);
  if (!resource) return false;
  if (const cSceneNode* root = resource->GetRootNode()) object.Load(*root);
  cResourceManager::ReleaseResource(resource);
  return true;
}

// The text id a text object shows ("text_id" can only be written); "" for
// anything else.
inline std::string TextIdOf(cGameObject* object) {
  auto* text = object ? dynamic_cast<cTextComponent*>(object->GetComponent()) : nullptr;
  return text ? text->GetTextId() : std::string();
}

// The text a text object shows, as UTF-8; "" for anything else.
inline std::string TextOf(cGameObject* object) {
  auto* text = object ? dynamic_cast<cTextComponent*>(object->GetComponent()) : nullptr;
  return text ? WideToString(text->GetText()) : std::string();
}

// A click on a button, and the frame after it, in which the button acts on
// the release.
inline void ClickButton(testsupport::cGameBench& bench, cGameObject* button) {
  bench.Click(bench.ScreenPointOf(button));
  bench.Step();
}

}  // namespace formtest
