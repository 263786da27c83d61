// The start-up loading form on the bench: its ten steps on the loading
// thread, what they leave behind, the complete handler once, and the close
// handler that ends the loop normally afterwards.
#include <gtest/gtest.h>

#include <string>

#include "foundation/cWin32Application.h"
#include "frontend/cBusyTask.h"
#include "frontend/cFormSlot.h"
#include "location/cScreenFade.h"
#include "platform/SdlWindow.h"
#include "scene/cPreloadCache.h"
#include "scene/cSceneManager.h"
#include "shell/FormsManager.h"
#include "shell/cGameStatistics.h"
#include "shell/cStartupLoadingForm.h"
#include "support/cGameBench.h"

namespace {

// The loading steps need fixtures from both folders on top of what the bench mounts by itself.
testsupport::sBenchOptions LoadingOptions() {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/frontend", std::string(MV_FIXTURES_DIR) + "/startup"};
  return options;
}

TEST(StartupLoadingFormTest, TenStepsBuildTheSharedObjectsThenTheHandlerRunsOnceAndClosingEndsTheLoop) {
  testsupport::cGameBench bench(LoadingOptions());
  ASSERT_TRUE(bench.Start());
  // Registered before the form starts, so that the main menu found after loading can be a plain
  // cGameForm.
  GetFormsManager()->SetScreenCreator(FormsManager::kMainMenu, MakeFormCreator<cGameForm>());
  int completed = 0;
  auto* form = new cStartupLoadingForm(false);
  form->SetCompleteHandler(SharedPtr<cObjectHandler>(MakeObjectHandler([&completed](cGameObject*) { ++completed; })));
  form->Resume();
  // Loading runs on its own thread, so the number of frames is not fixed. The loop ends as soon as
  // the handler has run, and the limit of 600 steps turns a stuck load into a failure instead of a
  // hang.
  for (int i = 0; i < 600 && completed == 0; ++i) bench.Step();
  ASSERT_EQ(completed, 1);
  EXPECT_EQ(form->GetTargetProgress(), 1.0f);
  // Another half second of frames would show a handler that runs a second time.
  bench.Run(0.5);
  EXPECT_EQ(completed, 1);

  FormsManager* forms = GetFormsManager();
  cGameObject* effect = forms->GetFormsParent();
  ASSERT_NE(effect, nullptr);
  cGameObject* cach = effect->FindChild("cach");
  ASSERT_NE(cach, nullptr) << "under the effect layer";
  // The object stays in the scene after loading but must not be drawn over the screens.
  EXPECT_FALSE(cach->IsVisible());
  EXPECT_NE(cach->FindChild("burst"), nullptr) << "loaded from \"ispy_complete\"";
  ASSERT_NE(GetWorkingForm(), nullptr);
  EXPECT_EQ(GetWorkingForm()->GetName(), "loading");
  EXPECT_EQ(GetWorkingForm()->GetParent(), bench.Scene()->GetDefaultCamera());
  EXPECT_NE(forms->GetScreen(FormsManager::kMainMenu), nullptr);
  EXPECT_NE(cScreenFade::Existing(), nullptr);
  EXPECT_NE(cGameStatistics::Existing(), nullptr);
  EXPECT_TRUE(GetPreloadCache()->GetEmitters().empty()) << "no \"i_spy_trail\" here";

  platform::sEvent close;
  close.type = platform::eEventType::WindowClose;
  // The event goes straight to the application, and only after loading is complete. It must
  // therefore count as a normal quit, with the startup flag below still false.
  GetWin32Application()->HandleEvent(close);
  EXPECT_TRUE(GetWin32Application()->IsQuitting());
  EXPECT_FALSE(cSplashScreen::WasClosedDuringStartup());
}

}  // namespace
