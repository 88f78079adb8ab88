#pragma once
// Holds level loading back while something (a tutorial, a reward screen) needs the current level
// to stay. Locks nest: loading is locked while any lock is held; extra unlocks are ignored.
namespace mh {

class LevelSpawnerControl {
 public:
  static void LockLevelSpawn() { ++_lockCount; }
  static void UnlockLevelSpawn() {
    if (_lockCount > 0) --_lockCount;
  }
  [[nodiscard]] static bool IsLoadLocked() { return _lockCount > 0; }
  [[nodiscard]] static int LockCount() { return _lockCount; }

 private:
  static int _lockCount;
};

}  // namespace mh
