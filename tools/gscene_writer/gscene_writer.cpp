// Writes the built-in sample scenes as "gscene" files:
//   gscene_writer <output folder>
// gives <folder>/box.gscene (the quad the tests draw) and <folder>/sample.gscene
// (morph, atlas, collision shapes and the other kinds of content) and
// <folder>/controls.gscene (the control models) and <folder>/window.gscene
// (the message windows' still panel motion), <folder>/forms.gscene (the
// form tests' quad), <folder>/game_types.gscene (the game object types'
// models), <folder>/screen_fade.gscene (the screen fade tests' effect) and
// <folder>/extras_items.gscene (the add-inventory window tests' pictures) and
// <folder>/spirits_items.gscene (the spirits tests' pictures) and
// <folder>/ispy_box.gscene (the box i-spy minigame's quads) and
// <folder>/gallery.gscene (the picture galleries' quads) and
// <folder>/animal_turn.gscene (the animal tiles' turning guides).

#include <cstdio>
#include <string>
#include <utility>

#include "gscene_writer/GSceneWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gscene_writer <output folder>\n");
    return 2;
  }
  const std::pair<const char*, gscene::sSceneDescription> scenes[] = {{"box", gscene::MakeBoxScene()},
                                                                      {"sample", gscene::MakeSampleScene()},
                                                                      {"controls", gscene::MakeControlScene()},
                                                                      {"window", gscene::MakeWindowScene()},
                                                                      {"forms", gscene::MakeFormsScene()},
                                                                      {"game_types", gscene::MakeGameTypesScene()},
                                                                      {"screen_fade", gscene::MakeScreenFadeScene()},
                                                                      {"extras_items", gscene::MakeExtrasItemsScene()},
                                                                      {"spirits_items", gscene::MakeSpiritsItemsScene()},
                                                                      {"ispy_box", gscene::MakeIspyBoxScene()},
                                                                      {"gallery", gscene::MakeGalleryScene()},
                                                                      {"animal_turn", gscene::MakeAnimalTurnScene()}};
  for (const auto& [name, scene] : scenes) {
    const std::string path = std::string(argv[1]) + "/" + name + ".gscene";
    if (!gscene::WriteGSceneFile(scene, path)) {
      std::fprintf(stderr, "gscene_writer: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
