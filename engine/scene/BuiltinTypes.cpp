/*
 * Connects the type names of scene objects with the functions that build them.
 * RegisterBuiltinTypes hands the factory one function pointer for each name, mostly an instance of
 * the CreateOf template, and creates no object itself. Two effect types are added only when
 * effects are enabled.
 */
#include "scene/BuiltinTypes.h"

#include "scene/cGameButton.h"
#include "scene/cGameButtonAnim.h"
#include "scene/cGameButtonMenuItem.h"
#include "scene/cGameButtonText.h"
#include "scene/cGameCheckBox.h"
#include "scene/cGameClipRect.h"
#include "scene/cGameEditBox.h"
#include "scene/cGameSlider.h"
#include "scene/cGameCamera.h"
#include "scene/cGameCameraScreen.h"
#include "scene/cGameClearZ.h"
#include "scene/cGameEmitter.h"
#include "scene/cGameFlash.h"
#include "scene/cGameFocusGroup.h"
#include "scene/cGameGeometry.h"
#include "scene/cGameRenderTarget.h"
#include "scene/cGameText.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectFactory.h"
#include "scene/cGamePSystem.h"
#include "scene/cGameSoundControl.h"
#include "scene/cGameMotionBlur.h"
#include "scene/cGamePostEffect.h"
#include "scene/cGameSceneLight.h"
#include "scene/cGameSubscene.h"
#include "scene/cGameTargetObject.h"
#include "scene/cGameTextureAnimation.h"
#include "scene/cGameWater2d.h"
#include "graphics/cDirectXGraphics.h"

#include <new>

namespace
{
// Gives each class a plain function of the same signature, which can be stored as a pointer where
// a constructor cannot. T must derive from cGameObject and have a constructor taking a name and a
// parent.
template <class T>
cGameObject* CreateOf(const std::string& name, cGameObject* parent)
{
    // When memory runs out this returns null instead of throwing, so whoever calls a creator has
    // to check the result. An exception thrown by the constructor of T would still get through.
    return new (std::nothrow) T(name, parent);
}
} // namespace

void RegisterBuiltinTypes(cGameObjectFactory& factory)
{
    // The string is the key a type is asked for by, so renaming a class leaves it alone, while
    // changing the string breaks whatever uses the old name.
    factory.RegisterType("object", &CreateOf<cGameObject>);
    factory.RegisterType("geometry", &CreateOf<cGameGeometry>);
    factory.RegisterType("camera", &CreateOf<cGameCamera>);
    factory.RegisterType("camera_ex", &CreateOf<cGameCameraEx>);
    factory.RegisterType("camera_screen", &CreateOf<cGameCameraScreen>);
    factory.RegisterType("render_target", &CreateOf<cGameRenderTarget>);
    factory.RegisterType("emitter", &CreateOf<cGameEmitter>);
    factory.RegisterType("clear_z", &CreateOf<cGameClearZ>);
    factory.RegisterType("focus_group", &CreateOf<cGameFocusGroup>);
    factory.RegisterType("flash", &CreateOf<cGameFlash>);
    factory.RegisterType("psystem", &CreateOf<cGamePSystem>);
    factory.RegisterType("sound_control", &CreateOf<cGameSoundControl>);
    // Text objects go through a creation function of their own class, so a change to CreateOf does
    // not reach them.
    factory.RegisterType("text", &cGameText::Create);
    factory.RegisterType("button", &CreateOf<cGameButton>);
    factory.RegisterType("api_button", &CreateOf<cGameApiButton>);
    factory.RegisterType("anim_button", &CreateOf<cGameAnimButton>);
    factory.RegisterType("button_text", &CreateOf<cGameButtonText>);
    factory.RegisterType("menu_item", &CreateOf<cGameMenuItem>);
    factory.RegisterType("slider", &CreateOf<cGameSlider>);
    factory.RegisterType("checkbox", &CreateOf<cGameCheckbox>);
    factory.RegisterType("radio", &CreateOf<cGameRadio>);
    factory.RegisterType("editbox", &CreateOf<cGameEditBox>);
    factory.RegisterType("clip_rect", &CreateOf<cGameClipRect>);
    factory.RegisterType("target_object", &CreateOf<cGameTargetObject>);
    factory.RegisterType("texture_animation", &CreateOf<cGameTextureAnimation>);
    // The switch is fixed for the process, so no device is needed to read it.
    if (cDirectXGraphics::IsEffectsEnabled())
    {
        // With effects off these two names stay unknown to the factory after this call, so code
        // that asks for them must cope with getting no such type.
        factory.RegisterType("posteffect", &CreateOf<cGamePostEffect>);
        factory.RegisterType("motionblur", &CreateOf<cGameMotionBlur>);
    }
    factory.RegisterType("scene_light", &CreateOf<cGameSceneLight>);
    factory.RegisterType("water2d", &CreateOf<cGameWater2d>);
    factory.RegisterType("subscene", &CreateOf<cGameSubscene>);
}
