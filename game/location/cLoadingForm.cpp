#include "location/cLoadingForm.h"

void cLoadingForm::Show() {
  cGameForm::Show();
  // A scene without "progress" just shows.
  GetAnimation().Play("progress");
  GetMotion().Play("progress");
}
