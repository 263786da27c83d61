/*
 * Shows a movie on a model. One instance, made with the sink and kept as long as it, draws the
 * mesh, runs its animation and lends out the material that takes the movie texture. While it has
 * no mesh, Render draws nothing and the box is empty.
 */
#include "movie/cModelVideoSink.h"

#include "graphics/cMaterial.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cModelInstance.h"

cModelVideoSink::cModelVideoSink() : m_model(std::make_unique<cModelInstance>()) {}

cModelVideoSink::~cModelVideoSink() = default;

void cModelVideoSink::Render(const float colour[4]) {
  if (m_model->GetMeshObject()) m_model->Draw(colour[0], colour[1], colour[2], colour[3]);
}

void cModelVideoSink::GetRect(cBox3& box) {
  const gscene::sMesh* mesh = m_model->GetMeshObject();
  box = mesh ? cBox3(cVector3(mesh->boxMin[0], mesh->boxMin[1], mesh->boxMin[2]),
                     cVector3(mesh->boxMax[0], mesh->boxMax[1], mesh->boxMax[2]))
             : cBox3::Empty();
}

void cModelVideoSink::Update(float dt) {
  cModelAnimController* controller = m_model->GetController();
  if (controller && controller->IsPlaying()) controller->Update(dt);
}

// The same instance takes the new model, so the owner's collision shape
// never points at a freed one.
void cModelVideoSink::SetModel(const std::string& name) { m_model->SetModel(name, true); }

// Null while the model has no parts, so callers have to test the result.
SharedPtr<cMaterial> cModelVideoSink::GetMaterial() {
  std::vector<cMaterialController>& parts = m_model->GetParts();
  return parts.empty() ? SharedPtr<cMaterial>() : parts[0].m_material;
}
