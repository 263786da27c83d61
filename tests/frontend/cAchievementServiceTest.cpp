/*
 * Feeds hand-made progress blocks to the achievement service and compares the reports it sends and
 * the bytes it saves. A completed name is reported when it is not yet among the reported names,
 * which are stored with the progress from version 1 on and otherwise remembered by the service.
 * The stored play time chooses the parameter that a report carries.
 */
#include "frontend/cAchievementService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontWindowTestSupport.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"

namespace {

struct sProgressData {
  std::vector<std::string> completed;
  std::vector<std::pair<std::string, uint32_t>> values;
  std::vector<std::string> reported;
};

// Builds the stored layout: the completed names, a count followed by name and value pairs, then
// the reported names if wanted. The stream is rewound so that a reader starts at the first byte.
cMemoryStream ProgressBlock(const sProgressData& data, bool withReported) {
  cMemoryStream s;
  StreamWriteStringVector(s, data.completed);
  StreamWriteU32(s, uint32_t(data.values.size()));
  for (const auto& [name, value] : data.values) {
    StreamWriteString(s, name);
    StreamWriteU32(s, value);
  }
  if (withReported) StreamWriteStringVector(s, data.reported);
  s.Seek(0, cStream::soBegin);
  return s;
}

std::vector<uint8_t> ProgressBytes(const cMemoryStream& s) { return {s.GetData(), s.GetData() + s.GetSize()}; }

class AchievementServiceTest : public fwtest::FrontWindowTest {
 protected:
  void SetUp() override {
    StartWindows(1920, 1080, {});
    if (HasFatalFailure()) return;
    service = GetAchievementService();
  }
  // A version 0 block has no reported names, so any given in the data are left out.
  void Load(const sProgressData& data, int version) {
    cMemoryStream block = ProgressBlock(data, version > 0);
    service->Load(u"", block, version);
  }
  void SetStoredPlayTime(float seconds) {
    cMemoryStream s;
    // The float's four bytes are written as they are; nothing is converted to an integer.
    s.WriteUInt32(&seconds);
    s.Seek(0, cStream::soBegin);
    GetReportingAPI()->GetPlayTimeBlock().Load(u"", s, 0);
  }
  cAchievementService* service = nullptr;
};

TEST_F(AchievementServiceTest, LoadReportsNewCompletionsAndSavesWhatItRead) {
  // "a" is already reported, so only "b" is sent as a completion, while the three values are each
  // reported.
  Load({{"a", "b"}, {{"x", 5}, {"y", 0xFFFFFFFF}, {"z", 1}}, {"a"}}, 1);
  EXPECT_EQ(TakeFullReports(), (std::vector<std::string>{"Progress|Under 30=b", "Progress Value", "Progress Value",
                                                         "Progress Value"}));
  cMemoryStream saved;
  service->Save(u"", saved);
  // The saved block differs from the loaded one in a single point: "b" has joined the reported
  // names.
  EXPECT_EQ(ProgressBytes(saved),
            ProgressBytes(ProgressBlock({{"a", "b"}, {{"x", 5}, {"y", 0xFFFFFFFF}, {"z", 1}}, {"a", "b"}}, true)));
  EXPECT_EQ(service->GetValues().at("y"), -1);
}

// The first load reports both names. The second brings no reported names either, but the service
// remembers them and stays silent.
TEST_F(AchievementServiceTest, OldDataReportsEveryCompletionOnce) {
  Load({{"a", "b"}, {}, {}}, 0);
  EXPECT_EQ(TakeFullReports(), (std::vector<std::string>{"Progress|Under 30=a", "Progress|Under 30=b"}));
  Load({{"a", "b"}, {}, {}}, 0);
  EXPECT_EQ(TakeFullReports(), std::vector<std::string>{});

  service->Reset(u"");
  Load({}, 1);
  EXPECT_EQ(service->GetReported().size(), 0u) << "an empty stored set replaces the reported names";
}

TEST_F(AchievementServiceTest, ResetKeepsTheReportedNames) {
  Load({{"a"}, {}, {}}, 0);
  service->Reset(u"");
  EXPECT_TRUE(service->GetCompleted().empty());
  cMemoryStream empty;
  service->Load(u"", empty, 0);
  EXPECT_EQ(service->GetReported(), std::set<std::string>{"a"});
}

TEST_F(AchievementServiceTest, ThePlayTimePicksTheParameter) {
  const std::pair<float, const char*> cases[] = {
      {29 * 60.0f, "Under 30"}, {45 * 60.0f, "30 to 60"}, {149 * 60.0f, "120 to 150"}, {200 * 60.0f, "150 on"}};
  int n = 0;
  for (const auto& [seconds, param] : cases) {
    SCOPED_TRACE(param);
    SetStoredPlayTime(seconds);
    TakeFullReports();
    // Each case needs a fresh name, because a name that was reported once is not sent again.
    const std::string name = "n" + std::to_string(n++);
    // 99.9 is not yet complete, 100 is, and 150 must not send a second report.
    service->ReportProgress(name, 99.9f);
    service->ReportProgress(name, 100.0f);
    service->ReportProgress(name, 150.0f);
    EXPECT_EQ(TakeFullReports(), std::vector<std::string>{"Progress|" + std::string(param) + "=" + name});
  }
}

}  // namespace
