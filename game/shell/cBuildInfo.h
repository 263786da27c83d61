#pragma once
// What the running build targets: its platform row (screen size, data
// folder), the folders, the hi-res picture prefix, the version and the
// product id, which names the configuration, the logs and the per-user folder.

#include <string>

#include "foundation/SingletoneBase.h"

// Left, top, width, height in pixels.
struct sBuildScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The visible screen in scene units, y upward: top is the larger y as
// GameMain writes it; readers take the min and max of top and bottom.
struct sSceneRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int MinY() const { return top < bottom ? top : bottom; }
  int MaxY() const { return top < bottom ? bottom : top; }
};

class cBuildInfo : public cSingleton<cBuildInfo> {
 public:
  // The platform rows: 0 mac, 1 iphone, 2 retina, 3 ipad, 4 android, 5 pc.
  static constexpr int kPlatformCount = 6;
  // This build.
  static constexpr int kPcPlatform = 5;

  cBuildInfo();

  // Recomputes every field but the scene rectangle from the platform row;
  // an index outside the table is refused (false, one log line).
  bool SetPlatformIndex(int index);
  int GetPlatformIndex() const { return m_platformIndex; }

  void GetScreenRect(sBuildScreenRect& out) const { out = m_screenRect; }
  void GetDeviceRect(sBuildScreenRect& out) const { out = m_deviceRect; }
  const std::string& GetDataFolder() const { return m_dataFolder; }
  const std::string& GetBuildFolder() const { return m_buildFolder; }
  std::string GetHiResPrefix() const;
  // "1.0.0".
  static const std::string& GetVersion();
  // Built on the first request from the edition flag and kept until exit.
  static const std::string& GetProductId();

  const sSceneRect& GetSceneRect() const { return m_sceneRect; }
  void SetSceneRect(const sSceneRect& rect) { m_sceneRect = rect; }

 private:
  int m_platformIndex = kPcPlatform;
  sBuildScreenRect m_screenRect;
  sBuildScreenRect m_deviceRect;
  std::string m_dataFolder;
  std::string m_buildFolder;
  sSceneRect m_sceneRect;
};

cBuildInfo* GetBuildInfo();
// The edition's product id (cBuildInfo::GetProductId).
const std::string& GetProductId();
