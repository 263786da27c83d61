#pragma once
// "subscene": builds the objects of another scene file (its root's children,
// or one node's children with "scene/node/...") as its own children. Every
// set of "scene" adds another set; the children are ordinary from then on.

#include "scene/cGameGeometry.h"

#include <string>

class cSceneNode;

class cGameSubscene : public cGameGeometry
{
public:
    cGameSubscene(const std::string& name, cGameObject* parent);

    const char* GetTypeName() const override { return "subscene"; }

    void SetScene(const std::string& text);

private:
    void BuildChildren(const cSceneNode& node);
};
