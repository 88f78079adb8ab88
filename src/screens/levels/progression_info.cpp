#include "screens/levels/progression_info.h"

#include "platform/prefs/store.h"
#include "platform/scene/engine.h"

namespace mh {

int ProgressionInfo::CurrentLevel = 0;

void ProgressionInfo::Load() { CurrentLevel = engine::Engine::Instance().Prefs().GetInt(CURRENT_LEVEL_SAVE_KEY, 0); }

void ProgressionInfo::Save() {
  engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  prefs.SetInt(CURRENT_LEVEL_SAVE_KEY, CurrentLevel);
  prefs.Commit();
}

}  // namespace mh
