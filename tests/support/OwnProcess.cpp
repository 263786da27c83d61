/*
 * Each call prints one line for the test listing when MV_LIST_OWN_PROCESS holds text, and returns
 * true so that a macro can run it as a static's initialiser.
 */
#include "support/OwnProcess.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

bool DeclareOwnProcessSuite(const char* suite) {
  const char* listing = std::getenv("MV_LIST_OWN_PROCESS");
  if (listing != nullptr && *listing != '\0') std::printf("own-process: %s\n", suite);
  return true;
}

bool DeclareNamedEntrySuite(const char* suite, const char* entry, int cost) {
  const char* listing = std::getenv("MV_LIST_OWN_PROCESS");
  if (listing != nullptr && *listing != '\0') std::printf("own-entry: %s %s %d\n", suite, entry, cost);
  return true;
}

}  // namespace testsupport
