/*
 * Builds the options form from a scene, fills its boxes and sliders from the configuration when it
 * shows, and writes changes back from the controls' event handlers. Controls are looked up by path
 * when needed, except the widescreen box, which is kept in a member because several methods adjust
 * it. Show runs the Load methods after the base form's own Show. Update follows the screen between
 * small and large and adjusts the window mode boxes. The two volume flags gather changes from the
 * sliders and their buttons, and OnClose turns them into one report.
 */
#include "frontend/cGameOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cAppLinks.h"
#include "frontend/cPromoButtons.h"
#include "graphics/cDirectXGraphics.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

int g_optionsHideCursorChoice = 0;
int g_optionsHideWindowMode = 0;
int g_optionsNoWidescreen = 0;
// Starts at 1, so the low quality box stays hidden until other code sets another value; the three
// switches above start at 0, which is off.
int g_optionsHideLowQuality = 1;
// 255 has the bits 1, 2, 4 and 8 set, so by default every effect that OnLowQuality tests for is
// on.
int g_lowQualityEffects = 255;

namespace {

// The trailing slash lets Control append a name directly: "sound/plus" becomes
// "window_options/sound/plus".
constexpr const char* kOptionsPanel = "window_options/";

std::string OptionsConfigText(const char* key) { return GetApplicationConfig()->GetString(key); }
bool OptionsConfigBool(const char* key) { return ParseBoolValue(OptionsConfigText(key)); }
void StoreOptionsText(const char* key, const std::string& text) { GetApplicationConfig()->SetString(key, text); }
void StoreOptionsBool(const char* key, bool value) { StoreOptionsText(key, value ? "true" : "false"); }

// "%f" writes six decimals, so 0.7 is stored as "0.700000".
std::string OptionsFloatText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

bool IsOptionsBoxChecked(cGameObject* box) { return ParseBoolValue(GetStringProperty(box, "checked")); }
void SetOptionsBoxChecked(cGameObject* box, bool checked) {
  SetStringPropertyFromCString(box, "checked", checked ? "true" : "false");
}

// Without a device the screen counts as large: nothing forces full screen.
bool IsOptionsScreenLarge() {
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  return !graphics || graphics->IsLargeScreen();
}
// Without a device this is false, so a missing device does not by itself disable the widescreen
// box.
bool HasOptionsScreenAspect() {
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  return graphics && graphics->HasAspect();
}
// Resets the device with the settings it reports itself, so callers store the changed video keys
// before they call this.
void ApplyOptionsDisplayMode() {
  if (cDirectXGraphics* graphics = cDirectXGraphics::Existing()) graphics->Reset(graphics->GetSettings());
}

}  // namespace

// The base form gets no parent; a given parent goes to PostDeferred once the controls are bound.
// The scene has to be loaded before the Control lookups, since those search the children it
// creates.
cGameOptions::cGameOptions(const std::string& scene, cGameObject* parent)
    : cModalForm("Options Menu", nullptr),
      m_backSlot(GetEventSlot("back_to_mmenu")),
      m_helpSlot(GetEventSlot("help")),
      m_closeSlot(GetEventSlot("close")) {
  if (cSceneResource* resource = cSceneResource::Find(scene)) {
    if (const cSceneNode* root = resource->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(resource);
  } else {
    DK_WARNING("Options window: scene \"%s\" is missing", scene.c_str());
  }
  GetMotion().SetLoop("working", true);
  if (!IsOptionsScreenLarge()) {
    if (cGameObject* fullscreen = Control("fullscreen")) fullscreen->SetEnabled(false);
    // Records the state applied just above, so Update reacts to a later change of the screen and
    // not on its first call.
    m_largeScreen = false;
  }
  if ((m_widescreen = Control("widescreen"))) {
    Bind(m_widescreen, "on_click", &cGameOptions::OnWidescreen);
    // Stays off until UpdateWidescreenBox has looked at the window mode and the screen.
    m_widescreen->SetEnabled(false);
  }
  BindControls();
  if (cGameObject* achievements = Control("gc_of")) {
    achievements->SetVisible(true);
    Bind(achievements, "on_click", &cGameOptions::OnAchievements);
  }
  if (parent)
    if (cSceneManager* manager = cSceneManager::Existing()) manager->PostDeferred(this, parent, nullptr);
  GetPromoButtons()->BindOptions(this);
}

cGameObject* cGameOptions::Control(const std::string& name) const { return FindChildByPath(kOptionsPanel + name); }

// Wraps a member function in a handler object. The lambda holds a bare pointer to this form, so
// the handler must not be invoked after the form is gone. A null control is skipped, which lets
// callers pass the result of a lookup unchecked.
void cGameOptions::Bind(cGameObject* control, const char* event, void (cGameOptions::*handler)(cGameObject*)) {
  if (!control) return;
  control->SetEventHandler(event, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                      [this, handler](cGameObject* sender) { (this->*handler)(sender); })));
}

