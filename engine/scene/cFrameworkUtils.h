#pragma once
// Engine start-up from the "game_config" resource, and the choice of the
// localisation to mount.

#include <string>

class cCameraView;

class cXmlNode;

namespace cFrameworkUtils {

// Reads "game_config" and feeds its sections, in document order, to the text
// tables (with the platform group list), the text renderer's switches and
// fonts, the language and the cursor definitions. Without "game_config" the
// program ends with a fatal log line.
void InitEngine(const std::string& groups);
// One child element of the game_config root; other names are ignored.
void ApplyConfigSection(const cXmlNode& section, const std::string& groups);

// prefix + "localization." + language when the working folder holds it, else
// prefix + "localization.en" when present, else prefix + "localization";
// the choice is recorded for GetWallpapersPack.
std::string SelectLocalization(const std::string& prefix);

}  // namespace cFrameworkUtils

using cFrameworkUtils::InitEngine;
using cFrameworkUtils::SelectLocalization;

// The scene camera's view of the game's picture: an orthographic width x
// height rectangle centred on the origin, y up, seen from (0, 0, -1800)
// towards the origin. Scene files are laid out in these units.
void SetSceneCameraView(cCameraView& view, float width, float height);
