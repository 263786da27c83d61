// Writes the demo's particle effects into a folder:
//   particle_writer OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "particle_writer/EmitterWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: particle_writer OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/menu_sparkle.emitter";
  if (!emitterwriter::WriteEmitterFileTo(emitterwriter::MakeMenuSparkle(), path)) {
    std::fprintf(stderr, "particle_writer: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