void cGameOptions::BindControls() {
  struct sOptionsControl {
    const char* path;
    const char* event;
    void (cGameOptions::*handler)(cGameObject*);
  };
  // A path such as "sound/plus" places the button directly under its slider. StepSlider depends on
  // this, as it takes the button's parent for the slider.
  static const sOptionsControl kControls[] = {
      {"sound", "on_change", &cGameOptions::OnSoundSlider},
      {"music", "on_change", &cGameOptions::OnMusicSlider},
      {"fullscreen", "on_click", &cGameOptions::OnFullscreen},
      {"hardware_cursor", "on_click", &cGameOptions::OnHardwareCursor},
      {"system_cursor", "on_click", &cGameOptions::OnSystemCursor},
      {"color_cursor", "on_click", &cGameOptions::OnColorCursor},
      {"help", "on_click", &cGameOptions::OnHelp},
      {"to_main_menu", "on_click", &cGameOptions::OnToMainMenu},
      {"low_quality", "on_click", &cGameOptions::OnLowQuality},
      {"close", "on_click", &cGameOptions::OnClose},
      {"sound/plus", "on_click", &cGameOptions::OnSoundPlus},
      {"sound/minus", "on_click", &cGameOptions::OnSoundMinus},
      {"music/plus", "on_click", &cGameOptions::OnMusicPlus},
      {"music/minus", "on_click", &cGameOptions::OnMusicMinus},
  };
  for (const sOptionsControl& control : kControls) Bind(Control(control.path), control.event, control.handler);
  // These three are searched for in the whole form and need not lie under the options panel.
  Bind(FindChildRecursive("support"), "on_click", &cGameOptions::OnSupport);
  Bind(FindChildRecursive("tell_a_friend"), "on_click", &cGameOptions::OnTellAFriend);
  Bind(FindChildRecursive("subscribe"), "on_click", &cGameOptions::OnSubscribe);
}

// A screen that is not large counts as full screen whatever is stored: with "video.window" true
// the result is false on a large screen and true on a small one.
bool cGameOptions::IsFullScreen() const { return !IsOptionsScreenLarge() || !OptionsConfigBool("video.window"); }

// The local copy holds a reference, so a handler that rebinds the slot while it runs is not
// destroyed under its own call. An unbound slot does nothing.
void cGameOptions::Raise(SharedPtr<cObjectHandler>& slot, cGameObject* form) {
  const SharedPtr<cObjectHandler> handler = slot;
  if (handler) handler->Invoke(form);
}

void cGameOptions::Show() {
  // Cleared on each showing, so the report in OnClose covers only the changes made since then.
  m_soundChanged = m_musicChanged = false;
  cModalForm::Show();
  LoadWindowMode();
  LoadCursorBoxes();
  LoadLowQuality();
  LoadSliders();
  cMatrix4 world = GetTransform().m_world;
  // Row 3 of the matrix holds the translation. Only its z is replaced, so the window keeps its x
  // and y.
  world.m[3][2] = -1000.0f;
  GetTransform().SetWorldMatrix(world);
  GetReportingAPI()->ReportEvent(kEventShown);
}

void cGameOptions::LoadWindowMode() {
  cGameObject* fullscreen = Control("fullscreen");
  if (g_optionsHideWindowMode == 1) {
    if (fullscreen) fullscreen->SetVisible(false);
    // This return also skips UpdateWidescreenBox, so hiding the window mode leaves the widescreen
    // box as it was.
    return;
  }
  const bool fullScreen = IsFullScreen();
  if (fullscreen) {
    SetOptionsBoxChecked(fullscreen, fullScreen);
    fullscreen->SetVisible(true);
  }
  UpdateWidescreenBox(fullScreen);
}

// In a window the box shows "false" while "video.widescreen" keeps its stored text, so the choice
// comes back with full screen. Where wide screen does not apply, the box is only disabled and its
// check mark stays untouched.
void cGameOptions::UpdateWidescreenBox(bool fullScreen) {
  if (!m_widescreen) return;
  if (g_optionsNoWidescreen == 1 || HasOptionsScreenAspect()) {
    m_widescreen->SetEnabled(false);
    return;
  }
  m_widescreen->SetEnabled(fullScreen);
  SetStringPropertyFromString(m_widescreen, "checked", fullScreen ? OptionsConfigText("video.widescreen") : "false");
}

