/*
 * Runs the hint charge of the game panel as a state machine, together with the doll whose look
 * follows the level. UpdateCharge moves from start through charging and charge complete to ready,
 * mostly by polling whether a clip still plays; UseHint sets the spent state, from which the
 * charge starts again. SetLevel prepares the old and the new doll and plays an artifact model, and
 * UpdateArtifact swaps the looks near the end of that clip. SaveState and LoadState pack the
 * charge, the level and the doll's absence into one short text. Scene objects are held by handle
 * and looked up at each use, as they may be gone.
 */
#include "gamepanel/GamePanelMascot.h"

#include <algorithm>
#include <charconv>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"

namespace {

constexpr const char* kMascotProgressClip = "hint_progress";
constexpr const char* kMascotShowTextClip = "hint_show_text";
constexpr const char* kMascotUseClip = "hint_use";
constexpr const char* kMascotExchangeClip = "doll_exchange";
constexpr const char* kMascotArtifactClip = "artifacts";

const char* MascotLook(int level) {
  // The table needs one entry per level, since the range check uses kLevelCount. Out of range
  // gives an empty look; SetLevel relies on that when it asks for level -1 as the one before 0.
  static const char* const looks[] = {"", "doll_nude", "doll_cloack", "doll_shield", "doll_sword"};
  return level >= 0 && level < GamePanelMascot::kLevelCount ? looks[level] : "";
}

const char* MascotArtifactModel(int level) {
  // Levels 0 and 1 have no artifact, so PlayArtifactAnimation changes the doll at once for them.
  static const char* const models[] = {nullptr, nullptr, "artifacts_cloak_anim", "artifacts_shield_anim",
                                       "artifacts_sword_anim"};
  return level >= 0 && level < GamePanelMascot::kLevelCount ? models[level] : nullptr;
}

int ClampMascotLevel(int level) { return std::clamp(level, 0, GamePanelMascot::kLevelCount - 1); }

// The level after the ':', clamped; digits beyond an int still mean "above 4".
int ReadMascotLevel(const std::string& text, size_t colon) {
  if (colon == std::string::npos) return 0;
  const char* start = text.data() + colon + 1;
  const char* end = text.data() + text.size();
  // from_chars does not accept a leading '+', so it is skipped here.
  if (start < end && *start == '+') ++start;
  long long value = 0;
  const auto result = std::from_chars(start, end, value);
  // On overflow no value is stored, so the sign alone decides which end of the range is meant.
  if (result.ec == std::errc::result_out_of_range) return *start == '-' ? 0 : GamePanelMascot::kLevelCount - 1;
  if (result.ec != std::errc()) return 0;
  return static_cast<int>(std::clamp<long long>(value, 0, GamePanelMascot::kLevelCount - 1));
}

cGameObjectHandle MascotHandleOf(cGameObject* object) { return object ? object->GetHandle() : cGameObjectHandle(); }

// Plays the clip and leaves it resting at its end.
void RestMascotClipAtEnd(cGameObject* object, const std::string& name) {
  PlayAnimation(object, name);
  SetAnimationToEnd(object, name);
  StopAnimation(object, name);
}

// Plays the clip and stops it at once: its start pose.
void RestMascotClipAtStart(cGameObject* object, const std::string& name) {
  PlayAnimation(object, name);
  StopAnimation(object, name);
}

// The decimal number at the start of the text, whatever the locale; 0
// without digits.
float ReadMascotNumber(const std::string& text) {
  float value = 0.0f;
  // Parsing stops at the first character that is not part of the number, so "0.500000:3" gives
  // 0.5; LoadState passes such text with the level still attached. A number too large for a float
  // gives 0 as well.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return 0.0f;
  return value;
}

// As "%f" in the C locale.
std::string FormatMascotProgress(float value) {
  // The longest float in this form takes 47 characters (sign, 39 digits, point and 6 decimals), so
  // the conversion fits and its result is not checked.
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  return std::string(digits, result.ptr);
}

}  // namespace

GamePanelMascot::GamePanelMascot(const std::string& name, cGameObject* parent, cGameObject* hintArea)
    : cGameObject(name, parent), m_chargeObject(MascotHandleOf(hintArea)) {
  // Without a hint area the three handles stay empty, and CanUseHint then answers true.
  if (hintArea) {
    m_doll = MascotHandleOf(hintArea->FindChildRecursive("doll_parent"));
    m_oldDoll = MascotHandleOf(hintArea->FindChildRecursive("disappearing_doll_parent"));
  }
}

