/*
 * Steps a model instance's controller by dt while it plays; a stopped one gets a zero step only to
 * refill lost vertices, and a null instance is ignored.
 */
#include "scene/cCursorAnimation.h"

#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cModelInstance.h"

void cCursorAnimation::Update(cModelInstance* instance, float dt) {
  cModelAnimController* controller = instance ? instance->GetController() : nullptr;
  if (!controller) return;
  if (controller->IsPlaying()) {
    controller->Update(dt);
    return;
  }
  cDirectXVertexBuffer* own = instance->GetOwnVertexBuffer();
  if (own && own->IsContentLost() && !controller->GetClipName().empty()) controller->Update(0.0f);
}
