// The OpenGL stack stays loaded for the whole process: a library of it that
// was unloaded before exit would leave its allocations to the leak checker
// without a name, and no suppression could match them.

#include <gtest/gtest.h>

#include <link.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/GlContext.h"

using namespace platform;

namespace {

std::set<std::string> MappedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

}  // namespace

TEST(GlContextTest, TwoWindowsMadeAndDestroyedInTurnLeaveEveryLibraryOfTheStackMapped) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::set<std::string> withContext;
  for (int window = 0; window < 2; ++window) {
    cGlContext context;
    ASSERT_TRUE(context.Create(nullptr, 64, 64)) << context.Error();
    if (window == 0) withContext = MappedLibraries();
  }
  const std::set<std::string> after = MappedLibraries();
  for (const std::string& name : withContext) EXPECT_TRUE(after.count(name)) << name << " was unloaded";
}
