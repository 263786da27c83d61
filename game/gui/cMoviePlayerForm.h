#pragma once
// The full-screen form in which story movies and the bonus section's movies
// play: the model "movie_screen" with a movie player "movie", a "skip"
// button and a "viewport". While it plays, the game's sounds and music are
// paused; the property "finished" says whether the movie has stopped, and a
// close asked for (SetSkipped, the skip button) hides the form once the
// clip "movie_play" has stopped. The movie decodes on the video job thread;
// this form only reads its own clip, on the main thread.

#include <string>

#include "foundation/cBox3.h"
#include "scene/cGameForm.h"

class cMoviePlayerForm : public cGameForm {
 public:
  static constexpr const char* kModelName = "movie_screen";
  static constexpr const char* kPlayClip = "movie_play";
  static constexpr const char* kShowSkipClip = "show_skip";
  // DirectInput's Space: skips a movie in cheat mode.
  static constexpr int kSkipKey = 57;

  // The half-size of the engine cursor's own camera over the movie's
  // viewport: the content rectangle's half, widened or heightened to the
  // screen's aspect where the back buffer is smaller than the viewport.
  struct sHalfSize {
    float width;
    float height;
  };
  static sHalfSize ComputeCursorHalfSize(int contentWidth, int contentHeight, int width, int height,
                                         int backBufferWidth, int backBufferHeight);
  // The rect player's picture: (-w/2, -h/2)-(w/2, h/2), halves rounded
  // toward zero.
  static cBox3 ComputeMovieRect(int width, int height);

  cMoviePlayerForm(const std::string& name, cGameObject* parent);
  ~cMoviePlayerForm() override;

  const char* GetTypeName() const override { return "movie_player_form"; }
  void OnLoaded() override;
  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;
  // The form has closed: the cursor is drawn with the scene camera again.
  void OnFinished() override;

  // The setter of "movie": the player's video and subtitles, and the clip
  // "movie_play" started on the form.
  void SetMovie(const std::string& name);
  // Nothing without an owner. skipAtOnce shows the skip button without its
  // entrance.
  void PlayMovie(cGameObject* owner, const std::string& name, bool skipAtOnce);
  bool IsFinished();
  bool Finished() { return IsFinished(); }
  // The form hides itself once the movie has stopped.
  void SetSkipped() { m_closeRequested = true; }
  // The skip button: "finished" at once, the form closes on the next update.
  void OnSkip();

  const std::string& GetMovieName() const { return m_movieName; }
  bool IsCloseRequested() const { return m_closeRequested; }
  cGameObject* GetMovieObject() const { return m_movie; }
  cGameObject* GetSkipButton() const { return m_skip; }

 private:
  void SetFinished(bool finished);
  void FitViewportAndCursor();
  void FitRectPlayer();
  void ShowSkipCursor();

  cGameObject* m_movie = nullptr;
  cGameObject* m_viewport = nullptr;
  cGameObject* m_skip = nullptr;
  bool m_closeRequested = false;
  std::string m_movieName;
};
