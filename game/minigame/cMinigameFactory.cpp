/*
 * Maps minigame ids to creator functions through one constant table and builds the forms from it.
 * The constructor copies the rows into the registry in table order, and Create turns an id into an
 * index and then into a new form. The id is passed on as the form's name, under which
 * cMinigameBase looks up its scene and text. StartMinigameUnderCamera uses the same path, then
 * places and shows the result itself.
 */
#include "minigame/cMinigameFactory.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "foundation/Log.h"
#include "minigame/MinigameL1_1.h"
#include "minigame/MinigameL1_4Box.h"
#include "minigame/MinigameL2_1Needles.h"
#include "minigame/MinigameL2_4Door.h"
#include "minigame/MinigameL3_2Animals.h"
#include "minigame/MinigameL4_1Coloring.h"
#include "minigame/MinigameL4_2.h"
#include "minigame/MinigameL5_1FireTruck.h"
#include "minigame/MinigameL5_3.h"
#include "minigame/MinigameL7_1Mask.h"
#include "minigame/MinigameL7_4Vertebral.h"
#include "minigame/MinigameL8_4Projector.h"
#include "minigame/MinigameL8_5Shards.h"
#include "minigame/MinigameCeL1_3Wire.h"
#include "minigame/MinigameCeL3_2Balls.h"
#include "minigame/MinigameCeL4_1Caskets.h"
#include "minigame/MinigameCeL4_3Fangs.h"
#include "minigame/MinigameL2_2Wire.h"
#include "minigame/MinigameL4_1Differences.h"
#include "minigame/MinigameL4_1Keys.h"
#include "minigame/MinigameL9_2Bridal.h"
#include "minigame/cMinigameBase.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"

namespace {

using MinigameCreator = cMinigameBase* (*)(const std::string&, cGameObject*);

// Gives each class a plain function of one signature, so that its address fits the table. The
// class must derive from cMinigameBase and take (name, parent). When memory for the form itself
// cannot be had, nothrow gives null instead of an exception; an exception from inside the
// constructor still passes through.
template <class T>
cMinigameBase* CreateMinigameOfClass(const std::string& name, cGameObject* parent) {
  return new (std::nothrow) T(name, parent);
}

// Plain pointers keep the row a literal type, so the table can be constexpr and be checked while
// compiling. The ids are string literals and live as long as the program.
struct sMinigameRow {
  const char* id;
  MinigameCreator creator;
};

// The order is the game's (it fixes each id's row): a row stays where it is.
constexpr sMinigameRow kMinigameRows[] = {
    {"l1_4_minigames_box", &CreateMinigameOfClass<MinigameL1_4Box>},            // MinigameL1_4Box
    {"l1_1_minigame", &CreateMinigameOfClass<MinigameL1_1>},                    // MinigameL1_1
    {"l2_2_minigames_wire", &CreateMinigameOfClass<MinigameL2_2Wire>},          // MinigameL2_2Wire
    {"l2_1_minigames_needles", &CreateMinigameOfClass<MinigameL2_1Needles>},    // MinigameL2_1Needles
    {"l2_4_minigames_door", &CreateMinigameOfClass<MinigameL2_4Door>},          // MinigameL2_4Door
    {"l3_2_minigames_animals", &CreateMinigameOfClass<MinigameL3_2Animals>},    // MinigameL3_2Animals
    {"l4_1_minigames_differences", &CreateMinigameOfClass<MinigameL4_1Differences>},   // MinigameL4_1Differences
    {"l4_1_minigames_coloring", &CreateMinigameOfClass<MinigameL4_1Coloring>},  // MinigameL4_1Coloring
    {"l4_1_minigames_keys", &CreateMinigameOfClass<MinigameL4_1Keys>},          // MinigameL4_1Keys
    {"l4_2_minigame", &CreateMinigameOfClass<MinigameL4_2>},                    // MinigameL4_2
    {"l5_1_minigames_fire", &CreateMinigameOfClass<MinigameL5_1FireTruck>},     // MinigameL5_1FireTruck
    {"l5_3_minigame", &CreateMinigameOfClass<MinigameL5_3>},                    // MinigameL5_3
    {"l7_1_minigames_mask", &CreateMinigameOfClass<MinigameL7_1Mask>},          // MinigameL7_1Mask
    {"l7_4_minigames_vertebral", &CreateMinigameOfClass<MinigameL7_4Vertebral>}, // MinigameL7_4Vertebral
    {"l8_4_minigames_projector", &CreateMinigameOfClass<MinigameL8_4Projector>}, // MinigameL8_4Projector
    {"l8_5_minigames_shards", &CreateMinigameOfClass<MinigameL8_5Shards>},      // MinigameL8_5Shards
    {"l9_2_minigames_bridal", &CreateMinigameOfClass<MinigameL9_2Bridal>},      // MinigameL9_2Bridal
    {"ce_l1_3_minigame_wire", &CreateMinigameOfClass<MinigameCeL1_3Wire>},      // MinigameCeL1_3Wire
    {"ce_l2_3_minigames_coloring", &CreateMinigameOfClass<MinigameCeL2_3Coloring>},  // MinigameCeL2_3Coloring
    {"ce_l3_2_minigames_balls", &CreateMinigameOfClass<MinigameCeL3_2Balls>},   // MinigameCeL3_2Balls
    {"ce_l4_1_minigame_caskets", &CreateMinigameOfClass<MinigameCeL4_1Caskets>},     // MinigameCeL4_1Caskets
    {"ce_l4_3_minigames_fangs", &CreateMinigameOfClass<MinigameCeL4_3Fangs>},      // MinigameCeL4_3Fangs
};
// A new row needs kMinigameCount raised with it, from 22 to 23 for one more, or the build stops
// here.
static_assert(std::size(kMinigameRows) == cMinigameFactory::kMinigameCount);
// A row written without its creator would still compile, with a null pointer in that field; this
// check turns it into a build error.
static_assert(std::ranges::all_of(kMinigameRows, [](const sMinigameRow& row) { return row.id && row.creator; }),
              "every minigame row names its class's creator");

// In front of the scene camera, where the development start puts a minigame.
constexpr float kDevMinigameDepth = -500.0f;

}  // namespace

