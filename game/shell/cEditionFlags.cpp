/*
 * Gives access to the single shared object that holds the edition flag.
 */
#include "shell/cEditionFlags.h"

cEditionFlags* GetEditionFlags() { return cEditionFlags::Instance(); }
