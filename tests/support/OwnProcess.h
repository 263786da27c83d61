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

namespace testsupport {

// Prints "own-process: <suite>" when the test listing asks for it
// (MV_LIST_OWN_PROCESS set); always true.
bool DeclareOwnProcessSuite(const char* suite);

}  // namespace testsupport

#define MV_OWN_PROCESS_SUITE(suite) \
  [[maybe_unused]] static const bool mvOwnProcess_##suite = ::testsupport::DeclareOwnProcessSuite(#suite)
