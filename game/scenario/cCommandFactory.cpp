/*
 * Turns command names from the scripts into command objects. A static table pairs each name with a
 * creator function; the constructor copies the table into m_factory, and lookups, creation and
 * later additions or replacements all go through that registry. Instance hands out the one shared
 * factory under a lock, and GetCommandFactory is a shorthand for it.
 */
#include "scenario/cCommandFactory.h"

#include <algorithm>
#include <mutex>

#include "scenario/cAddInventory.h"
#include "scenario/cAskCmd.h"
#include "scenario/cChangeDialogCmd.h"
#include "scenario/cCommandCmd.h"
#include "scenario/cDialogCmd.h"
#include "scenario/cDropInventoryCmd.h"
#include "scenario/cIsInInventoryCmd.h"
#include "scenario/cAnimationCmd.h"
#include "scenario/cAnimationRndCmd.h"
#include "scenario/cCallCmd.h"
#include "scenario/cClick.h"
#include "scenario/cCompareVariableCmd.h"
#include "scenario/cDelayCmd.h"
#include "scenario/cEnableCmd.h"
#include "scenario/cEventCmd.h"
#include "scenario/cHintCmd.h"
#include "scenario/cIsVisibleCmd.h"
#include "scenario/cIspyCmd.h"
#include "scenario/cJourneyCmd.h"
#include "scenario/cLocationCmd.h"
#include "scenario/cMinigameCmd.h"
#include "scenario/cMusicCmd.h"
#include "scenario/cSetVariablesCmd.h"
#include "scenario/cShowCmd.h"
#include "scenario/cSoundCmd.h"
#include "scenario/cSoundEffectsCmd.h"
#include "scenario/cStateCmd.h"
#include "scenario/cSublocationCmd.h"
#include "scenario/cSwitchVariableCmd.h"
#include "scenario/cThreadCmd.h"

namespace {

// Both fields are plain pointers so that the table can be constexpr and be checked by the
// static_assert below.
struct sCommandRow {
  const char* name;
  cCommandFactory::Creator creator;
};

// The registration order.
constexpr sCommandRow kCommandRows[] = {
    {"changedialog", &NewCommand<cChangeDialogCmd>},
    {"dialog", &NewCommand<cDialogCmd>},
    {"ask", &NewCommand<cAskCmd>},
    {"addinventory", &NewCommand<cAddInventory>},
    {"dropinventory", &NewCommand<cDropInventoryCmd>},
    {"isininventory", &NewCommand<cIsInInventoryCmd>},
    {"click", &NewCommand<cClick>},
    {"disable", &NewCommand<cDisableCmd>},
    {"enable", &NewCommand<cEnableCmd>},
    {"hide", &NewCommand<cHideCmd>},
    {"isenabled", &NewCommand<cIsEnabledCmd>},
    {"isvisible", &NewCommand<cIsVisibleCmd>},
    {"show", &NewCommand<cShowCmd>},
    {"ispy", &NewCommand<cIspyCmd>},
    {"command", &NewCommand<cCommandCmd>},
    {"special", &NewCommand<cSpecialCmd>},
    {"compare_variable", &NewCommand<cCompareVariableCmd>},
    {"set_variables", &NewCommand<cSetVariablesCmd>},
    {"switch_variable", &NewCommand<cSwitchVariableCmd>},
    {"sound", &NewCommand<cSoundCmd>},
    {"sound_effects", &NewCommand<cSoundEffectsCmd>},
    {"music", &NewCommand<cMusicCmd>},
    {"animation", &NewCommand<cAnimationCmd>},
    {"animation_rnd", &NewCommand<cAnimationRndCmd>},
    {"delay", &NewCommand<cDelayCmd>},
    {"event", &NewCommand<cEventCmd>},
    {"location", &NewCommand<cLocationCmd>},
    {"game", &NewCommand<cMinigameCmd>},
    {"sublocation", &NewCommand<cSublocationCmd>},
    {"state", &NewCommand<cStateCmd>},
    {"journey", &NewCommand<cJourneyCmd>},
    {"thread", &NewCommand<cThreadCmd>},
    {"call", &NewCommand<cCallCmd>},
    {"hint", &NewCommand<cHintCmd>},
};
// Stops the build if a row lacks its name or creator. It does not compare rows with one another,
// so a name entered twice would pass unnoticed here.
static_assert(std::ranges::all_of(kCommandRows, [](const sCommandRow& row) { return row.name && row.creator; }),
              "every command row names its class's creator");

}  // namespace

// Rows are registered from top to bottom, so putting a new one in the middle changes the order in
// which the registry receives the names.
cCommandFactory::cCommandFactory() {
  for (const sCommandRow& row : kCommandRows) m_factory.Register(row.name, row.creator);
}

cCommandFactory* cCommandFactory::Instance() {
  // A mutex rather than a once-flag: a getter called after teardown must
  // still get a fresh factory, as every service's getter does.
  static std::mutex mutex;
  // Held across the whole singleton call, so two threads asking for the first time cannot both
  // create the factory. The lock ends with this function and does not cover what callers later do
  // with the pointer.
  std::lock_guard<std::mutex> lock(mutex);
  return cSingleton<cCommandFactory>::Instance();
}

// Looks the name up first and creates by the index found. There is no check in between, so an
// unknown name is left to m_factory.Create to handle.
cCommand* cCommandFactory::Create(const std::string& name) const { return m_factory.Create(m_factory.FindIndex(name)); }

int32_t cCommandFactory::FindIndex(const std::string& name) const { return m_factory.FindIndex(name); }

void cCommandFactory::Register(const std::string& name, Creator creator) { m_factory.Register(name, creator); }

// Unlike Register, this passes a result back, so the caller can tell whether the registry accepted
// the change.
bool cCommandFactory::Replace(const std::string& name, Creator creator) { return m_factory.Replace(name, creator); }

cCommandFactory* GetCommandFactory() { return cCommandFactory::Instance(); }
