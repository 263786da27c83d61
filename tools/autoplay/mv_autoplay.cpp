// Plays the demo chapter by its hints: starts the game with the test
// driver's link and a live timeline, and follows the hint button from the
// start menu to the chapter's end and back (tests/support/cHintAutoPlayer.h).
//   mv_autoplay [--hints FILE] [--shot FILE] [--home DIR] [--keep-home] GAME [game switches...]
// The game runs in the working folder. Its player is "Auto" (tutorials off)
// in a fresh home: DIR, else a folder made under /tmp and removed at the end
// unless --keep-home. Every hint heard is printed as it comes, each line of
// this program beginning with "mv_autoplay:" (the game's log lines go to the
// standard error); the exit code is 0 when the chapter was played through.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/AutoPlayerProfile.h"
#include "support/cHintAutoPlayer.h"

namespace {

constexpr const char* kPrefix = "mv_autoplay: ";

int Play(testsupport::sAutoPlayOptions& options, const std::string& home) {
  std::error_code error;
  const std::string share = home + "/share";
  std::filesystem::create_directories(share, error);
  if (!testsupport::WriteAutoPlayer(share)) {
    std::fprintf(stderr, "%sthe player \"Auto\" was not written in %s\n", kPrefix, share.c_str());
    return 1;
  }
  options.environment = {{"HOME", home}, {"XDG_DATA_HOME", share}, {"XDG_CONFIG_HOME", home + "/config"}};
  options.echo = stdout;
  options.echoPrefix = kPrefix;
  const testsupport::sAutoPlayResult result = testsupport::cHintAutoPlayer(options).Run();
  if (!result.finished) {
    std::fprintf(stderr, "%s%s (game status %d)\n", kPrefix,
                 result.failure.empty() ? "the game did not end well" : result.failure.c_str(), result.exitStatus);
    return 1;
  }
  std::printf("%splayed through in %d frames\n", kPrefix, result.lastFrame);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  testsupport::sAutoPlayOptions options;
  std::string home;
  bool keepHome = false;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string name = argv[i];
    if (name == "--keep-home") {
      keepHome = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (name == "--hints")
      options.hintsPath = argv[++i];
    else if (name == "--shot")
      options.shotPath = argv[++i];
    else if (name == "--home")
      home = argv[++i];
    else
      break;
  }
  if (i >= argc || argv[i][0] == '-') {
    std::fprintf(stderr,
                 "usage: mv_autoplay [--hints FILE] [--shot FILE] [--home DIR] [--keep-home] GAME [game switches...]\n");
    return 2;
  }
  std::error_code error;
  options.program = std::filesystem::absolute(argv[i], error).string();
  for (++i; i < argc; ++i) options.switches.push_back(argv[i]);
  // A folder of our own making goes at the end; one that was named stays.
  const bool removeHome = home.empty() && !keepHome;
  if (home.empty()) {
    char pattern[] = "/tmp/mv_autoplay_XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mv_autoplay: no home folder");
      return 1;
    }
    home = pattern;
  }
  std::printf("%sthe game's files are in %s%s\n", kPrefix, home.c_str(),
              removeHome ? " (removed at the end; --keep-home keeps them)" : "");
  std::fflush(stdout);
  const int status = Play(options, home);
  if (removeHome) std::filesystem::remove_all(home, error);
  return status;
}
