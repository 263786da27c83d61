#pragma once
// Walks of the scene object tree that game code shares: showing a hidden
// branch, bounds of the drawn children, click enabling, the mouse test and
// property searches.

#include <string>
#include <vector>

class cGameObject;
class cResource;
struct cBox3;

// Sets the object's own visible flag to `visible` and walks up while the
// parent's flag differs from it; with true every node passed (not the last
// one reached) is made visible. Returns the last node reached: for true the
// outermost ancestor that is still hidden (or the object itself), which the
// caller then shows or fades in. Null for a null object.
cGameObject* ShowUpToHiddenRoot(cGameObject* object, bool visible);
void SetObjectVisible(cGameObject* object, bool visible);
// Grows the box by the world bounds of every descendant that has a
// component, skipping subtrees flagged for deletion and boxes that are empty
// or huge (squared diagonal of 1e30 or more).
void AccumulateChildBounds(cGameObject* object, cBox3& box);
// "click_enable" = "true" or "false".
void SetClickEnable(cGameObject* object, bool enable);
// Only the exact text "true" enables ("True", "1" and an unset property do not).
bool IsClickEnabled(cGameObject* object);
// The object and every descendant.
void SetClickEnableRecursive(cGameObject* object, bool enable);
// The scene's pick ray, in the object's space, meets its local box (never an
// empty box, never a null object).
bool IsMouseOverObject(cGameObject* object);
// The scene's pick ray, in the object's space, meets its collision shape
// (false without a shape or a null object).
bool IsPickRayOnObjectShape(cGameObject* object);
// Depth first in child order, each descendant (not the object itself) whose
// property text equals the value exactly, before its own descendants.
void CollectObjectsByProperty(cGameObject* object, std::vector<cGameObject*>& out, const std::string& property,
                              const std::string& value);
// Appends the object unless one of the same name (exact) is listed already,
// even another object; true when it was appended. A null object is not.
bool PushUniqueByName(std::vector<cGameObject*>& objects, cGameObject* object);

// Stage 0 of the first part of the object's model gets the texture (its own
// reference); false when the object's model has no part with a material.
bool SetFirstStageTexture(cGameObject* object, cResource* texture);
