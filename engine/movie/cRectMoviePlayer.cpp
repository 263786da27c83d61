/*
 * Joins a movie component to a rectangle sink, giving the sink its starting rectangle first.
 */
#include "movie/cRectMoviePlayer.h"

cRectMoviePlayer::cRectMoviePlayer(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
  m_sink.SetRect(cBox3(cVector3(-512, -384, 0), cVector3(512, 384, 0)));
  SetComponent(&m_component);
  m_component.SetOwner(this);
  m_component.SetSink(&m_sink);
}

cRectMoviePlayer::~cRectMoviePlayer() {
  // m_sink is destroyed before m_component, so the component must let go of it here.
  m_component.SetSink(nullptr);
  SetComponent(nullptr);
}

cGameObject* cRectMoviePlayer::Create(const std::string& name, cGameObject* parent) {
  return new cRectMoviePlayer(name, parent);
}
