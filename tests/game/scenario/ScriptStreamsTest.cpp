// The script-state and thread streams of a location record: their bytes, a
// round trip through a cleared cache, and records that do not fit the script.
#include <cstdint>
#include <cstdio>

#include "RunnerTestSupport.h"

using scripttest::Bytes;
using scripttest::FakeScriptProfile;
using scripttest::Hex;
using scripttest::LogCapture;
using scripttest::LoggedLines;
using scripttest::RunnerTest;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The Clang test is
// nested because a compiler without __has_feature could not parse the call inside one joined
// condition.
#define MV_SCRIPT_STREAMS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MV_SCRIPT_STREAMS_ASAN 1
#endif
#endif

#if defined(MV_SCRIPT_STREAMS_ASAN)
// Declared by hand, so it must keep the sanitizer runtime's exact signature and C linkage.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

// The largest single allocation since the last reset (sanitizer builds only).
size_t g_largestScriptAllocation = 0;
// Runs inside the allocator, so it must not allocate. It keeps only a maximum, which the test sets
// back to zero before each load.
void NoteScriptAllocation(const volatile void*, size_t size) {
  if (size > g_largestScriptAllocation) g_largestScriptAllocation = size;
}
void IgnoreScriptFree(const volatile void*) {}

// Lowest byte first, with a space after the last pair so that pieces can be joined with plus: 99
// becomes "63 00 00 00 ".
std::string StreamU32Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02x %02x %02x %02x", value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff,
                value >> 24);
  return std::string(text) + " ";
}

// A stored text: its length, then its bytes.
std::string StreamTextHex(const std::string& text) {
  // "Sub" becomes "03 00 00 00 53 75 62 " and an empty text is just its zero length.
  std::string hex = StreamU32Hex(static_cast<uint32_t>(text.size()));
  char byte[4];
  // Unsigned, since a negative char would print as eight digits and overrun the two digits, space
  // and terminator that the buffer holds.
  for (unsigned char c : text) {
    std::snprintf(byte, sizeof byte, "%02x ", c);
    hex += byte;
  }
  return hex;
}

// The builders leave a space at the end and Hex() does not, so an expected text is trimmed before
// the comparison.
std::string TrimHexTail(std::string hex) {
  while (!hex.empty() && hex.back() == ' ') hex.pop_back();
  return hex;
}

// A command's record is its type name and two flag bytes, blocked and then processing. Keep this
// above kSavedState, which copies it during start-up: constants of one file are initialised in the
// order they are defined.
const std::string kStreamRootRecord = StreamTextHex("state_declaration") + "00 00 ";

// States in byte order; "startup"'s third child blocked, its waiter and the
// called state's waiter running; the call processing; "caller" current.
const std::string kSavedState =
    TrimHexTail(StreamU32Hex(3) +                                                                       //
                StreamTextHex("Sub") + kStreamRootRecord + StreamTextHex("test_wait") + "01 01 " +      //
                StreamTextHex("caller") + kStreamRootRecord + StreamTextHex("test_call") + "00 01 " +   //
                StreamTextHex("startup") + kStreamRootRecord + StreamTextHex("test_step") + "00 00 " +  //
                StreamTextHex("test_step") + "00 00 " + StreamTextHex("test_step") + "01 00 " +         //
                StreamTextHex("test_step") + "00 00 " + StreamTextHex("test_wait") + "01 01 " +         //
                StreamTextHex("caller"));

// The waiter two levels down in the third child, then the caller's frame
// below the called state's.
const std::string kSavedThreads =
    TrimHexTail(StreamU32Hex(2) +  //
                StreamU32Hex(1) + StreamTextHex("startup") + StreamU32Hex(2) + StreamU32Hex(1) + StreamU32Hex(2) +
                StreamU32Hex(0) +  //
                StreamU32Hex(2) + StreamTextHex("caller") + StreamU32Hex(1) + StreamU32Hex(0) + StreamTextHex("Sub") +
                StreamU32Hex(1) + StreamU32Hex(0) + StreamU32Hex(0));

class ScriptStreams : public RunnerTest {
 protected:
  // A thread waiting in "startup", one in the state "caller" called.
  void RunTwoThreads() {
    Open("streams");
    // Enter makes no thread, so the first Update has to bring "startup" to its waiter before the
    // state changes. The second Update then adds the caller's thread behind it, and the saved
    // bytes and the front and back checks depend on that order.
    Enter("startup");
    Scenario().Update();
    Scenario().SetState("caller");
    Scenario().Update();
    ASSERT_EQ(ThreadCount(), 2u);
  }
  FakeScriptProfile::Record& Record() { return profile.records["streams"]; }
  // Drops the form and the cache, as leaving the game does.
  void Forget() {
    // The profile double is left alone, so its saved streams outlive both the form and the cached
    // script.
    form.reset();
    GetScenarioScriptStorage()->Clear();
  }
};

