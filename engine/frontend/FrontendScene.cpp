/*
 * Keeps the installed scene in one atomic pointer, null until set.
 */
#include "frontend/FrontendScene.h"

#include <atomic>

namespace {
std::atomic<IFrontendScene*> g_scene{nullptr};
}

IFrontendScene* GetFrontendScene() { return g_scene.load(); }

void SetFrontendScene(IFrontendScene* scene) { g_scene.store(scene); }
