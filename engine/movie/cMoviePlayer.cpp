/*
 * Joins a movie component to a model sink inside one scene object and unhooks both before the
 * members are destroyed.
 */
#include "movie/cMoviePlayer.h"

cMoviePlayer::cMoviePlayer(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
  SetComponent(&m_component);
  m_component.SetOwner(this);
  m_component.SetSink(&m_sink);
}

cMoviePlayer::~cMoviePlayer() {
  m_component.SetSink(nullptr);
  SetComponent(nullptr);
}

cGameObject* cMoviePlayer::Create(const std::string& name, cGameObject* parent) {
  return new cMoviePlayer(name, parent);
}
