/*
 * Pairs each scene type name with a function that creates its class, and registers the pairs with
 * the object factory in table order. GetGameObjectTypeName reads the same table, so a row number
 * there matches the order of registration. The table is constant and checked while compiling, so
 * neither function depends on the other having run.
 */
#include "shell/SceneObjectTypes.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "gamepanel/cInventoryObject.h"
#include "hardcode/HcCeL1_2Codelock.h"
#include "hardcode/HcL2BagLock.h"
#include "hardcode/HcL2Cashbox.h"
#include "hardcode/HcL2_4Classics.h"
#include "hardcode/HcL3Table.h"
#include "hardcode/HcL3_1Lock.h"
#include "hardcode/HcL3Spider.h"
#include "hardcode/HcL3Tictactoe.h"
#include "hardcode/HcL5_2Dices.h"
#include "hardcode/HcL5_2Eyes.h"
#include "hardcode/HcL6Fishes.h"
#include "hardcode/HcL7_5ElevatorController.h"
#include "hardcode/HcL7_5Panel.h"
#include "hardcode/HcLocationHooks.h"
#include "hardcode/HcL4Lock.h"
#include "hardcode/HcPhoneControl.h"
#include "hardcode/HcCeL2_3Train.h"
#include "hardcode/HcCeL3_3Flowers.h"
#include "hardcode/HcCeL3_3Watch.h"
#include "hardcode/HcL4Printingmachine.h"
#include "hardcode/HcL4Safe.h"
#include "hardcode/HcL4_5Fingers.h"
#include "location/cCharacter.h"
#include "hardcode/HcWitnessEye.h"
#include "hardcode/Hc9_3Stone.h"
#include "hardcode/HcL8_6Chest.h"
#include "hardcode/HcL9_2Parachute.h"
#include "hardcode/HcL9_2Watch.h"
#include "hardcode/HcL9_4Tent.h"
#include "hardcode/HcCeL1_4Gate.h"
#include "hardcode/HcCeL2_1Bottles.h"
#include "hardcode/HcL3Glasses.h"
#include "hardcode/HcL7_4Medals.h"
#include "gamepanel/IspyCloud.h"
#include "gui/cPlaylistEntry.h"
#include "hardcode/MorphingObject.h"
#include "location/cGameViewport.h"
#include "location/cLight.h"
#include "scene/cGameObjectFactory.h"

