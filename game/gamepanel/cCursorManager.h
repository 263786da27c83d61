#pragma once
// The game's side of the mouse cursor, "cursor_manager": a scene object that
// the game panel hangs under the scene camera, so it draws in screen space
// over everything. It carries the held item's picture and the tooltip, lets
// objects follow the mouse, applies the cursor name requested for the frame
// and runs the misclick penalty (a slow mouse and a cursor animation for
// 3.3 s). The engine cursor itself belongs to cCursorSystem. Main thread
// only, except construction (on the game screen's loader thread).

#include <memory>
#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "gamepanel/cTooltipLabel.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectHandle.h"
#include "shell/GameScreenBases.h"

class cDeviceModel;
class cGamePanel;
struct cMatrix4;

class cCursorManager : public cGameObject, public cCursorManagerBase {
 public:
  static constexpr float kPenaltySeconds = 3.3f;
  static constexpr float kPenaltyMouseSpeed = 0.1f;

  cCursorManager(cGamePanel* owner, cGameObject* parent);
  ~cCursorManager() override;

  const char* GetTypeName() const override { return "cursor_manager"; }
  bool OnInput() override;
  void Draw() override;
  void Update(float dt) override;

  // Takes the picture over; small: the picture sits beside the mouse at 0.8.
  void SetCursorItem(cDeviceModel* picture, bool smallOffset, bool halfOutsideCloseups);
  void ClearCursorItem();
  cDeviceModel* GetCursorItem() const { return m_itemPicture.get(); }
  void SetTooltip(const std::u16string& text) override;
  const cTooltipLabel& GetTooltip() const { return m_tooltip; }
  void ShowSystemCursor(bool shown);
  void RequestCursorName(const std::string& name) override;
  // The game screen's name for the same request.
  void SetCursorName(const std::string& name) { RequestCursorName(name); }
  // Ignores every further request of this frame.
  void LockRequests() { m_requestLocked = true; }
  // A temporary engine cursor for the seconds; false when it has that name.
  bool SetCursor(const std::string& name, float seconds);
  void AttachObject(const cMatrix4& matrix, cGameObject* object) override;
  void DetachObject(cGameObject* object) override;
  void StartClickPenalty() override;
  void EndClickPenalty() override;

  bool IsCursorShown() const override { return m_cursorShown; }
  bool IsLocked() const override { return m_requestLocked; }
  float GetMisclickTime() const override { return m_penaltyTimer > 0.0f ? m_penaltyTimer : 0.0f; }
  bool IsPenaltyRunning() const { return m_penaltyRunning; }
  cGameObject* GetHotAnimation() const { return m_hotAnimation; }
  // The mouse point of this frame, clamped to the screen rectangle.
  cVector3 GetMousePoint() const { return cVector3(m_mouseX, m_mouseY, 0.0f); }
  // Scale factor the picture is drawn with now (item scale times the
  // half-size factor outside close-ups).
  float GetItemDrawScale() const;
  const cVector3& GetItemOffset() const { return m_itemOffset; }

 private:
  void LoadHotAnimation();
  void ApplyRequestedCursor();
  void UpdateHotAnimation();
  void RestoreMouseSpeed();
  bool IsCloseUpOpen() const;

  float m_mouseX = 0.0f;
  float m_mouseY = 0.0f;
  cGamePanel* m_owner = nullptr;
  std::vector<cGameObjectHandle> m_followers;
  std::unique_ptr<cDeviceModel> m_itemPicture;
  cGameObject* m_hotAnimation = nullptr;
  bool m_hotFinishing = false;
  cVector3 m_itemOffset{0.0f, 0.0f, 0.0f};
  float m_itemScale = 0.8f;
  float m_penaltyTimer = 0.0f;
  bool m_cursorShown = true;
  bool m_halfOutsideCloseups = false;
  bool m_requestLocked = false;
  // Explicit: a penalty started before any cursor name was set still ends.
  bool m_penaltyRunning = false;
  std::string m_savedCursorName;
  cTooltipLabel m_tooltip;
  std::string m_requestedCursorName;
};