GamePanelMascot::~GamePanelMascot() {
  // The artifact is created under the game panel, not under this object, so it would not go away
  // with the mascot's own children.
  if (cGameObject* artifact = m_artifactObject.Get()) artifact->DeleteLater();
}

bool GamePanelMascot::CanUseHint() const {
  cGameObject* area = m_chargeObject.Get();
  // Without a visible hint area there is no charge to wait for, so the hint is allowed. Otherwise
  // it is allowed as soon as the charge is full, even while the text clip still plays.
  if (!area || !area->GetProperties().IsEffectiveVisible()) return true;
  return m_chargeState == kChargeComplete || m_chargeState == kReady;
}

// Called before another clip is put on the hint area. The idle timer was set to 0 when the idle
// clip began, so after a cancel the next ready state starts an idle clip without a delay.
void GamePanelMascot::CancelIdle() {
  if (m_currentIdle.empty()) return;
  StopAnimation(m_chargeObject.Get(), m_currentIdle);
  m_currentIdle.clear();
}

void GamePanelMascot::UseHint(bool sendDollAway) {
  CancelIdle();
  m_chargeState = kSpent;
  PlayAnimation(m_chargeObject.Get(), kMascotUseClip);
  PlayAnimation(m_doll.Get(), sendDollAway ? "hint" : "just_hint");
  // Remembered until the charge is full again, when UpdateCharge plays "emergence" to bring the
  // doll back.
  m_dollAway = sendDollAway;
}

void GamePanelMascot::SetChargeDuration(float seconds) {
  m_chargeDuration = seconds;
  SetAnimationLength(m_chargeObject.Get(), kMascotProgressClip, seconds);
}

void GamePanelMascot::CompleteHintCharge() {
  CancelIdle();
  cGameObject* area = m_chargeObject.Get();
  if (area) {
    area->GetMotion().SetForwardIfCurrent(kMascotProgressClip, true);
    area->GetAnimation().SetForwardIfCurrent(kMascotProgressClip, true);
  }
  SetAnimationLength(area, kMascotProgressClip, m_chargeDuration);
  RestMascotClipAtEnd(area, kMascotProgressClip);
  RestMascotClipAtEnd(area, kMascotShowTextClip);
  // The text clip is already at rest, so the next UpdateCharge goes straight on to kReady.
  m_chargeState = kChargeComplete;
}

void GamePanelMascot::RestartHintCharge() {
  CancelIdle();
  RestMascotClipAtStart(m_chargeObject.Get(), kMascotProgressClip);
  // The clip is only posed at its start; the next UpdateCharge plays it and enters kCharging.
  m_chargeState = kStartCharge;
}

// The charge waits while the strategy guide overlay or the panel's menu is open.
bool GamePanelMascot::IsPauseRequested() const {
  GameMainForm* screen = GetGameMainForm();
  if (!screen) return false;
  FormsManager* forms = GetFormsManager();
  if (forms && forms->IsStrategyGuideOverlay()) return true;
  cGamePanelBase* panel = screen->GetPanel();
  return panel && panel->IsMenuOpen();
}

void GamePanelMascot::Update(float dt) {
  UpdateCharge(dt);
  UpdateArtifact();
  cGameObject::Update(dt);
}

void GamePanelMascot::UpdateCharge(float dt) {
  cGameObject* area = m_chargeObject.Get();
  switch (m_chargeState) {
    case kStartCharge:
      m_chargeState = kCharging;
      PlayAnimation(area, kMascotProgressClip);
      break;
    case kCharging: {
      const bool pause = IsPauseRequested();
      if (!m_paused && pause) {
        StopAnimation(area, kMascotProgressClip);
        m_paused = true;
      } else if (m_paused && !pause) {
        ResumeAnimation(area, kMascotProgressClip);
        m_paused = false;
      }
      // m_paused has to be tested first: the paused clip is stopped and would otherwise pass for a
      // finished charge.
      if (m_paused || IsAnimationPlaying(area, kMascotProgressClip)) break;
      m_chargeState = kChargeComplete;
      PlayAnimation(area, kMascotShowTextClip);
      if (m_dollAway) {
        PlayAnimation(m_doll.Get(), "emergence");
        m_dollAway = false;
      }
      break;
    }
    case kChargeComplete:
      if (!IsAnimationPlaying(area, kMascotShowTextClip)) m_chargeState = kReady;
      break;
    case kReady:
      UpdateReady(dt);
      break;
    case kSpent:
      // The charge begins anew once the use clip has ended; starting it earlier would put two
      // clips on the hint area at once.
      if (!IsAnimationPlaying(area, kMascotUseClip)) m_chargeState = kStartCharge;
      break;
    default:
      break;
  }
}

