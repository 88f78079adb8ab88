#include "screens/levels/progression_info.h"

#include <optional>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "screens/levels/level_list_rules.h"
#include "services/prefs/stored_int.h"

namespace mh {

int ProgressionInfo::CurrentLevel = 0;

// The stored number is outside input: another type or a negative number is reported and read as 0,
// and 0 is stored in its place, so the next reader of the key is not told again.
void ProgressionInfo::Load() {
  engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  const bool present = prefs.HasKey(CURRENT_LEVEL_SAVE_KEY);
  const std::optional<int> stored = StoredInt(prefs, CURRENT_LEVEL_SAVE_KEY, kLevelSpawnerLogPrefix);
  CurrentLevel = stored.value_or(0);
  if (CurrentLevel < 0) {
    engine::log::Error(std::string(kLevelSpawnerLogPrefix) + "the saved value of \"" + CURRENT_LEVEL_SAVE_KEY +
                       "\" is negative (" + std::to_string(CurrentLevel) + "); starting at level 0");
    CurrentLevel = 0;
  }
  if (present && stored != CurrentLevel) prefs.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
}

void ProgressionInfo::Save() {
  engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  prefs.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
  prefs.Commit();
}

}  // namespace mh
