#pragma once
// The fade between two pictures of the screen. Started on a target object,
// it hangs the target under the effect's render target "rt/target" until the
// next draw has captured it into a texture (states 1 and 2), hands the
// target back to its parent and plays the effect's "rt_effect" animation or
// motion over the new content (3), then goes idle (0). The default effect is
// the scene "rt_screen_fade" under the scene camera; a named effect is built
// for one fade and deleted after it.

#include <string>

#include "foundation/SingletoneBase.h"
#include "scene/cGameObjectHandle.h"
#include "scene/cGameRenderTarget.h"

class cGameObject;

class cScreenFade : public cSingleton<cScreenFade> {
 public:
  enum { kIdle = 0, kStarted = 1, kCapturing = 2, kPlaying = 3 };
  static constexpr const char* kDefaultScene = "rt_screen_fade";
  static constexpr const char* kEffectName = "rt_effect";

  cScreenFade();
  ~cScreenFade() override;

  // Ignored unless idle or without a target; an empty or unknown scene name
  // is the default effect. An effect without "rt" logs and stays idle.
  void StartWithScene(cGameObject* target, const std::string& effectScene);
  void Start(cGameObject* target) { StartWithScene(target, std::string()); }
  // Once a frame, from the game's update after the scene's.
  void Update(float dt);
  int GetState() const { return m_state; }
  bool IsIdle() const { return m_state == kIdle; }
  // Captured: neither started nor capturing.
  bool HasCaptured() const { return m_state != kStarted && m_state != kCapturing; }
  const std::string& GetEffectScene() const { return m_effectScene; }
  cGameObject* GetTarget() const { return m_target.Get(); }
  cGameObject* GetEffect() const { return m_effect.Get(); }
  cGameObject* GetDefaultEffect() const { return m_defaultEffect.Get(); }
  const SharedTexturePtr& GetTexture() const { return m_texture; }

 private:
  static cGameObject* NewEffect(const std::string& sceneName, bool deferred);
  void Begin();
  void Finish();

  int m_state = kIdle;
  cGameObjectHandle m_defaultEffect;
  cGameObjectHandle m_customEffect;
  cGameObjectHandle m_effect;
  cGameObjectHandle m_target;
  cGameObjectHandle m_targetParent;
  cGameObjectHandle m_renderTarget;
  SharedTexturePtr m_texture;
  std::string m_effectScene;
};

// Safe to call from the start-up loading thread.
cScreenFade* GetScreenFade();
