// The damaged-profile message on the real OK window: shown once, with the
// texts "profile_damaged_title" and "profile_damaged_text", for a damaged
// profile list and for a damaged player file.

#include <gtest/gtest.h>

#include "MessageWindowTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

const char kDamagedTexts[] = R"(<localization><group name="root"><group name="texts"><group name="common">
<group name="default"><group name="default">
<phrase name="profile_damaged_title" text="Damaged"/><phrase name="profile_damaged_text" text="Starting again"/>
</group></group></group></group></group></localization>)";

class ProfileDamagedMessageTest : public mwtest::MessageWindowTest {
 protected:
  void SetUp() override {
    StartWorld();
    CreateWindows();
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(kDamagedTexts));
    ASSERT_TRUE(GetTextManager()->LoadDocument(document.GetRoot(), "pc"));
    ForgetProfileFolders();
    m_engine = std::filesystem::path(m_folder) / "engine";
    std::filesystem::create_directories(m_engine);
    GetApplicationConfig()->SetString("engine_directory", m_engine.string());
  }
  void TearDown() override {
    MessageWindowTest::TearDown();
    ForgetProfileFolders();
  }
  cProfileManager* StartManager() {
    cProfileManager* profiles = GetProfileManager();
    profiles->Init([] { return std::make_unique<proftest::TestProfile>(); }, nullptr, 30, 1);
    return profiles;
  }

  std::filesystem::path m_engine;
};

TEST_F(ProfileDamagedMessageTest, TheOkWindowSaysSoOnce) {
  const std::string damagedFiles[] = {"profiles.data", MakeProfileFileName(u"Anna", true)};
  for (const std::string& damaged : damagedFiles) {
    SCOPED_TRACE(damaged);
    std::filesystem::remove_all(m_engine);
    std::filesystem::create_directories(m_engine);
    cProfileManager* profiles = StartManager();
    ASSERT_TRUE(profiles->CreateProfile(u"Anna"));
    ASSERT_TRUE(profiles->SelectProfile(u"Anna"));
    ASSERT_TRUE(profiles->GetCurrent()->Save());
    proftest::Bytes bytes = proftest::ReadBytes(m_engine / damaged);
    bytes.back() ^= 0x01;
    proftest::WriteBytes(m_engine / damaged, bytes);
    profiles->SwitchTo(nullptr, false);
    profiles->LoadIndex();
    EXPECT_NE(windows.ok->GetState(), gfsAppear);

    EXPECT_FALSE(profiles->ReportDamaged());
    EXPECT_EQ(windows.ok->GetState(), gfsAppear);
    EXPECT_EQ(Texts(windows.ok), "Damaged|Starting again");
    Press(mwtest::kReturn);
    Frames(60);
    ASSERT_NE(windows.ok->GetState(), gfsAppear);
    ASSERT_NE(windows.ok->GetState(), gfsWorking);
    EXPECT_TRUE(profiles->ReportDamaged());
    EXPECT_NE(windows.ok->GetState(), gfsAppear);
    EXPECT_TRUE(profiles->DeleteProfile(u"Anna"));
  }
}

}  // namespace
