// The game's end of the test driver link against a real listening peer on
// 127.0.0.1: the bytes of each message, connecting, and a peer that goes
// away or stops reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/AutoPlayerConnector.h"
#include "foundation/Log.h"
#include "support/cTestDriverPeer.h"

namespace {

using testsupport::cTestDriverPeer;

std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

int CountLines(const std::string& start) {
  int count = 0;
  for (const std::string& line : Lines()) count += line.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

class AutoPlayerConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lines().clear();
    SetLogSink([](int, const char*, int, const char* message) { Lines().push_back(message); });
    ASSERT_NE(peer.Port(), 0);
    connector.SetPort(peer.Port());
  }
  void TearDown() override { SetLogSink(nullptr); }
  void Connect() {
    ASSERT_TRUE(connector.Connect());
    ASSERT_TRUE(peer.Accept());
  }

  cTestDriverPeer peer;
  AutoPlayerConnector connector;
};

TEST_F(AutoPlayerConnectorTest, EachMessageIsItsByteLengthThenItsText) {
  Connect();
  connector.SendClick(cVector3(512.5f, 384.0f, 7.0f));
  EXPECT_EQ(peer.RawBytes().size(), 0u) << "nothing read yet";
  EXPECT_EQ(peer.TakeMessages(), std::vector<std::string>{"click 512.500000 384.000000"});
  EXPECT_EQ(peer.RawBytes().substr(0, 4), std::string("\x1B\0\0\0", 4));

  connector.SendClick(cVector3(-10.0f, 20.0f, 0.0f));
  connector.SendHintCoordinates(cVector3(1.0f, -2.5f, 3.0f));
  connector.SendWait(1000.0f);
  connector.SendChangeLocation("caf\xC3\xA9");
  EXPECT_EQ(peer.TakeMessages(),
            (std::vector<std::string>{"click -10.000000 20.000000", "set_hint_coordinates 1.000000 -2.500000",
                                      "wait 1000.000000", "change_location caf\xC3\xA9"}));
  // "change_location café": 21 bytes, not 20 characters.
  const std::string& raw = peer.RawBytes();
  EXPECT_EQ(raw.substr(raw.size() - 25, 4), std::string("\x15\0\0\0", 4));
  EXPECT_FALSE(peer.HasFailed());
}

TEST_F(AutoPlayerConnectorTest, ConnectingLogsOnceAndTwiceMakesOneConnection) {
  connector.SendClick(cVector3(1, 1, 0));  // not connected: nothing
  EXPECT_FALSE(peer.Accept());
  Connect();
  EXPECT_TRUE(connector.Connect());
  EXPECT_EQ(CountLines("Connect with 127.0.0.1 good"), 1);
  connector.SendWait(5.0f);
  EXPECT_EQ(peer.TakeMessages(), std::vector<std::string>{"wait 5.000000"});
  cTestDriverPeer second;
  EXPECT_FALSE(second.Accept());

  connector.Disconnect();
  EXPECT_FALSE(connector.IsConnected());
  EXPECT_TRUE(peer.IsClosedByGame());
}

TEST_F(AutoPlayerConnectorTest, WithoutAListenerConnectFailsAndALaterOneTriesAgain) {
  uint16_t port = 0;
  {
    cTestDriverPeer gone;
    port = gone.Port();
  }
  connector.SetPort(port);
  EXPECT_FALSE(connector.Connect());
  EXPECT_FALSE(connector.IsConnected());
  EXPECT_EQ(CountLines("Connect with AutoPlayer error 111"), 1);
  connector.SetPort(peer.Port());
  Connect();
  EXPECT_TRUE(connector.IsConnected());
}

// The peer's close shows on a send: one line, no SIGPIPE (the default
// action would end this test program), and the game goes on unconnected.
TEST_F(AutoPlayerConnectorTest, APeerThatWentAwayLosesTheConnectionWithOneLine) {
  Connect();
  peer.CloseConnection();
  for (int i = 0; i < 10; ++i) connector.SendClick(cVector3(float(i), 0, 0));
  EXPECT_FALSE(connector.IsConnected());
  EXPECT_EQ(CountLines("Lost AutoPlayer connection"), 1);
}

// Sends never wait: once the peer's buffers are full the link closes, and
// what it did receive is whole messages only.
TEST_F(AutoPlayerConnectorTest, APeerThatNeverReadsNeverHoldsAFrame) {
  Connect();
  const std::string name(1000, 'n');
  for (int i = 0; i < 100000; ++i) connector.SendChangeLocation(name);
  EXPECT_FALSE(connector.IsConnected());
  EXPECT_EQ(CountLines("Lost AutoPlayer connection"), 1);
  const std::vector<std::string> messages = peer.TakeMessages();
  EXPECT_FALSE(messages.empty());
  EXPECT_FALSE(peer.HasFailed());
  for (const std::string& message : messages) ASSERT_EQ(message, "change_location " + name);
}

TEST(AutoPlayerConnectorDefaultTest, TheSocketConnectorServesUnlessADoubleIsInstalled) {
  AutoPlayerConnector* socket = GetAutoPlayerConnector();
  ASSERT_NE(socket, nullptr);
  EXPECT_FALSE(socket->IsConnected());
  EXPECT_EQ(socket->GetPort(), AutoPlayerConnector::kDefaultPort);
  AutoPlayerConnector double_;
  SetAutoPlayerConnector(&double_);
  EXPECT_EQ(GetAutoPlayerConnector(), &double_);
  SetAutoPlayerConnector(nullptr);
  EXPECT_EQ(GetAutoPlayerConnector(), socket);
}

}  // namespace
