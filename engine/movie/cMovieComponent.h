#pragma once
// The behaviour of the movie player objects: properties ("video",
// "subtitle", "model", "shader", "filter", "intensive", "font_id", "y"), the
// motion calls (a clip is playable only once SetSpeed declared its name with
// the prefix "movie_"), and per frame the movie, then the subtitle box and
// text over the bottom of the picture. No event marks the end: callers poll
// IsPlaying.

#include <map>
#include <string>

#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cTextVertexBuffer.h"
#include "movie/cMovieController.h"
#include "scene/cGameComponent.h"

class cMaterial;
class cVideoSink;
struct sSubtitle;

class cMovieComponent : public cGameComponent {
 public:
  static constexpr float kBoxAlpha = 0.65f;
  static constexpr float kBoxFade = 1.0f;  // seconds
  static constexpr float kBoxHeight = 80.0f;

  cMovieComponent();
  ~cMovieComponent() override;

  // The sink belongs to the object type; it must outlive the component's use.
  void SetSink(cVideoSink* sink);
  cVideoSink* GetSink() const { return m_sink; }
  cMovieController& GetController() { return m_controller; }
  void GetVideoRect(cBox3& box);
  float GetTextY() const { return m_textY; }
  // The record whose text the geometry holds, or null.
  const sSubtitle* GetLaidOut() const { return m_laidOut; }

  float GetLength() override { return 0; }
  float GetTime() override { return 0; }
  void Play(const std::string& name) override;
  void SetLoop(const std::string& name, bool loop) override;
  void SetTime(float) override {}
  void SetProgress(float) override {}
  void Stop() override { m_controller.Stop(); }
  bool IsAnyPlaying() override { return m_controller.IsPlaying(); }
  bool IsPlaying(const std::string& name) override;
  bool IsCurrent(const std::string& name) override { return name == m_currentClip; }
  void SetOwner(cGameObject* owner) override;
  const std::string& GetCurrentName() override { return m_currentClip; }
  bool IsLooping() override { return m_controller.IsLooping(); }
  cModelInstance* GetModelInstance() override;
  void* GetRenderInstance() override { return GetModelInstance(); }
  // The base reload, then the movie texture back on the model's first stage.
  void ReloadTextures() override;
  void Draw() override;
  void Update(float dt) override;
  void UpdateOwnerBounds() override;
  void SetModel(const std::string& name) override;
  void SetSpeed(const std::string& name, float value) override;
  void SetTextureOffset(float, float) override {}

 private:
  void SetShaderName(const std::string& name);
  void SetFilterName(const std::string& text);
  void SetIntensive(bool intensive);
  void SetVideo(const std::string& name) { m_controller.Open(name); }
  void SetSubtitle(const std::string& name) { m_controller.LoadSubtitles(name); }
  int GetFontId() const { return m_fontId; }
  void SetFontId(int id);
  void LayOutSubtitle();
  void DrawSubtitleBox(const cBox3& rect, float ownerAlpha);
  void DrawSubtitleText(const cBox3& rect, const float colour[4]);

  std::string m_currentClip;
  std::map<std::string, float> m_clips;
  cDirectXVertexBuffer m_box;
  SharedPtr<cMaterial> m_boxMaterial;
  cMovieController m_controller;
  cVideoSink* m_sink = nullptr;
  float m_textY = 10.0f;
  int m_fontId = 0;
  cTextVertexBuffer m_text;
  const sSubtitle* m_laidOut = nullptr;
};
