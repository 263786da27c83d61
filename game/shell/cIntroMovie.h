#pragma once
// The intro movie the menu plays before it first shows in a run: the
// "intro" scene (a full-screen "rect_movie_player" "movie" with its clip
// "movie_play") under the default camera. A click or Escape skips it; when
// it has played or was skipped, the object calls `done` once and goes.

#include <functional>

#include "scene/cGameObject.h"

class cIntroMovie : public cGameObject {
 public:
  // Without the scene or its movie, `done` runs at once.
  static void Play(std::function<void()> done);

  void Update(float dt) override;
  const char* GetTypeName() const override { return "intro_movie"; }

 private:
  cIntroMovie(cGameObject* parent, std::function<void()> done);
  void Finish();

  std::function<void()> m_done;
  cGameObject* m_movie = nullptr;
  bool m_finished = false;
};
