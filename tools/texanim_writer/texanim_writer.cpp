// Writes the sample texture animation (a quad with four frames) to a file:
//   texanim_writer OUTPUT.texanim
#include <cstdio>

#include "texanim_writer/TexanimWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: texanim_writer OUTPUT.texanim\n");
    return 2;
  }
  if (!texanim::WriteTexanimFile(texanim::MakeQuadAnimation(), argv[1])) {
    std::fprintf(stderr, "texanim_writer: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