void cGameOptions::LoadCursorBoxes() {
  cGameObject* hardware = Control("hardware_cursor");
  cGameObject* system = Control("system_cursor");
  cGameObject* color = Control("color_cursor");
  if (g_optionsHideCursorChoice == 1) {
    for (cGameObject* box : {hardware, system, color})
      if (box) box->SetVisible(false);
    return;
  }
  if (hardware) {
    StoreOptionsBool("system_cursor", false);
    SetOptionsBoxChecked(hardware, OptionsConfigBool("hardware_cursor"));
  }
  if (system) {
    StoreOptionsBool("hardware_cursor", false);
    SetOptionsBoxChecked(system, OptionsConfigBool("system_cursor"));
  }
  // One box stands for two keys: checked means the system cursor, unchecked the hardware cursor.
  // With "system_cursor" true, "hardware_cursor" is stored as "false" and the box is checked.
  if (color) {
    const bool systemCursor = OptionsConfigBool("system_cursor");
    StoreOptionsBool("hardware_cursor", !systemCursor);
    SetOptionsBoxChecked(color, systemCursor);
  }
}

void cGameOptions::LoadLowQuality() {
  cGameObject* box = Control("low_quality");
  if (!box) return;
  if (g_optionsHideLowQuality == 1) {
    box->SetVisible(false);
    return;
  }
  const std::string stored = OptionsConfigText("low_quality");
  // Compared as text and written only on a difference, so a box that already matches keeps its
  // property untouched.
  if (GetStringProperty(box, "checked") != stored) SetStringPropertyFromString(box, "checked", stored);
}

// Rounded: 0.7 is stored as 0.69999..., which must stay 70 and not become 69.
void cGameOptions::LoadSliders() {
  const long music = std::lround(double(ParseFloat(OptionsConfigText("music_volume"))) * 100);
  const long sound = std::lround(double(ParseFloat(OptionsConfigText("sound_volume"))) * 100);
  // The guard has to enclose both writes to "cur": a change event raised by them would otherwise
  // store the rounded percentage back and mark the volume as changed.
  m_loadingSliders = true;
  if (cGameObject* slider = Control("music")) SetStringPropertyFromString(slider, "cur", std::to_string(music));
  if (cGameObject* slider = Control("sound")) SetStringPropertyFromString(slider, "cur", std::to_string(sound));
  m_loadingSliders = false;
}

// Does its work only when the screen crosses between small and large. A change to small checks and
// disables the fullscreen box without touching "video.window", so a return to large shows the
// stored choice again.
void cGameOptions::Update(float dt) {
  cModalForm::Update(dt);
  const bool large = IsOptionsScreenLarge();
  if (large == m_largeScreen) return;
  const bool fullScreen = IsFullScreen();
  if (cGameObject* fullscreen = Control("fullscreen")) {
    fullscreen->SetEnabled(large);
    SetOptionsBoxChecked(fullscreen, fullScreen);
  }
  UpdateWidescreenBox(fullScreen);
  m_largeScreen = large;
}

// Hit-tests the fullscreen box itself on a new left press. The result is false in every case, so
// the press is not consumed.
bool cGameOptions::OnInput() {
  if (!GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0) || IsOptionsScreenLarge()) return false;
  cGameObject* fullscreen = Control("fullscreen");
  if (fullscreen && fullscreen->HitTestRecursive()) ShowMessageOkById("window_mode_title", "window_mode_text");
  return false;
}

// The configuration holds the inverse, so a checked box stores "video.window" as "false". The
// early return spares a device reset when the mode is already right, and the widescreen box is
// refreshed last because it depends on the new mode.
void cGameOptions::OnFullscreen(cGameObject* box) {
  const bool checked = IsOptionsBoxChecked(box);
  if (checked == IsFullScreen()) return;
  StoreOptionsBool("video.window", !checked);
  ApplyOptionsDisplayMode();
  UpdateWidescreenBox(checked);
}

void cGameOptions::OnWidescreen(cGameObject* box) {
  if (!box->IsEnabled()) return;
  const std::string checked = GetStringProperty(box, "checked");
  if (checked == OptionsConfigText("video.widescreen")) return;
  // The box's own text is stored, so the comparison above works on the same spelling the next
  // time.
  StoreOptionsText("video.widescreen", checked);
  ApplyOptionsDisplayMode();
}

void cGameOptions::OnSoundSlider(cGameObject* slider) {
  if (m_loadingSliders) return;
  m_soundChanged = true;
  // Turns a percentage into a fraction: "cur" of 70 gives 0.7. The divisor is 100.0 because an
  // integer division would give 0 for 70.
  StoreOptionsText("sound_volume", OptionsFloatText(ParseInt(GetStringProperty(slider, "cur")) / 100.0));
}