void GamePanelMascot::UpdateReady(float dt) {
  cGameObject* area = m_chargeObject.Get();
  if (!m_currentIdle.empty()) {
    if (IsAnimationPlaying(area, m_currentIdle)) return;
    m_currentIdle.clear();
    // The next delay is drawn when an idle clip ends, kIdleBaseDelay plus or minus up to
    // kIdleDelaySpread, and starts to count down in the following frame.
    m_idleTimer = RandomRange(-kIdleDelaySpread, kIdleDelaySpread) + kIdleBaseDelay;
  } else if (m_idleTimer <= 0.0001f) {
    m_currentIdle = m_idleAnimations[RandomInRange(0, static_cast<unsigned>(m_idleAnimations.size()))];
    m_idleTimer = 0.0f;
    PlayAnimation(area, m_currentIdle);
  } else {
    m_idleTimer -= dt;
  }
}

bool GamePanelMascot::IsArtifactAnimationPlaying() const {
  cGameObject* artifact = m_artifactObject.Get();
  return artifact && artifact->IsVisible() &&
         (artifact->GetAnimation().IsPlaying(kMascotArtifactClip) || artifact->GetMotion().IsPlaying(kMascotArtifactClip));
}

void GamePanelMascot::UpdateArtifact() {
  cGameObject* artifact = m_artifactObject.Get();
  if (!artifact) return;
  // The exchange starts at 95% of the artifact clip, so it overlaps the clip's tail. m_lookApplied
  // keeps it from starting again in the frames that remain.
  if (!m_lookApplied && GetAnimationProgress(artifact, kMascotArtifactClip) >= 0.95f) ChangeLook();
  if (artifact->GetAnimation().IsPlaying(kMascotArtifactClip) || artifact->GetMotion().IsPlaying(kMascotArtifactClip))
    return;
  artifact->DeleteLater();
  m_artifactObject.Reset();
  // Covers a clip that ended without a frame seeing it at 95% or later: the new look is then set
  // without the exchange.
  if (!m_lookApplied) ApplyLook();
}

void GamePanelMascot::ApplyLook() {
  // Set even when the doll is gone, so that UpdateArtifact does not try again.
  m_lookApplied = true;
  if (cGameObject* doll = m_doll.Get()) doll->SetProperty("source", MascotLook(m_level));
}

void GamePanelMascot::PlayExchange() {
  PlayAnimation(m_oldDoll.Get(), kMascotExchangeClip);
  PlayAnimation(m_doll.Get(), kMascotExchangeClip);
}

void GamePanelMascot::ChangeLook() {
  // SetLevel has already given both dolls their looks, so playing the two clips is enough here.
  if (m_doll && m_oldDoll) {
    PlayExchange();
    m_lookApplied = true;
  } else {
    ApplyLook();
  }
}

void GamePanelMascot::SetLevel(int level, bool quick) {
  m_level = ClampMascotLevel(level);
  if (quick) {
    ApplyLook();
    return;
  }
  // For level 3 the old doll gets the look of level 2, "doll_cloack", and the new one
  // "doll_shield", both held at the start of the exchange. The old look is taken from the level
  // below, whichever level was set before.
  if (cGameObject* oldDoll = m_oldDoll.Get()) {
    oldDoll->SetProperty("source", MascotLook(m_level - 1));
    RestMascotClipAtStart(oldDoll, kMascotExchangeClip);
  }
  if (cGameObject* doll = m_doll.Get()) {
    doll->SetProperty("source", MascotLook(m_level));
    RestMascotClipAtStart(doll, kMascotExchangeClip);
  }
  // Must come before the call below, which sets the flag to true when there is no artifact. Set
  // afterwards, it would stay false with no artifact left for UpdateArtifact to finish.
  m_lookApplied = false;
  PlayArtifactAnimation(m_level);
}

