/*
 * Derives the screen rectangles and the data folder from a row of the platform table. The
 * constructor selects the PC row and SetPlatformIndex can switch it. The product id is put
 * together at its first request from the edition flag and the row selected then, so both must be
 * settled before that; a later switch does not change it.
 */
#include "shell/cBuildInfo.h"

#include "foundation/Log.h"
#include "shell/cEditionFlags.h"

namespace {

struct sBuildPlatformRow {
  const char* suffix;
  int width;
  int height;
  const char* dataSuffix;
};

// The retina row shares the iphone data.
constexpr sBuildPlatformRow kBuildPlatformRows[cBuildInfo::kPlatformCount] = {
    {"_mac", 1024, 768, "_mac"},          {"_iphone", 480, 320, "_iphone"},
    {"_retina", 960, 640, "_iphone"},     {"_ipad", 1024, 768, "_ipad"},
    {"_android_s", 480, 320, "_android_s"}, {"", 1024, 768, ""},
};

// Must stay the position of the "_retina" row, since GetHiResPrefix compares the selected index
// with it.
constexpr int kRetinaPlatform = 2;

}  // namespace

cBuildInfo::cBuildInfo() { SetPlatformIndex(kPcPlatform); }

bool cBuildInfo::SetPlatformIndex(int index) {
  // Tested before anything is written, so a refused index leaves the previous platform's fields
  // whole.
  if (index < 0 || index >= kPlatformCount) {
    DK_ERROR("cBuildInfo: no platform %d", index);
    return false;
  }
  const sBuildPlatformRow& row = kBuildPlatformRows[index];
  m_platformIndex = index;
  m_screenRect = {0, 0, row.width, row.height};
  m_deviceRect = m_screenRect;
  m_dataFolder = std::string("../data") + row.dataSuffix;
  // The build folder always follows this build's row.
  m_buildFolder = std::string("../build") + kBuildPlatformRows[kPcPlatform].suffix;
  return true;
}

std::string cBuildInfo::GetHiResPrefix() const {
  return m_platformIndex == kRetinaPlatform ? "retina_" : "";
}

const std::string& cBuildInfo::GetVersion() {
  static const std::string version = "1.0.0";
  return version;
}

const std::string& cBuildInfo::GetProductId() {
  // Built once: the id names files on disk and must not change within a run.
  static const std::string id =
      std::string(GetEditionFlags()->collectorsEdition ? "Morvantide2CE" : "Morvantide2") +
      kBuildPlatformRows[GetBuildInfo()->GetPlatformIndex()].suffix;
  return id;
}

cBuildInfo* GetBuildInfo() { return cBuildInfo::Instance(); }

const std::string& GetProductId() { return cBuildInfo::GetProductId(); }