void cGameOptions::OnMusicSlider(cGameObject* slider) {
  if (m_loadingSliders) return;
  m_musicChanged = true;
  StoreOptionsText("music_volume", OptionsFloatText(ParseInt(GetStringProperty(slider, "cur")) / 100.0));
}

// Moves the slider that owns the button and keeps it within 0 to 100: 95 plus a step of 10 gives
// 100. Only "cur" is written here; storing the volume is the work of the slider's "on_change"
// handler.
void cGameOptions::StepSlider(cGameObject* button, int step, bool& changed) {
  changed = true;
  cGameObject* slider = button->GetParent();
  if (!slider) return;
  const int value = std::clamp(ParseInt(GetStringProperty(slider, "cur")) + step, 0, 100);
  SetStringPropertyFromString(slider, "cur", std::to_string(value));
}

void cGameOptions::OnHardwareCursor(cGameObject* box) {
  const bool checked = IsOptionsBoxChecked(box);
  if (checked == OptionsConfigBool("hardware_cursor")) return;
  // The other cursor key is cleared first, so the two are not both "true" between these writes.
  StoreOptionsBool("system_cursor", false);
  StoreOptionsBool("hardware_cursor", checked);
}

void cGameOptions::OnSystemCursor(cGameObject* box) {
  const bool checked = IsOptionsBoxChecked(box);
  if (checked == OptionsConfigBool("system_cursor")) return;
  StoreOptionsBool("hardware_cursor", false);
  StoreOptionsBool("system_cursor", checked);
}

// Writes the two keys as opposites, so after a click exactly one of them is "true".
void cGameOptions::OnColorCursor(cGameObject* box) {
  const bool checked = IsOptionsBoxChecked(box);
  StoreOptionsBool("hardware_cursor", !checked);
  StoreOptionsBool("system_cursor", checked);
}

void cGameOptions::OnLowQuality(cGameObject* box) {
  const std::string checked = GetStringProperty(box, "checked");
  if (checked == OptionsConfigText("low_quality")) return;
  const bool low = ParseBoolValue(checked);
  if (g_lowQualityEffects & 8)
    if (cDirectXGraphics* graphics = cDirectXGraphics::Existing()) graphics->SelectTextureFormat(!low);
  if (g_lowQualityEffects & 1) {
    StoreOptionsText("video.width", low ? "800" : "1024");
    StoreOptionsText("video.height", low ? "600" : "768");
  }
  if (g_lowQualityEffects & 2) StoreOptionsText("video.syncinterval", low ? "0" : "1");
  // Mask 3 covers bits 1 and 2, screen size and sync, so one reset serves both. A value of 8 has
  // neither bit and causes no reset.
  if (g_lowQualityEffects & 3) ApplyOptionsDisplayMode();
  if (g_lowQualityEffects & 4) GetCursorSystem()->SetHardwareCursor(low);
  StoreOptionsText("low_quality", checked);
}

void cGameOptions::OnClose(cGameObject*) {
  const int state = GetState();
  // In any other state, such as while the window is closing, a click neither reports nor raises
  // "close".
  if (state != gfsAppear && state != gfsWorking) return;
  if (m_soundChanged || m_musicChanged)
    GetReportingAPI()->Report(m_soundChanged && m_musicChanged ? kTokenBothChanged
                              : m_musicChanged                 ? kTokenMusicChanged
                                                               : kTokenSoundChanged);
  Hide();
  // Raised after Hide, so the owner's handler runs when closing has already been requested.
  Raise(m_closeSlot, this);
}

void cGameOptions::OnSupport(cGameObject*) {
  const std::string link = WideToString(GetTextManager()->GetText("tell_a_friend/support"));
  GetReportingAPI()->Report(kTokenSupport);
  GetReportingAPI()->ReportCustomEvent(true, "Support tapped", "", "");
  OpenAppAddress(link);
}

// Goes through OnClose, so the volume report and the owner's "close" handler run as they do for
// the close button.
void cGameOptions::OnTellAFriend(cGameObject* sender) {
  GetReportingAPI()->Report(kTokenTellAFriend);
  OnClose(sender);
}

void cGameOptions::OnSubscribe(cGameObject*) {
  DK_LOG("cGameOptions::OnSubscribe");
  GetReportingAPI()->Report(kTokenSubscribe);
}

void cGameOptions::OnAchievements(cGameObject*) { GetReportingAPI()->Report(kTokenAchievements); }