// Compares against bytes written out by hand, so a format change made alike in saving and loading
// still fails here, though a round trip would pass.
TEST_F(ScriptStreams, SavedBytesFollowTheTables) {
  RunTwoThreads();
  Logic().SaveScriptThreads();
  EXPECT_EQ(Hex(Record().stateStream), kSavedState);
  EXPECT_EQ(Hex(Record().threadStream), kSavedThreads);
}

TEST_F(ScriptStreams, ThreadsResumeInTheSameCommandsAfterTheCacheIsCleared) {
  RunTwoThreads();
  Logic().SaveScriptThreads();
  // Without this the cached script could still hold the old flags, and the checks below would
  // prove nothing about the stream.
  Forget();

  Open("streams");
  // Opening alone brings back the current state and the flags. The threads come back only with
  // LoadScriptThreads, whose frames must point into this newly loaded command tree.
  EXPECT_EQ(Script().GetCurrentStateName(), "caller");
  EXPECT_TRUE(At("startup", {2, 1})->IsProcessing());
  EXPECT_TRUE(At("startup", {2})->IsBlocked());
  ASSERT_TRUE(Logic().LoadScriptThreads());
  ASSERT_EQ(ThreadCount(), 2u);
  const cScriptThread& waiter = Scenario().GetThreads().front();
  EXPECT_EQ(waiter.m_frames.back().command, At("startup", {2, 1}));
  const cScriptThread& caller = Scenario().GetThreads().back();
  ASSERT_EQ(caller.m_frames.size(), 2u);
  EXPECT_EQ(caller.m_frames[0].command, At("caller", {0}));
  EXPECT_EQ(caller.m_frames[1].command, At("Sub", {0}));

  // The called state ends and the caller goes on.
  Var("b") = "open";
  Scenario().SetState("startup");
  Scenario().Update();
  EXPECT_EQ(ThreadCount(), 1u);
  EXPECT_FALSE(At("caller", {0})->IsProcessing());
}

TEST_F(ScriptStreams, KilledThreadsAreLeftOutAndNoThreadsLoadAsNone) {
  Open("runner");
  Enter("workers");
  Scenario().Update();
  Scenario().KillThreads("worker");
  cMemoryStream stream;
  Scenario().SaveThreads(stream);
  // Saved right after the kill with no Update between, the stream must be nothing but a zero count
  // of four bytes.
  EXPECT_EQ(Hex(stream), TrimHexTail(StreamU32Hex(0)));

  // Writing leaves the position at the end. A zero count then loads as a success, unlike a record
  // that does not fit.
  stream.Seek(0, cStream::soBegin);
  EXPECT_TRUE(Scenario().LoadThreads(stream));
  EXPECT_EQ(ThreadCount(), 0u);
}

TEST_F(ScriptStreams, NoCurrentStateIsSavedEmptyAndLoadingKeepsTheCurrent) {
  Open("streams");
  Script().RestartTo("none");
  Script().SaveState();
  std::string saved = Hex(Record().stateStream);
  // Eleven characters are four hex pairs and three spaces: the zero length of the empty current
  // name that ends the stream.
  EXPECT_EQ(saved.substr(saved.size() - 11), "00 00 00 00");

  Script().RestartTo("startup");
  EXPECT_TRUE(Script().LoadState());
  EXPECT_EQ(Script().GetCurrentStateName(), "startup");
}

