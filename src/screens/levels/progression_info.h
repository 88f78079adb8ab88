#pragma once
// The current level number (0-based), kept in the preferences store.

namespace mh {

class ProgressionInfo {
 public:
  static constexpr const char* CURRENT_LEVEL_SAVE_KEY = "ls_current_level";

  static int CurrentLevel;
  // Reads the stored level number (0 when none).
  static void Load();
  // Stores the level number and commits the store.
  static void Save();
};

}  // namespace mh
