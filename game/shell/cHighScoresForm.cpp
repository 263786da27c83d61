/*
 * Builds a modal window from a scene resource, wires its one button and copies the score table
 * into numbered text rows. All of this happens in the constructor, so a score added later does not
 * reach a form already built.
 */
#include "shell/cHighScoresForm.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "resources/cResourceManager.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/cHighScores.h"

cHighScoresForm::cHighScoresForm(cGameObject* parent) : cModalForm("highscore_screen", nullptr) {
  if (cSceneResource* resource = cSceneResource::Find("high_scores")) {
    if (const cSceneNode* root = resource->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(resource);
  } else {
    DK_WARNING("High scores: scene \"high_scores\" is missing");
  }
  if (cGameObject* ok = FindChildByPath("back/ok"))
    ok->SetEventHandler("on_click",
                        SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { Hide(); })));
  FillRows();
  // Queued last, when the children, the click handler and the rows are complete.
  if (cSceneManager* scene = cSceneManager::Existing()) scene->PostDeferred(this, parent, nullptr);
}

void cHighScoresForm::FillRows() {
  cGameObject* back = FindChild("back");
  // A missing scene also ends here, since nothing was loaded to hold "back".
  if (!back) return;
  int row = 1;
  for (const auto& record : GetHighScores()->GetRecords()) {
    if (row > kMaxRows) break;
    const std::string number = std::to_string(row++);
    cGameObject* score = back->FindChild("high_scores_" + number);
    cGameObject* player = back->FindChild("player_" + number);
    // The row number has already advanced, so a record without its pair of objects is dropped:
    // without "player_3" the third record is not shown and the fourth still lands in row 4.
    if (!score || !player) continue;
    SetWideStringProperty(score, "text", IntToWideString(record.first));
    SetWideStringProperty(player, "text", record.second);
  }
}