cMinigameFactory::cMinigameFactory() {
  // Registration follows the table from top to bottom, so moving a row would change the index that
  // CreateByIndex expects for it.
  for (const sMinigameRow& row : kMinigameRows) m_registry.Register(row.id, row.creator);
}

// The name is independent of the index: the index picks the class, while the name decides which
// scene the form loads. A caller passing another name gets that class with the other scene.
cMinigameBase* cMinigameFactory::CreateByIndex(int32_t index, const std::string& name, cGameObject* parent) const {
  return m_registry.Create(index, name, parent);
}

cMinigameBase* cMinigameFactory::Create(const std::string& id, cGameObject* parent) const {
  // For "l9_2_minigames_bridal" the index found selects the MinigameL9_2Bridal creator, and the
  // same text becomes the form's name. An unknown id arrives as index -1 and comes back as null.
  return CreateByIndex(FindIndex(id), id, parent);
}

cMinigameFactory* GetMinigameFactory() { return cMinigameFactory::Instance(); }

cMinigameBase* StartMinigameUnderCamera(const std::string& id) {
  cMinigameBase* minigame = GetMinigameFactory()->Create(id, GetSceneManager()->GetDefaultCamera());
  // Null means an unknown id or a failed allocation; the warning is the same for both.
  if (!minigame) {
    DK_WARNING("No minigame \"%s\"", id.c_str());
    return nullptr;
  }
  cMatrix4 world;
  world.SetTranslation(0.0f, 0.0f, kDevMinigameDepth);
  // Replaces the placement from the constructor, so it has to follow creation. It lasts while
  // there is no main location; with one, the form's next Update computes the transform from the
  // camera again.
  minigame->GetTransform().SetWorldMatrix(world);
  minigame->Show();
  // The pointer is for access, not ownership: the form belongs to the camera it was created under
  // and is deleted after it finishes, so a caller must not delete it or keep it beyond that.
  return minigame;
}