namespace {

// Gives each class a plain function of one common signature, which is what lets a table row point
// to it. T needs a constructor taking the name and the parent, and its pointer must convert to
// cGameObject*; a class that lacks either fails to compile at its row.
template <class T>
cGameObject* CreateGameTypeObject(const std::string& name, cGameObject* parent) {
  // With nothrow, a failed allocation of the object itself gives null instead of an exception, so
  // callers can receive null. Exceptions thrown inside T's constructor still pass through.
  return new (std::nothrow) T(name, parent);
}

// Both members are plain pointers, so the whole table can be a compile-time constant. The name is
// handed out without a copy and therefore has to be a string literal or something else that lives
// as long as the program.
struct sGameType {
  const char* name;
  cGameObject* (*create)(const std::string&, cGameObject*);
};

// The order is the game's (it fixes each type's index in the factory): a row
// stays where it is.
constexpr sGameType kGameTypes[] = {
    {"light",                        &CreateGameTypeObject<cLight>},
    {"inventory",                    &CreateGameTypeObject<cInventoryObject>},
    {"character",                    &CreateGameTypeObject<cCharacter>},
    {"morphing_object",              &CreateGameTypeObject<MorphingObject>},
    {"flashlight_hardcode",          &CreateGameTypeObject<FlashlightHardcode>},
    {"playlist_entry",               &CreateGameTypeObject<cPlaylistEntry>},
    {"ispy_cloud",                   &CreateGameTypeObject<IspyCloud>},
    {"hc_witness_eye",               &CreateGameTypeObject<HcWitnessEye>},
    {"game_viewport",                &CreateGameTypeObject<cGameViewport>},
    {"hc_ce_l1_2_codelock",          &CreateGameTypeObject<HcCeL1_2Codelock>},
    {"hc_ce_l1_4_gate",              &CreateGameTypeObject<HcCeL1_4Gate>},
    {"hc_l2_cashbox",                &CreateGameTypeObject<HcL2Cashbox>},
    {"hc_l2_bag_lock",               &CreateGameTypeObject<HcL2BagLock>},
    {"hc_l2_4_classics",             &CreateGameTypeObject<HcL2_4Classics>},
    {"hc_l3_table",                  &CreateGameTypeObject<HcL3Table>},
    {"hc_l3_glasses",                &CreateGameTypeObject<HcL3Glasses>},
    {"hc_l3_1_lock",                 &CreateGameTypeObject<HcL3_1Lock>},
    {"hc_l3_1_lock_display",         &CreateGameTypeObject<HcL3_1LockDisplay>},
    {"hc_l3_tictactoe",              &CreateGameTypeObject<HcL3Tictactoe>},
    {"hc_l3_spider",                 &CreateGameTypeObject<HcL3Spider>},
    {"hc_phone_control",             &CreateGameTypeObject<HcPhoneControl>},
    {"hc_l4_safe",                   &CreateGameTypeObject<HcL4Safe>},
    {"hc_l4_blades",                 &CreateGameTypeObject<HcL4Blades>},
    {"hc_l4_lock",                   &CreateGameTypeObject<HcL4Lock>},
    {"hc_l4_printingmachine",        &CreateGameTypeObject<HcL4Printingmachine>},
    {"hc_l4_5_fingers",              &CreateGameTypeObject<HcL4_5Fingers>},
    {"hc_l5_2_dices",                &CreateGameTypeObject<HcL5_2Dices>},
    {"hc_l5_2_eyes",                 &CreateGameTypeObject<HcL5_2Eyes>},
    {"hc_l6_fishes",                 &CreateGameTypeObject<HcL6Fishes>},
    {"hc_l7_4_medals",               &CreateGameTypeObject<HcL7_4Medals>},
    {"hc_l7_5_panel",                &CreateGameTypeObject<HcL7_5Panel>},
    {"hc_l7_5_elevator_controller",  &CreateGameTypeObject<HcL7_5ElevatorController>},
    {"hc_l8_6_chest",                &CreateGameTypeObject<HcL8_6Chest>},
    {"hc_l8_codelock",               &CreateGameTypeObject<HcL8Codelock>},
    {"hc_l9_2_parachute",            &CreateGameTypeObject<HcL9_2Parachute>},
    {"hc_l9_2_watch",                &CreateGameTypeObject<HcL9_2Watch>},
    {"hc_9_3_stone",                 &CreateGameTypeObject<Hc9_3Stone>}, // no "l" before the 9, as the scenes name it
    {"hc_l9_4_tent",                 &CreateGameTypeObject<HcL9_4Tent>},
    {"hc_ce_l2_1_bottles",           &CreateGameTypeObject<HcCeL2_1Bottles>},
    {"hc_ce_l2_3_train",             &CreateGameTypeObject<HcCeL2_3Train>},
    {"hc_ce_l3_3_watch",             &CreateGameTypeObject<HcCeL3_3Watch>},
    {"hc_ce_l3_3_flowers",           &CreateGameTypeObject<HcCeL3_3Flowers>},
};
// The array takes its size from its rows, while GetGameObjectTypeName checks against the header's
// count. A 43rd row without raising the count to 43 stops the build here; a count larger than the
// table would otherwise let that function read past the end.
static_assert(std::size(kGameTypes) == kGameObjectTypeCount);
// A row written with the name alone would still compile, with a null creator, and fail only when
// that type is created. This check does not notice a name paired with the wrong class or used
// twice.
static_assert(std::ranges::all_of(kGameTypes, [](const sGameType& type) { return type.name && type.create; }),
              "every game type row names its class's creator");

}  // namespace

// Row 0 gives "light" and row 41 "hc_ce_l3_3_flowers"; -1 and 42 give null, so a caller can count
// up until null. The text belongs to the table and must not be freed.
const char* GetGameObjectTypeName(int row) {
  return row >= 0 && row < kGameObjectTypeCount ? kGameTypes[row].name : nullptr;
}

// Indices follow the order of registration, so moving this call before or after other
// registrations shifts the types' indices even though the table is unchanged.
void RegisterSceneObjectTypes(cGameObjectFactory& factory) {
  for (const sGameType& type : kGameTypes) factory.RegisterType(type.name, type.create);
}
