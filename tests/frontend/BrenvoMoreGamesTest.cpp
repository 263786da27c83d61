/*
 * Tests the promo window from its XML description to its clickable links. A test writes vxqk.xml
 * into a folder made the current one, calls ReadConfig and goes on as far as it needs with
 * LoadPromo for the picture and ShowWindow, after which frames have to run before the form can be
 * used. Opened addresses are seen through the recorded xdg-open calls.
 */
#include "frontend/BrenvoMoreGames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FrontWindowTestSupport.h"
#include "foundation/FileSystem.h"
#include "frontend/cFormLoaderThread.h"
#include "scene/cCursorSystem.h"

namespace {

class BrenvoMoreGamesTest : public fwtest::FrontWindowTest {
 protected:
  void SetUp() override {
    StartWindows(1920, 1080, {"more_games.rscene"});
    // A fatal check inside StartWindows leaves only that function, so SetUp has to stop by itself.
    // m_previous is then still empty and TearDown changes no folder.
    if (HasFatalFailure()) return;
    m_previous = GetCurrentFolder();
    m_promoFolder = m_folder + "/game";
    std::filesystem::create_directories(m_promoFolder + "/promo");
    ChangeDirectory(m_promoFolder);
    // A static switch outlives the test, so TearDown turns it off again.
    cFormLoaderThread::SetBuildOnCallingThread(true);
  }
  void TearDown() override {
    cFormLoaderThread::SetBuildOnCallingThread(false);
    if (!m_previous.empty()) ChangeDirectory(m_previous);
    FrontWindowTest::TearDown();
  }
  void WriteConfig(const std::string& text) { std::ofstream(m_promoFolder + "/vxqk.xml") << text; }
  static std::string Config(const std::string& version, const std::string& links,
                            const std::string& root = "BrenvoMoreGames") {
    // The backslash in the path is expected back from GetImagePath as a slash, promo/pic.png.
    return "<" + root + " version=\"" + version + "\"><image>promo\\pic.png</image><links>" + links + "</links></" +
           root + ">";
  }
  void MakePicture() {
    const std::string command = "convert -size 400x300 xc:blue '" + m_promoFolder + "/promo/pic.png'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // The service with the current file read.
  BrenvoMoreGames* Read() {
    BrenvoMoreGames* promo = GetBrenvoMoreGames();
    promo->ReadConfig();
    return promo;
  }
  std::vector<std::string> Warnings() {
    std::vector<std::string> warnings;
    for (const auto& [level, line] : scenetest::LogCapture::Lines())
      if (line.find("vxqk") != std::string::npos) warnings.push_back(line);
    // Emptied on each call, so a case sees only its own warnings.
    scenetest::LogCapture::Lines().clear();
    return warnings;
  }
  cMoreGamesWindow* OpenWindow() {
    BrenvoMoreGames* promo = GetBrenvoMoreGames();
    promo->ShowWindow();
    Frames(60);
    return dynamic_cast<cMoreGamesWindow*>(promo->GetSlot().GetForm());
  }

  std::string m_previous;
  std::string m_promoFolder;
};

TEST_F(BrenvoMoreGamesTest, ReadsTheDescriptionFile) {
  EXPECT_FALSE(Read()->IsAvailable());
  EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "no file is no error";

  struct sCase {
    std::string version, root;
    bool accepted;
    std::vector<std::string> warnings;
  };
  const std::string bad = "Reading vxqk.xml: bad version number";
  // The accepted versions are no range: 0.5 and 1.2 pass, while 1.1 between them is refused. A
  // wrong root gives its own warning even with a good version.
  const sCase cases[] = {
      {"1.2", "BrenvoMoreGames", true, {}},
      {"0.5", "BrenvoMoreGames", true, {}},
      {"1.1", "BrenvoMoreGames", false, {bad}},
      {"2", "BrenvoMoreGames", false, {bad}},
      {"1.2", "Other", false, {"Reading vxqk.xml: bad file scheme, it's not an BrenvoMoreGames."}},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.root + " " + c.version);
    WriteConfig(Config(c.version, "", c.root));
    EXPECT_EQ(Read()->IsAvailable(), c.accepted);
    EXPECT_EQ(Warnings(), c.warnings);
  }

