#pragma once
// "movie_player": a plain scene object that shows a movie as the texture of
// its model ("model" names it).

#include "movie/cModelVideoSink.h"
#include "movie/cMovieComponent.h"
#include "scene/cGameObject.h"

class cMoviePlayer : public cGameObject {
 public:
  cMoviePlayer(const std::string& name, cGameObject* parent);
  ~cMoviePlayer() override;

  const char* GetTypeName() const override { return "movie_player"; }
  cMovieComponent& GetMovieComponent() { return m_component; }

  static cGameObject* Create(const std::string& name, cGameObject* parent);

 private:
  cMovieComponent m_component;
  cModelVideoSink m_sink;
};
