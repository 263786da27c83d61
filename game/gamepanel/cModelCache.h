#pragma once
// Scene models kept loaded for the whole run, and questions about the
// objects inside them. The game preloads the item-picture models
// "inventory" and "inventory_ce"; each of their top objects stands for one
// inventory item and its "model" attribute names the item's picture.
// Main thread only.

#include <map>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "scene/cSceneResource.h"

class cModelCache : public cSingleton<cModelCache> {
 public:
  // Holds one reference to the model; loading a name again keeps one entry
  // and one reference. False, with one line, when there is no such model.
  bool Preload(const std::string& model);
  // The first cached model, in name order, with a top object of that name;
  // empty when none has one.
  std::string FindModelWithObject(const std::string& object) const;
  // The picture model the object names ("items.key"); empty when no cached
  // model holds the object or the object names no model.
  std::string ResolveObjectName(const std::string& object) const;
  bool HasObject(const std::string& object) const { return !ResolveObjectName(object).empty(); }
  // The top objects of every model in name order, without the large cursor
  // forms (names ending in "_b").
  void CollectObjectNames(std::vector<std::string>& out) const;
  int GetModelCount() const { return static_cast<int>(m_models.size()); }

 private:
  const cSceneNode* FindObjectNode(const std::string& object, std::string* model) const;

  std::map<std::string, cModelRef> m_models;
};

cModelCache* GetModelCache();
