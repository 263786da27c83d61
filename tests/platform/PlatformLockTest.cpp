/*
 * Checks the instance lock, with two lock objects in one process playing two copies of the
 * program. A refused Acquire also leaves a raise request, which the holder collects with
 * TakeRaiseRequest, and Release lets the other object in. The remaining tests cover the folder
 * permissions, linked lock files and leftover FIFOs that Acquire has to deal with.
 */
#include "platform/PlatformLock.h"
#include "platform/PlatformFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

class PlatformLockTest : public ::testing::Test {
 protected:
  // Only builds the paths: each test creates the folder itself, with the permissions it needs. The
  // random root keeps runs apart, and the two levels a/b mean that missing parents must be created
  // too.
  void SetUp() override {
    std::random_device seed;
    root = fs::temp_directory_path() / ("mv-platlock-" + std::to_string(seed()));
    folder = (root / "a" / "b").string();
  }
  // The error_code overload reports failure without throwing, so a root that was never created
  // does no harm here.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
  std::string folder;
};

TEST_F(PlatformLockTest, SecondLockFailsAndRaisesTheFirstOnce) {
  ASSERT_TRUE(platform::MakePrivateFolder(folder));
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  platform::cInstanceLock first;
  ASSERT_EQ(first.Acquire(folder, "Gamemy_project"), platform::cInstanceLock::kAcquired) << first.LastError();
  // Taking the lock raises nothing by itself, so the true further down must come from the second
  // object's attempts.
  EXPECT_FALSE(first.TakeRaiseRequest());

  platform::cInstanceLock second;
  EXPECT_EQ(second.Acquire(folder, "Gamemy_project"), platform::cInstanceLock::kHeldByOther);
  EXPECT_EQ(second.Acquire(folder, "Gamemy_project"), platform::cInstanceLock::kHeldByOther);
  EXPECT_FALSE(second.IsHeld());
  // Two requests drain as one.
  EXPECT_TRUE(first.TakeRaiseRequest());
  EXPECT_FALSE(first.TakeRaiseRequest());

  ASSERT_EQ(stat((folder + "/Gamemy_project.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Released: the next copy may run.
  first.Release();
  EXPECT_EQ(second.Acquire(folder, "Gamemy_project"), platform::cInstanceLock::kAcquired);
}

TEST_F(PlatformLockTest, RefusesSharedFoldersAndLinkedLockFiles) {
  fs::create_directories(folder);
  // Set separately because create_directories is subject to the umask.
  fs::permissions(folder, fs::perms::all);
  platform::cInstanceLock lock;
  EXPECT_EQ(lock.Acquire(folder, "Game"), platform::cInstanceLock::kFailed);
  EXPECT_FALSE(platform::MakePrivateFolder(folder));

  // Private again, so the next refusal comes from the link and not from the folder's mode.
  fs::permissions(folder, fs::perms::owner_all);
  fs::path target = root / "elsewhere";
  { std::FILE* f = std::fopen(target.c_str(), "w"); std::fclose(f); }
  fs::create_symlink(target, fs::path(folder) / "Game.lock");
  EXPECT_EQ(lock.Acquire(folder, "Game"), platform::cInstanceLock::kFailed);
  EXPECT_FALSE(lock.IsHeld());
}

TEST_F(PlatformLockTest, NoFifoReaderMeansNoRaiseAndNoBlock) {
  ASSERT_TRUE(platform::MakePrivateFolder(folder));
  // A FIFO left from a copy that died: the writer must not block on it.
  ASSERT_EQ(mkfifo((folder + "/Game.raise").c_str(), 0600), 0);
  platform::cInstanceLock first;
  ASSERT_EQ(first.Acquire(folder, "Game"), platform::cInstanceLock::kAcquired);
  first.Release();
  platform::cInstanceLock again;
  EXPECT_EQ(again.Acquire(folder, "Game"), platform::cInstanceLock::kAcquired);
  // A leftover FIFO alone must not count as a request.
  EXPECT_FALSE(again.TakeRaiseRequest());
}

}  // namespace
