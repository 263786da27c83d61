#pragma once
// Binds the more-games and newsletter buttons of a menu form to their links
// and analytics tokens. Stateless; destroyed last of the services.

#include "foundation/SingletoneBase.h"

class cGameObject;

class cPromoButtons : public cSingleton<cPromoButtons> {
 public:
  static constexpr int kTokenMoreGames = 1000010, kTokenNewsletter = 1000011;

  cPromoButtons();
  void OnMoreGames(cGameObject* sender);
  // "newsletter_qzm" anywhere below the form; nothing without a form.
  void Bind(cGameObject* form);
  // Bind, and "more_games" to OnMoreGames.
  void BindOptions(cGameObject* form);
};

cPromoButtons* GetPromoButtons();
