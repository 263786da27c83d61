/*
 * Keeps a device light in step with its object in the tree. The scene manager is given the address
 * of a record inside this object, so the destructor must take it out of the list again. The
 * light's place is refreshed during collection, not in an update.
 */
#include "scene/cGameSceneLight.h"

#include "foundation/PropertyBinding.h"
#include "scene/cSceneManager.h"

#include <cstdio>

cGameSceneLight::cGameSceneLight(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    cDirectXLight& light = m_light.light;
    light.SetType(0);
    cMatrix4 place = cMatrix4::Identity();
    place.m[3][0] = 512.0f;
    place.m[3][1] = 384.0f;
    place.m[3][2] = -600.0f;
    light.SetFromMatrix(place);
    light.SetDiffuse(1, 1, 1, 0);
    light.SetAmbient(0.1f, 0.1f, 0.1f, 0);
    light.SetSpecular(1, 1, 1, 0);
    light.GetLight().range = 1000.0f;
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->AddLight(&m_light);
    BindStringPropertyMethods(GetProperties().GetBindings(), "diffuse", this, nullptr, &cGameSceneLight::SetDiffuse);
}

cGameSceneLight::~cGameSceneLight()
{
    // The manager can be gone before the object is, so it is asked for only while alive.
    if (cSceneManager::IsAlive())
        cSceneManager::Existing()->RemoveLight(&m_light);
}

void cGameSceneLight::SetDiffuse(const std::string& text)
{
    // Numbers missing from the text stay 0: "1 0.5" gives red 1, green 0.5, blue 0.
    float r = 0, g = 0, b = 0;
    std::sscanf(text.c_str(), "%f %f %f", &r, &g, &b);
    m_light.light.SetDiffuse(r, g, b, 1.0f);
}

void cGameSceneLight::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    m_light.light.SetFromMatrix(GetTransform().m_world);
    if (cSceneManager* manager = cSceneManager::Existing())
        if (cSceneLightRecord* record = manager->FindLight(&m_light))
            record->usedThisFrame = true;
    cGameObject::CollectRenderables(entries, camera);
}
