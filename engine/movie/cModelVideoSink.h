#pragma once
// The sink of "movie_player": the movie as the texture of a model's first
// part, so a movie can play on any surface of a scene.

#include <memory>

#include "movie/cVideoSink.h"

class cModelVideoSink : public cVideoSink {
 public:
  cModelVideoSink();
  ~cModelVideoSink() override;

  void SetVideoSize(int, int) override {}
  void Render(const float colour[4]) override;
  // The model's mesh box; empty without a model.
  void GetRect(cBox3& box) override;
  void Update(float dt) override;
  // "resource.object", with its textures loaded now.
  void SetModel(const std::string& name) override;
  cModelInstance* GetShape() override { return m_model.get(); }
  SharedPtr<cMaterial> GetMaterial() override;

 private:
  std::unique_ptr<cModelInstance> m_model;
};