void GamePanelMascot::PlayArtifactAnimation(int level) {
  // An artifact still playing for an earlier level is dropped, so at most one is held at a time.
  if (cGameObject* previous = m_artifactObject.Get()) previous->DeleteLater();
  m_artifactObject.Reset();
  const char* modelName = MascotArtifactModel(level);
  cSceneResource* model = modelName ? cSceneResource::Find(modelName) : nullptr;
  cGameObject* artifact = nullptr;
  if (model) {
    // Climbs to the nearest "game_panel" above the mascot; if there is none, the topmost ancestor
    // becomes the artifact's parent.
    cGameObject* panel = GetParent();
    while (panel && panel->GetParent() && std::string(panel->GetTypeName()) != "game_panel") panel = panel->GetParent();
    if (const cSceneNode* root = model->GetRootNode())
      artifact = GetSceneManager()->CreateObjectNamed(root, std::string("doll artifact animation ") + modelName, panel);
    cResourceManager::ReleaseResource(model);
  }
  // With no model for the level, or none that could be built, the doll changes at once, so the
  // level change still shows.
  if (!artifact) {
    PlayExchange();
    ApplyLook();
    return;
  }
  // Only the depth is taken from the hint area; x and y stay 0, so the artifact's place on screen
  // comes from its own model.
  cMatrix4 world;
  if (cGameObject* area = m_chargeObject.Get()) world.SetTranslation(0.0f, 0.0f, area->GetTransform().m_world(3, 2));
  artifact->GetTransform().SetWorldMatrix(world);
  PlayAnimation(artifact, kMascotArtifactClip);
  m_artifactObject = artifact->GetHandle();
}

std::string GamePanelMascot::SaveState() const {
  // The text is 'a' or 'n' for the doll being away or not, a state letter and the level. Half
  // charged at level 2 gives "nf0.500000:2", ready at level 3 gives "ni:3".
  std::string text(1, m_dollAway ? 'a' : 'n');
  if (m_chargeState == kCharging) {
    text += 'f' + FormatMascotProgress(GetAnimationProgress(m_chargeObject.Get(), kMascotProgressClip));
  } else {
    // 'e' stands for the start and spent states alike; LoadState restarts the charge for it, so a
    // use clip in progress is not resumed.
    text += m_chargeState == kChargeComplete ? 'r' : m_chargeState == kReady ? 'i' : 'e';
  }
  text += ':' + std::to_string(m_level);
  DK_LOG("Mascot: Saving state: \"%s\"", text.c_str());
  return text;
}

void GamePanelMascot::LoadState(const std::string& text) {
  DK_LOG("Mascot: Loading state from \"%s\"", text.c_str());
  // A text too short to hold both letters, such as an empty one, gives a full charge and leaves
  // the level and look as they are.
  if (text.size() < 2) {
    CompleteHintCharge();
    return;
  }
  const size_t colon = text.find(':');
  m_level = ReadMascotLevel(text, colon);
  // Sets the look directly, without SetLevel, so that loading does not play an artifact or an
  // exchange.
  ApplyLook();
  m_dollAway = text[0] == 'a';
  switch (text[1]) {
    case 'f': {
      RestartHintCharge();
      // Replaces the kStartCharge just set: with that state the next UpdateCharge would play the
      // clip anew over the progress restored below.
      m_chargeState = kCharging;
      // A progress outside 0..1 (a damaged save) is taken to the nearest end.
      const float progress = std::clamp(ReadMascotNumber(text.substr(2)), 0.0f, 1.0f);
      PlayAnimation(m_chargeObject.Get(), kMascotProgressClip);
      SetAnimationProgress(m_chargeObject.Get(), kMascotProgressClip, progress);
      // Puts the doll in the pose it has after leaving, from which "emergence" brings it back when
      // the charge is full.
      if (m_dollAway) RestMascotClipAtEnd(m_doll.Get(), "hint");
      break;
    }
    // Both letters load as kChargeComplete; the difference between them vanishes at the next
    // UpdateCharge.
    case 'i':
    case 'r':
      CompleteHintCharge();
      break;
    // 'e' and unknown letters begin with an empty charge.
    default:
      RestartHintCharge();
      break;
  }
}
