/*
 * Holds scene models loaded by name and searches them for inventory objects. FindModelWithObject
 * and ResolveObjectName both go through FindObjectNode, so when two models hold the same object
 * they agree on the first in name order.
 */
#include "gamepanel/cModelCache.h"

#include "foundation/Log.h"

namespace {

// The length test must come first: for a one-letter name size() - 2 wraps round and compare
// throws.
bool IsLargeCursorFormName(const std::string& name) {
  return name.size() >= 2 && name.compare(name.size() - 2, 2, "_b") == 0;
}

}  // namespace

cModelCache* GetModelCache() { return cModelCache::Instance(); }

bool cModelCache::Preload(const std::string& model) {
  // Loaded into a local first, so a name that fails neither adds an empty entry nor replaces a
  // good one.
  cModelRef loaded;
  if (!loaded.SetByName(model)) {
    DK_ERROR("ModelCache: model \"%s\" not found", model.c_str());
    return false;
  }
  m_models[model] = loaded;
  return true;
}

const cSceneNode* cModelCache::FindObjectNode(const std::string& object, std::string* model) const {
  for (const auto& [name, ref] : m_models) {
    const cSceneNode* root = ref ? ref->GetRootNode() : nullptr;
    const cSceneNode* node = root ? ref->FindNode(object, root) : nullptr;
    if (!node) continue;
    // Written only on a hit, which leaves a miss as the caller's empty string.
    if (model) *model = name;
    return node;
  }
  return nullptr;
}

std::string cModelCache::FindModelWithObject(const std::string& object) const {
  std::string model;
  FindObjectNode(object, &model);
  return model;
}

std::string cModelCache::ResolveObjectName(const std::string& object) const {
  const cSceneNode* node = FindObjectNode(object, nullptr);
  return node ? node->GetModelName() : std::string();
}

void cModelCache::CollectObjectNames(std::vector<std::string>& out) const {
  for (const auto& [name, ref] : m_models) {
    const cSceneNode* root = ref ? ref->GetRootNode() : nullptr;
    if (!root) continue;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i) {
      const std::string& child = root->GetChild(i).GetName();
      if (!IsLargeCursorFormName(child)) out.push_back(child);
    }
  }
}
