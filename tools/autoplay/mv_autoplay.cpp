// Plays the demo chapter by its hints: starts the game with the test
// driver's link and a live timeline, and follows the hint button from the
// start menu to the chapter's end and back (tests/support/cHintAutoPlayer.h).
//   mv_autoplay [--hints FILE] [--shot FILE] [--home DIR] GAME [game switches...]
// The game runs in the working folder. Its player is "Auto" (tutorials off)
// in a fresh home: DIR, else a folder made under /tmp and kept. Every hint
// heard is printed as it comes; the exit code is 0 when the chapter was
// played through.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/AutoPlayerProfile.h"
#include "support/cHintAutoPlayer.h"

int main(int argc, char** argv) {
  testsupport::sAutoPlayOptions options;
  std::string home;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
    const std::string name = argv[i];
    if (name == "--hints")
      options.hintsPath = argv[i + 1];
    else if (name == "--shot")
      options.shotPath = argv[i + 1];
    else if (name == "--home")
      home = argv[i + 1];
    else
      break;
  }
  if (i >= argc || argv[i][0] == '-') {
    std::fprintf(stderr, "usage: mv_autoplay [--hints FILE] [--shot FILE] [--home DIR] GAME [game switches...]\n");
    return 2;
  }
  std::error_code error;
  options.program = std::filesystem::absolute(argv[i], error).string();
  for (++i; i < argc; ++i) options.switches.push_back(argv[i]);
  if (home.empty()) {
    char pattern[] = "/tmp/mv_autoplay_XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mv_autoplay: no home folder");
      return 1;
    }
    home = pattern;
  }
  const std::string share = home + "/share";
  std::filesystem::create_directories(share, error);
  if (!testsupport::WriteAutoPlayer(share)) {
    std::fprintf(stderr, "mv_autoplay: the player \"Auto\" was not written in %s\n", share.c_str());
    return 1;
  }
  options.environment = {{"HOME", home}, {"XDG_DATA_HOME", share}, {"XDG_CONFIG_HOME", home + "/config"}};
  options.echo = stdout;
  std::printf("mv_autoplay: the game's files are in %s\n", home.c_str());
  const testsupport::sAutoPlayResult result = testsupport::cHintAutoPlayer(options).Run();
  if (!result.finished) {
    std::fprintf(stderr, "mv_autoplay: %s (game status %d)\n",
                 result.failure.empty() ? "the game did not end well" : result.failure.c_str(), result.exitStatus);
    return 1;
  }
  std::printf("mv_autoplay: played through in %d frames\n", result.lastFrame);
  return 0;
}
