#pragma once
// ctest runs tests grouped: one process per suite, or per chunk of a large
// suite (scripts/test-groups.cmake). A suite whose tests each need a fresh
// process (OpenAL reads its configuration once per process) declares so in
// its file, and every one of its tests gets a process and a ctest entry of
// its own:
//
//   MV_OWN_PROCESS_SUITE(SoundManagerTest);
//
// A value-parameterised suite names its fixture class.
//
// A suite that is one long run (the playthrough) takes a ctest entry of its
// own under a name of its own, with a cost that makes ctest start it first
// (TIMEOUT 300):
//
//   MV_NAMED_ENTRY_SUITE(PlaythroughTest, playthrough, 1000);

namespace testsupport {

// Prints "own-process: <suite>" when the test listing asks for it
// (MV_LIST_OWN_PROCESS set); always true.
bool DeclareOwnProcessSuite(const char* suite);
// Prints "own-entry: <suite> <entry> <cost>" for the listing; always true.
bool DeclareNamedEntrySuite(const char* suite, const char* entry, int cost);

}  // namespace testsupport

#define MV_OWN_PROCESS_SUITE(suite) \
  [[maybe_unused]] static const bool mvOwnProcess_##suite = ::testsupport::DeclareOwnProcessSuite(#suite)

#define MV_NAMED_ENTRY_SUITE(suite, entry, cost)                 \
  [[maybe_unused]] static const bool mvNamedEntry_##suite = \
      ::testsupport::DeclareNamedEntrySuite(#suite, #entry, cost)
