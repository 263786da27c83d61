#pragma once
// The play time of earlier runs, kept as shared profile data block 3
// (version 0): one little-endian float of seconds. Saving stores this run's
// game time on top without changing the stored value, so saving twice writes
// the same sum. The first Load or Save also makes the "reporting_api" object,
// which reports the play-time milestones.

#include "frontend/cProfileDataBlock.h"

class cPlayTimeReporter;

class cPlayTimeBlock : public cProfileDataBlock {
 public:
  static constexpr int kId = 3;
  static constexpr int kVersion = 0;

  cPlayTimeBlock() = default;
  // A reporter that never reached the scene is deleted here; an attached one
  // belongs to the scene tree.
  ~cPlayTimeBlock() override;
  cPlayTimeBlock(const cPlayTimeBlock&) = delete;
  cPlayTimeBlock& operator=(const cPlayTimeBlock&) = delete;

  void Load(const std::u16string& profileName, cStream& stream, int version) override;
  void Save(const std::u16string& profileName, cStream& stream) override;
  void Reset(const std::u16string& profileName) override;

  float GetStored() const { return m_playTime; }
  cPlayTimeReporter* GetReporter() const { return m_reporter; }
  // The reporter's destructor calls it.
  void ForgetReporter(cPlayTimeReporter* reporter);

 private:
  void CreateReporter();

  float m_playTime = 0;
  cPlayTimeReporter* m_reporter = nullptr;
  // The reporter is made once, even when the scene tree has deleted it since.
  bool m_reporterMade = false;
};
