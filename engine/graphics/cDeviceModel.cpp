/*
 * Joins the device-reset list before the model text is resolved.
 */
#include "graphics/cDeviceModel.h"

cDeviceModel::cDeviceModel() { cDeviceResourceList::Add(this); }

cDeviceModel::cDeviceModel(const std::string& model) : cDeviceModel() { m_instance.SetModel(model, true); }
