/*
 * Starts a default-built state with the shared default filter in force at that moment.
 */
#include "graphics/cSamplerState.h"

cSamplerState::cSamplerState() : filter(s_defaultFilter) {}
