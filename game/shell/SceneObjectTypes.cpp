#include "shell/SceneObjectTypes.h"

#include <array>
#include <new>
#include <utility>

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
#include "shell/cStandInObject.h"

namespace {

// The order is part of the game: later issues swap a row's creator in place,
// never append one.
constexpr const char* kGameTypeNames[kGameObjectTypeCount] = {
    "light",                       // cLight
    "inventory",                   // cInventoryObject
    "character",                   // cCharacter
    "morphing_object",             // MorphingObject
    "flashlight_hardcode",         // FlashlightHardcode
    "playlist_entry",              // cPlaylistEntry
    "ispy_cloud",                  // IspyCloud
    "hc_witness_eye",              // HcWitnessEye
    "game_viewport",               // cGameViewport
    "hc_ce_l1_2_codelock",         // HcCeL1_2Codelock
    "hc_ce_l1_4_gate",             // HcCeL1_4Gate
    "hc_l2_cashbox",               // HcL2Cashbox
    "hc_l2_bag_lock",              // HcL2BagLock
    "hc_l2_4_classics",            // HcL2_4Classics
    "hc_l3_table",                 // HcL3Table
    "hc_l3_glasses",               // HcL3Glasses
    "hc_l3_1_lock",                // HcL3_1Lock
    "hc_l3_1_lock_display",        // HcL3_1LockDisplay
    "hc_l3_tictactoe",             // HcL3Tictactoe
    "hc_l3_spider",                // HcL3Spider
    "hc_phone_control",            // HcPhoneControl
    "hc_l4_safe",                  // HcL4Safe
    "hc_l4_blades",                // HcL4Blades
    "hc_l4_lock",                  // HcL4Lock
    "hc_l4_printingmachine",       // HcL4Printingmachine
    "hc_l4_5_fingers",             // HcL4_5Fingers
    "hc_l5_2_dices",               // HcL5_2Dices
    "hc_l5_2_eyes",                // HcL5_2Eyes
    "hc_l6_fishes",                // HcL6Fishes
    "hc_l7_4_medals",              // HcL7_4Medals
    "hc_l7_5_panel",               // HcL7_5Panel
    "hc_l7_5_elevator_controller", // HcL7_5ElevatorController
    "hc_l8_6_chest",               // HcL8_6Chest
    "hc_l8_codelock",              // HcL8Codelock
    "hc_l9_2_parachute",           // HcL9_2Parachute
    "hc_l9_2_watch",               // HcL9_2Watch
    "hc_9_3_stone",                // Hc9_3Stone: no "l" before the 9, as the scenes name it
    "hc_l9_4_tent",                // HcL9_4Tent
    "hc_ce_l2_1_bottles",          // HcCeL2_1Bottles
    "hc_ce_l2_3_train",            // HcCeL2_3Train
    "hc_ce_l3_3_watch",            // HcCeL3_3Watch
    "hc_ce_l3_3_flowers",          // HcCeL3_3Flowers
};

template <class T>
cGameObject* CreateGameTypeObject(const std::string& name, cGameObject* parent) {
  return new (std::nothrow) T(name, parent);
}

template <int Row>
cGameObject* CreateStandInOfRow(const std::string& name, cGameObject* parent) {
  return new (std::nothrow) cStandInObject(kGameTypeNames[Row], name, parent);
}

using GameTypeCreator = cGameObject* (*)(const std::string&, cGameObject*);

template <int... Rows>
constexpr auto MakeStandInCreators(std::integer_sequence<int, Rows...>) {
  return std::array<GameTypeCreator, sizeof...(Rows)>{&CreateStandInOfRow<Rows>...};
}

}  // namespace

const char* GetGameObjectTypeName(int row) {
  return row >= 0 && row < kGameObjectTypeCount ? kGameTypeNames[row] : nullptr;
}

void RegisterSceneObjectTypes(cGameObjectFactory& factory) {
  std::array<GameTypeCreator, kGameObjectTypeCount> creators =
      MakeStandInCreators(std::make_integer_sequence<int, kGameObjectTypeCount>());
  creators[0] = &CreateGameTypeObject<cLight>;
  creators[1] = &CreateGameTypeObject<cInventoryObject>;
  creators[2] = &CreateGameTypeObject<cCharacter>;
  creators[3] = &CreateGameTypeObject<MorphingObject>;
  creators[4] = &CreateGameTypeObject<FlashlightHardcode>;
  creators[5] = &CreateGameTypeObject<cPlaylistEntry>;
  creators[6] = &CreateGameTypeObject<IspyCloud>;
  creators[7] = &CreateGameTypeObject<HcWitnessEye>;
  creators[8] = &CreateGameTypeObject<cGameViewport>;
  creators[9] = &CreateGameTypeObject<HcCeL1_2Codelock>;
  creators[11] = &CreateGameTypeObject<HcL2Cashbox>;
  creators[12] = &CreateGameTypeObject<HcL2BagLock>;
  creators[13] = &CreateGameTypeObject<HcL2_4Classics>;
  creators[14] = &CreateGameTypeObject<HcL3Table>;
  creators[16] = &CreateGameTypeObject<HcL3_1Lock>;
  creators[17] = &CreateGameTypeObject<HcL3_1LockDisplay>;
  creators[18] = &CreateGameTypeObject<HcL3Tictactoe>;
  creators[19] = &CreateGameTypeObject<HcL3Spider>;
  creators[20] = &CreateGameTypeObject<HcPhoneControl>;
  creators[22] = &CreateGameTypeObject<HcL4Blades>;
  creators[23] = &CreateGameTypeObject<HcL4Lock>;
  creators[26] = &CreateGameTypeObject<HcL5_2Dices>;
  creators[27] = &CreateGameTypeObject<HcL5_2Eyes>;
  creators[28] = &CreateGameTypeObject<HcL6Fishes>;
  creators[30] = &CreateGameTypeObject<HcL7_5Panel>;
  creators[31] = &CreateGameTypeObject<HcL7_5ElevatorController>;
  creators[33] = &CreateGameTypeObject<HcL8Codelock>;
  creators[32] = &CreateGameTypeObject<HcL8_6Chest>;
  creators[34] = &CreateGameTypeObject<HcL9_2Parachute>;
  creators[35] = &CreateGameTypeObject<HcL9_2Watch>;
  creators[36] = &CreateGameTypeObject<Hc9_3Stone>;
  creators[37] = &CreateGameTypeObject<HcL9_4Tent>;
  creators[21] = &CreateGameTypeObject<HcL4Safe>;
  creators[24] = &CreateGameTypeObject<HcL4Printingmachine>;
  creators[25] = &CreateGameTypeObject<HcL4_5Fingers>;
  creators[39] = &CreateGameTypeObject<HcCeL2_3Train>;
  creators[40] = &CreateGameTypeObject<HcCeL3_3Watch>;
  creators[41] = &CreateGameTypeObject<HcCeL3_3Flowers>;
  creators[10] = &CreateGameTypeObject<HcCeL1_4Gate>;
  creators[15] = &CreateGameTypeObject<HcL3Glasses>;
  creators[29] = &CreateGameTypeObject<HcL7_4Medals>;
  creators[38] = &CreateGameTypeObject<HcCeL2_1Bottles>;
  for (int row = 0; row < kGameObjectTypeCount; ++row) factory.RegisterType(kGameTypeNames[row], creators[row]);
}
