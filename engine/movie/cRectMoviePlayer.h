#pragma once
// "rect_movie_player": a plain scene object that shows a movie letterboxed
// on a rectangle over black, (-512, -384)-(512, 384) until SetRect moves it.

#include "movie/cMovieComponent.h"
#include "movie/cRectVideoSink.h"
#include "scene/cGameObject.h"

class cRectMoviePlayer : public cGameObject {
 public:
  cRectMoviePlayer(const std::string& name, cGameObject* parent);
  ~cRectMoviePlayer() override;

  const char* GetTypeName() const override { return "rect_movie_player"; }
  cMovieComponent& GetMovieComponent() { return m_component; }
  cRectVideoSink& GetSink() { return m_sink; }

  static cGameObject* Create(const std::string& name, cGameObject* parent);

 private:
  cMovieComponent m_component;
  cRectVideoSink m_sink;
};
