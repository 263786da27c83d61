/*
 * Hooks movies into the engine's registries, so that files are matched to resource factories by
 * extension and movie objects are built by type name. The shader name is stored here too, and
 * IsMovieShaderActive combines it with the effects switch each time it is asked.
 */
#include "movie/MovieTypes.h"

#include "graphics/cDirectXGraphics.h"
#include "movie/MovieColorTables.h"
#include "movie/cJobManager.h"
#include "movie/cMoviePlayer.h"
#include "movie/cRectMoviePlayer.h"
#include "movie/cSubtitleResource.h"
#include "movie/cWebmResource.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"

namespace {

// Built on first use, so a query made before registration finds an empty name and
// IsMovieShaderActive returns false.
std::string& MovieShaderName() {
  static std::string name;
  return name;
}

}  // namespace

void RegisterMovieTypes(const std::string& shaderName, bool threaded) {
  cJobManager* jobs = GetJobManager();
  cSceneManager* scene = GetSceneManager();
  // At exit the scene, with every movie object, dies right before the jobs.
  SingletoneBase::PlaceBefore(jobs, scene);
  // WebmVideoData copies the manager's threaded state once, in its constructor, so this comes
  // before any movie type can be created.
  if (threaded) jobs->StartWorker();
  MovieShaderName() = shaderName;
  FillMovieColorTables();

  cResourceManager* resources = GetResourceManager();
  resources->RegisterType("webm", [](const std::string& name, const cResourceSource& source) {
    return static_cast<cResource*>(new cWebmResource(name, source));
  });
  resources->RegisterExtension("webm", "webm");
  resources->RegisterType("mp4", [](const std::string& name, const cResourceSource& source) {
    return static_cast<cResource*>(new cMp4Resource(name, source));
  });
  resources->RegisterExtension("mp4", "mp4");
  // The scene manager leaves the subtitles to this library; registered
  // before any folder is mounted, like the movies.
  resources->RegisterType("subtilte", [](const std::string& name, const cResourceSource& source) {
    return static_cast<cResource*>(new cSubtitleResource(name, source));
  });
  // The type name is a lookup key and has to match the string registered above letter for letter.
  resources->RegisterExtension("srt", "subtilte");

  cGameObjectFactory& factory = scene->GetFactory();
  factory.RegisterType("movie_player", &cMoviePlayer::Create);
  factory.RegisterType("rect_movie_player", &cRectMoviePlayer::Create);
}

const std::string& GetMovieShaderName() { return MovieShaderName(); }

bool IsMovieShaderActive() { return !MovieShaderName().empty() && cDirectXGraphics::IsEffectsEnabled(); }
