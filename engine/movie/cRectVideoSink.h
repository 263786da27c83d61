#pragma once
// The sink of "rect_movie_player": the movie letterboxed on a flat
// rectangle over a black background, with the depth test off.

#include "graphics/cDirectXVertexBuffer.h"
#include "movie/cVideoSink.h"

class cRectVideoSink : public cVideoSink {
 public:
  // An aspect difference up to this keeps the movie's full height.
  static constexpr float kAspectTolerance = 0.0001f;

  cRectVideoSink();
  ~cRectVideoSink() override;

  // Corners in any order; they are sorted into min and max.
  void SetRect(const cBox3& rect);
  void SetVideoSize(int width, int height) override;
  void Render(const float colour[4]) override;
  // The movie quad's box at z -1.
  void GetRect(cBox3& box) override { box = m_movieBox; }
  void Update(float) override {}
  void SetModel(const std::string&) override {}
  cModelInstance* GetShape() override { return nullptr; }
  // Out of line: the copy's release must see the complete material type.
  SharedPtr<cMaterial> GetMaterial() override;

  const cBox3& GetTargetRect() const { return m_rect; }

 private:
  void UpdateMovieQuad();

  cBox3 m_rect;
  cDirectXVertexBuffer m_background;
  SharedPtr<cMaterial> m_backgroundMaterial;
  cDirectXVertexBuffer m_movieQuad;
  SharedPtr<cMaterial> m_movieMaterial;
  cBox3 m_movieBox;
  int m_width = 0, m_height = 0;
};
