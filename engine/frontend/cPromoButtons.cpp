/*
 * Looks up promotional buttons by name below a form and gives each a click handler that reports a
 * token; the more-games handler then opens a link too. A button the form lacks is skipped, so
 * forms with either, both or none can be passed in.
 */
#include "frontend/cPromoButtons.h"

#include "frontend/ReportingAPI.h"
#include "frontend/cAppLinks.h"
#include "scene/cGameObject.h"
#include "scene/cObjectHandler.h"

cPromoButtons* GetPromoButtons() { return cPromoButtons::Instance(); }

cPromoButtons::cPromoButtons() { SingletoneBase::MoveToEnd(this); }

void cPromoButtons::OnMoreGames(cGameObject*) {
  GetReportingAPI()->Report(kTokenMoreGames);
  GetAppLinks()->OpenLink(cAppLinks::kMoreGames);
}

void cPromoButtons::Bind(cGameObject* form) {
  if (!form) return;
  if (cGameObject* button = form->FindChildRecursive("newsletter_qzm"))
    button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                            [](cGameObject*) { GetReportingAPI()->Report(kTokenNewsletter); })));
}

void cPromoButtons::BindOptions(cGameObject* form) {
  if (!form) return;
  Bind(form);
  // This handler keeps a raw this, so the singleton must outlive the bound form.
  if (cGameObject* button = form->FindChildRecursive("more_games"))
    button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                            [this](cGameObject* sender) { OnMoreGames(sender); })));
}
