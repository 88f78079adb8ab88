// Level loading stays locked while any lock is held; unlocking more often than locking is harmless.
#include <gtest/gtest.h>

#include "screens/levels/level_spawner_control.h"

namespace mh {
namespace {

// The lock count is static and outlives a test, so any locks still held are released first to
// start from 0.
TEST(LevelSpawnerControlTest, LocksNestAndExtraUnlocksAreIgnored) {
  while (LevelSpawnerControl::IsLoadLocked()) LevelSpawnerControl::UnlockLevelSpawn();
  LevelSpawnerControl::UnlockLevelSpawn();
  EXPECT_EQ(LevelSpawnerControl::LockCount(), 0) << "never below 0";
  EXPECT_FALSE(LevelSpawnerControl::IsLoadLocked());

  LevelSpawnerControl::LockLevelSpawn();
  LevelSpawnerControl::LockLevelSpawn();
  EXPECT_TRUE(LevelSpawnerControl::IsLoadLocked());
  LevelSpawnerControl::UnlockLevelSpawn();
  EXPECT_TRUE(LevelSpawnerControl::IsLoadLocked()) << "one lock is still held";
  LevelSpawnerControl::UnlockLevelSpawn();
  EXPECT_FALSE(LevelSpawnerControl::IsLoadLocked());
  // Called at count 0, this must leave 0. If it went to -1, the next lock would only bring the
  // count back to 0 and loading would count as unlocked.
  LevelSpawnerControl::UnlockLevelSpawn();
  LevelSpawnerControl::LockLevelSpawn();
  EXPECT_TRUE(LevelSpawnerControl::IsLoadLocked()) << "an extra unlock does not swallow the next lock";
  // Leaves the shared count at 0 for whichever test runs next in this process.
  LevelSpawnerControl::UnlockLevelSpawn();
  EXPECT_EQ(LevelSpawnerControl::LockCount(), 0);
}

}  // namespace
}  // namespace mh
