#pragma once
// Decides when the game may ask the player to rate it, opens the rating
// window and keeps the answer in the shared profile data (block 0, version
// 0: level as i32, rated and declined as one byte each). A rate answer opens
// the rating page. Main thread only.

#include <functional>
#include <string>

#include "foundation/SingletoneBase.h"
#include "frontend/cProfileDataBlock.h"

class cRatingWindow;

class cRatePrompt : public cSingleton<cRatePrompt>, public cProfileDataBlock {
 public:
  static constexpr int kId = 0, kVersion = 0;
  static constexpr int kEventAnswer = 1000010;
  using Listener = std::function<void(int result)>;

  cRatePrompt();

  void SetListener(Listener listener) { m_listener = std::move(listener); }
  // Refused once rated, while a window is open, or when level is not -1 and
  // the prompt was shown for that level or a higher one already.
  bool Show(const std::u16string& text, Listener listener, int level);
  // Whatever was answered before; only an open window refuses it.
  bool ShowFromMenu();
  void OnAnswer(int result);

  void Load(const std::u16string& profileName, cStream& stream, int version) override;
  void Save(const std::u16string& profileName, cStream& stream) override;
  void Reset(const std::u16string& profileName) override;

  int GetLevel() const { return m_level; }
  bool IsRated() const { return m_rated; }
  bool IsDeclined() const { return m_declined; }
  bool IsShowing() const { return m_showing; }

 private:
  void OpenWindow(bool fromMenu);

  int m_level = -1;
  bool m_rated = false;
  bool m_declined = false;
  bool m_showing = false;
  Listener m_listener;
  bool m_opened = false;
};

cRatePrompt* GetRatePrompt();