TEST_F(ScriptStreams, RecordsThatDoNotFitRestartTheLocation) {
#if defined(MV_SCRIPT_STREAMS_ASAN)
  __sanitizer_install_malloc_and_free_hooks(&NoteScriptAllocation, &IgnoreScriptFree);
#endif
  const std::string kStateFault =
      "2:Can not load script state for location \"streams\". Maybe script code was changed?";
  const std::string kThreadFault = "2:cScenarioManager: Can not load script threads for location \"streams\"";
  // One frame in "startup", a path of two indices, then an empty path for the thread command.
  // Indices are stored deepest first, so the command at {2, 1} is written as 1, 2.
  const std::string kWaiter = StreamU32Hex(1) + StreamTextHex("startup") + StreamU32Hex(2) + StreamU32Hex(1) +
                              StreamU32Hex(2) + StreamU32Hex(0);
  struct {
    const char* name;
    std::string state;
    std::string threads;
    // A reference, so that the loop can tell a state fault from a thread fault by address.
    const std::string& line;
  } cases[] = {
      {"stale state name", StreamU32Hex(1) + StreamTextHex("Gone") + kStreamRootRecord + StreamTextHex(""),
       kSavedThreads, kStateFault},
      {"record of another type",
       StreamU32Hex(1) + StreamTextHex("Sub") + StreamTextHex("state_declaration") + "00 00 " +
           StreamTextHex("test_step") + "01 01 " + StreamTextHex(""),
       kSavedThreads, kStateFault},
      {"state cut in its count", kSavedState.substr(0, 5), kSavedThreads, kStateFault},
      {"state cut in a record", kSavedState.substr(0, 80), kSavedThreads, kStateFault},
      {"state cut in the current name", kSavedState.substr(0, kSavedState.size() - 3), kSavedThreads, kStateFault},
      {"zero frames", "", StreamU32Hex(1) + StreamU32Hex(0) + StreamU32Hex(0), kThreadFault},
      {"unknown state", "",
       StreamU32Hex(1) + StreamU32Hex(1) + StreamTextHex("Gone") + StreamU32Hex(0) + StreamU32Hex(0), kThreadFault},
      {"index 99", "",
       StreamU32Hex(1) + StreamU32Hex(1) + StreamTextHex("startup") + StreamU32Hex(1) + StreamU32Hex(99) +
           StreamU32Hex(0),
       kThreadFault},
      {"negative index", "",
       StreamU32Hex(1) + StreamU32Hex(1) + StreamTextHex("startup") + StreamU32Hex(1) + "ff ff ff ff " +
           StreamU32Hex(0),
       kThreadFault},
      {"thread command past its list", "",
       StreamU32Hex(1) + StreamU32Hex(1) + StreamTextHex("startup") + StreamU32Hex(0) + StreamU32Hex(1) +
           StreamU32Hex(99),
       kThreadFault},
      {"thread count 0xFFFFFFFF", "", StreamU32Hex(0xFFFFFFFF) + kWaiter, kThreadFault},
      {"frame count 0xFFFFFFFF", "",
       StreamU32Hex(1) + StreamU32Hex(0xFFFFFFFF) + StreamTextHex("startup") + StreamU32Hex(0) + StreamU32Hex(0),
       kThreadFault},
      {"path length 0xFFFFFFFF", "",
       StreamU32Hex(1) + StreamU32Hex(1) + StreamTextHex("startup") + StreamU32Hex(0xFFFFFFFF) + StreamU32Hex(0),
       kThreadFault},
      {"threads cut in a name", "", kSavedThreads.substr(0, 30), kThreadFault},
      {"threads cut in a path", "", kSavedThreads.substr(0, 80), kThreadFault},
  };
  // Cuts count characters, three to a byte. Five keep two bytes of the count; 80 keep 27 bytes,
  // which end inside the first "state_declaration" or after the first of the waiter's two indices.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    profile.records.clear();
    Record().stateStream = Bytes(c.state);
    Record().threadStream = Bytes(c.threads);
    // Reset after the streams are built, so that only loading is measured.
    g_largestScriptAllocation = 0;
    LogCapture log;
    Open("streams");
    EXPECT_FALSE(Logic().LoadScriptThreads());
    // Exactly one line: after a state fault the thread stream is dropped too, so LoadScriptThreads
    // fails without a message of its own.
    EXPECT_EQ(LoggedLines(), std::vector<std::string>{c.line});
    // A reader that reserved room for 0xFFFFFFFF entries would go far past these 16 MiB. Without
    // the hook the figure stays zero and this passes.
    EXPECT_LT(g_largestScriptAllocation, 16u << 20);
#if defined(MV_SCRIPT_STREAMS_ASAN)
    EXPECT_GT(g_largestScriptAllocation, 0u);  // the hook is live
#endif
    // A fresh start: "startup" current, its own thread waiting, no old flag.
    EXPECT_EQ(Script().GetCurrentStateName(), "startup");
    EXPECT_EQ(ThreadCount(), 1u);
    // Some state records set this waiter's flag before the misfit is found, as the one cut in the
    // current name does, so a failed load must undo it.
    EXPECT_FALSE(At("Sub", {0})->IsProcessing());
    if (&c.line == &kStateFault) {
      EXPECT_EQ(Record().stateStream.GetSize(), 0u);
      EXPECT_EQ(Record().threadStream.GetSize(), 0u);
    }
  }
#if defined(MV_SCRIPT_STREAMS_ASAN)
  __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
#endif
}

}  // namespace

#undef MV_SCRIPT_STREAMS_ASAN