  WriteConfig(Config("1.2",
                     "<URL x=\"1\" y=\"2\" width=\"3\" height=\"4\">https://a.example/</URL>"
                     "<URL x=\"1\" width=\"0\" height=\"4\">https://zero.example/</URL>"
                     "<Other width=\"3\" height=\"4\">https://other.example/</Other>"
                     "<URL width=\"5\" height=\"6\">https://b.example/</URL>"));
  BrenvoMoreGames* promo = Read();
  // The zero-width URL and the Other element are left out, which leaves two links; a missing x
  // reads as 0.
  ASSERT_EQ(promo->GetLinks().size(), 2u);
  EXPECT_EQ(promo->GetLinks()[0].address, "https://a.example/");
  EXPECT_EQ(promo->GetLinks()[0].y, 2);
  EXPECT_EQ(promo->GetLinks()[1].x, 0);
  EXPECT_EQ(promo->GetImagePath(), "promo/pic.png");
}

TEST_F(BrenvoMoreGamesTest, AMissingPictureMakesItUnavailable) {
  WriteConfig(Config("1.2", ""));
  BrenvoMoreGames* promo = Read();
  promo->LoadPromo();
  EXPECT_FALSE(promo->IsAvailable());
  MakePicture();
  // Reading again undoes the failed load, so the service can become available once the picture
  // exists.
  promo = Read();
  promo->LoadPromo();
  EXPECT_TRUE(promo->IsAvailable());
  EXPECT_EQ(promo->GetPromoTextureName(), "pic");
}

TEST_F(BrenvoMoreGamesTest, TheWindowOpensItsLinks) {
  MakePicture();
  WriteConfig(Config("1.2",
                     "<URL x=\"0\" y=\"0\" width=\"100\" height=\"50\">https://games.example/a</URL>"
                     "<URL x=\"200\" y=\"200\" width=\"100\" height=\"100\">file:///etc/passwd</URL>"));
  BrenvoMoreGames* promo = Read();
  promo->LoadPromo();
  promo->ShowWindow();
  EXPECT_TRUE(promo->GetSlot().IsLoading()) << "built on a loader behind the working form";
  Frames(60);
  auto* window = dynamic_cast<cMoreGamesWindow*>(promo->GetSlot().GetForm());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetState(), gfsWorking);
  EXPECT_EQ(window->GetPictureWidth(), 400);
  ASSERT_EQ(window->GetLinkBoxes().size(), 2u);
  // The 400 x 300 picture is centred on the origin with y upwards. The link at (0, 0), 100 x 50,
  // therefore runs from x = -200 to -100 and from y = 150 down to 100.
  const cBox3& box = window->GetLinkBoxes()[0].box;
  EXPECT_EQ(box.min, cVector3(-200, 100, 0));
  EXPECT_EQ(box.max, cVector3(-100, 150, 2));

  ClickWorld(-150, 125);
  EXPECT_EQ(GetCursorSystem()->GetRequestedCursor(), "finger");
  EXPECT_EQ(Recorded("xdg-open", 1), std::vector<std::string>{"https://games.example/a|"});
  // The middle of the second link, which spans x 0 to 100 and y -50 to -150. Its file address has
  // a box but opens nothing, so the count stays at one.
  ClickWorld(50, -100);
  EXPECT_TRUE(fwtest::FrontWindowTest::Recorded("xdg-open").size() == 1u);
  ClickWorld(150, 125);
  EXPECT_EQ(GetCursorSystem()->GetRequestedCursor(), "cursor") << "over close";
  Frames(30);
  EXPECT_EQ(window->GetState(), gfsFinished);

  promo->ShowWindow();
  // The finished form stays in the slot and is shown again, with no second build.
  EXPECT_FALSE(promo->GetSlot().IsLoading());
  EXPECT_EQ(promo->GetSlot().GetForm(), window);
}

}  // namespace
