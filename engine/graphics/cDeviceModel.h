#pragma once
// One model instance held as a device resource: the item pictures on the
// cursor, in inventory slots and in flights. It stays on the device-reset
// list while it lives; models keep CPU copies of their buffers, so a lost or
// reset device needs nothing from it. Main thread only.

#include <string>

#include "graphics/cDeviceResource.h"
#include "graphics/cModelInstance.h"

class cDeviceModel : public cDeviceResource {
 public:
  cDeviceModel();
  // The model text names the object: "resource.object".
  explicit cDeviceModel(const std::string& model);
  ~cDeviceModel() override = default;

  // False when the model text named no mesh object: such a picture draws nothing.
  bool HasModel() const { return m_instance.GetMeshObject() != nullptr; }
  void Draw(float r, float g, float b, float a) { m_instance.Draw(r, g, b, a); }
  cModelInstance& GetInstance() { return m_instance; }

 private:
  cModelInstance m_instance;
};
