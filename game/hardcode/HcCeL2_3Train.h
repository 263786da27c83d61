#pragma once
// A row of icons ("c_icon_N" click areas, pictures "icon_N_M"), each
// showing one of its five pictures. A click moves an icon on to its next
// picture with a 0.2 s cross-fade; when every icon shows its winning
// picture (1, 5, 2, 5 from the start 4, 4, 4, 4) the location gets
// "train_complete". The skip button stays and skipping does nothing.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cAnimatorPair.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

// m_object is the click area, m_position the picture shown (1-based, 0 none).
struct IconRecord : cHcPiece {
  std::vector<cGameObject*> m_pictures;
};

class HcCeL2_3Train : public cHardcodeLogic {
 public:
  enum eState { kIdle = 0, kFading = 1, kSolved = 2 };
  // The fixed start and winning tables cover four icons; further ones are
  // not bound.
  static constexpr size_t kMaxIcons = 4;
  static constexpr int kPictureCount = 5;
  static constexpr float kFadeSeconds = 0.2f;

  HcCeL2_3Train(const std::string& name, cGameObject* parent);
  ~HcCeL2_3Train() override;
  const char* GetTypeName() const override { return "hc_ce_l2_3_train"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void GetState(std::string& state) override { state = HcPositionsText(m_state == kSolved, m_icons); }
  void SetState(const std::string& state) override;

  int GetTrainState() const { return m_state; }
  const std::vector<IconRecord>& GetIcons() const { return m_icons; }

 private:
  void BindIcons();
  void ShowIconPosition(size_t icon);
  void AdvanceIcon(size_t icon);
  // The fade of picture `picture` (1-based) of the icon; a picture the icon
  // lacks leaves the animator empty and stopped.
  void BuildFade(cKeyFrameAnimator& animator, const IconRecord& icon, int picture, bool fadeIn);
  bool IsSolved() const;

  std::vector<IconRecord> m_icons;
  cAnimatorPair m_fades;
  std::vector<int> m_winning{1, 5, 2, 5};
  std::vector<int> m_start{4, 4, 4, 4};
  bool m_bound = false;
  int m_state = kIdle;
  cSoundRef m_clickSound;
  cSoundRef m_finalSound;
};
