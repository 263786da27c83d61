#pragma once
// Where a movie player puts its texture on screen: on a model's surface or
// letterboxed on a rectangle. The controller gives the movie's size and
// calls Render with the owner's world matrix already set.

#include <string>

#include "foundation/SharedPtr.h"
#include "foundation/cBox3.h"

class cDirectXVertexBuffer;
class cMaterial;
class cModelInstance;
class cMovieController;

class cVideoSink {
 public:
  virtual ~cVideoSink() = default;
  virtual void SetVideoSize(int width, int height) = 0;
  // colour: the owner's effective colour (r, g, b, a).
  virtual void Render(const float colour[4]) = 0;
  virtual void GetRect(cBox3& box) = 0;
  virtual void Update(float dt) = 0;
  virtual void SetModel(const std::string& name) = 0;
  virtual cModelInstance* GetShape() = 0;
  // The material that carries the movie texture; null when there is none.
  virtual SharedPtr<cMaterial> GetMaterial() = 0;
  virtual void Attach(cMovieController*) {}
  virtual void Detach(cMovieController*) {}

  // One stage of the named texture (none for "") modulated by the texture
  // factor, linear filtering, alpha blending, no shader ("default" names
  // none): the materials of the sinks and the subtitle box.
  static SharedPtr<cMaterial> MakeStageMaterial(const std::string& textureName);
  // A quad in the XYZ + one texture coordinate format, the texture's top row
  // on the top edge y1.
  static void FillQuad(cDirectXVertexBuffer& buffer, float x0, float y0, float x1, float y1, float z);
  // Draws the quad with the material, tinted by the current colour.
  static void DrawQuad(cDirectXVertexBuffer& buffer, cMaterial& material);
};
