/*
 * Holds the progress record in a static member and moves it between memory and the preference
 * store. Construction runs the whole chain: load, pad, clamp, save. After that the record changes
 * in memory only, and Save must be called for a change to reach the store. Since the record is
 * static, constructing another instance or calling Load replaces the values that everyone sees.
 */
#include "defence/progress/player_progress.h"

#include <algorithm>

#include "defence/config/camps_config.h"
#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"

namespace mh {

PlayerProgress::PlayerProgress(const CampsConfig& config) : _config(config) {
  Load();
  // Padding follows loading because Load replaces the lists as a whole. Entries already loaded
  // keep their levels; with 2 stored and 5 configured, three entries of -1 are appended.
  PlayerData.SafeZonesLevels.Init(static_cast<int>(_config.SafeZonesParameters.size()), -1);
  PlayerData.TurretsLevels.Init(_config.MaxTurretId, -1);
  PlayerData.FarmsLevels.Init(_config.MaxFarmId, -1);
  ClampToConfig();
  Save();
}

void PlayerProgress::Load() {
  const engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  // Starting from a default record means that both early returns and a failed parse leave
  // defaults, not values from before the call. The mh:: qualifier is needed because the member of
  // the same name hides the type.
  PlayerData = mh::PlayerData();
  if (!prefs.HasKey(PLAYER_DATA_KEY)) return;
  // The stored type is checked before GetString, so a value of another type is reported under its
  // own message and never reaches the parser.
  if (prefs.TypeOfKey(PLAYER_DATA_KEY) != engine::prefs::ValueType::String) {
    engine::log::Error(std::string(kLogPrefix) + "the saved \"" + PLAYER_DATA_KEY +
                       "\" is not a text; the game starts from the defaults");
    return;
  }
  std::string error;
  if (std::optional<mh::PlayerData> loaded = PlayerDataFromJson(prefs.GetString(PLAYER_DATA_KEY), &error)) {
    PlayerData = std::move(*loaded);
    return;
  }
  engine::log::Error(std::string(kLogPrefix) + "the saved \"" + PLAYER_DATA_KEY + "\" cannot be read (" + error +
                     "); the game starts from the defaults");
}

void PlayerProgress::ClampToConfig() {
  bool changed = false;
  const auto& zones = _config.SafeZonesParameters;
  // Each zone has its own number of diameters, so the shared Clamp with one maximum does not fit
  // here. The double bound also covers a list shorter or longer than the configuration.
  for (std::size_t id = 0; id < zones.size() && id < PlayerData.SafeZonesLevels.Levels.size(); ++id) {
    int& level = PlayerData.SafeZonesLevels.Levels[id];
    // Three diameters allow levels -1 to 2; a zone with none allows only -1.
    const int clamped = std::clamp(level, -1, static_cast<int>(zones[id].Diameters.size()) - 1);
    changed |= clamped != level;
    level = clamped;
  }
  changed |= PlayerData.TurretsLevels.Clamp(_config.MaxTurretId, static_cast<int>(_config.Turrets.Parameters.size()) - 1);
  changed |= PlayerData.FarmsLevels.Clamp(_config.MaxFarmId, static_cast<int>(_config.FarmLevelsParameters.size()) - 1);
  // Slot ids start at 0, so a MaxTurretId of 4 allows -1 to 3. The inner max keeps the upper bound
  // at -1 or above when there are no slots.
  const int lastTurret = std::clamp(PlayerData.LastOpenedTurretId, -1, std::max(-1, _config.MaxTurretId - 1));
  const int wave = std::max(0, PlayerData.CurrentWave);
  const int lastUpgrade = std::max(-1, PlayerData.LastUpgradeId);
  changed |= lastTurret != PlayerData.LastOpenedTurretId || wave != PlayerData.CurrentWave ||
             lastUpgrade != PlayerData.LastUpgradeId;
  PlayerData.LastOpenedTurretId = lastTurret;
  PlayerData.CurrentWave = wave;
  PlayerData.LastUpgradeId = lastUpgrade;
  if (changed)
    engine::log::Error(std::string(kLogPrefix) + "the saved \"" + PLAYER_DATA_KEY +
                       "\" holds values outside the camp's configuration; they are brought into range");
}

void PlayerProgress::Save() {
  engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  prefs.SetString(PLAYER_DATA_KEY, ToJson(PlayerData));
  prefs.Commit();
}

// The lists keep their length, so ids stay valid for SetLevel without another Init.
void PlayerProgress::Reset() {
  PlayerData.SafeZonesLevels.Reset(-1);
  PlayerData.TurretsLevels.Reset(-1);
  PlayerData.FarmsLevels.Reset(-1);
  PlayerData.CurrentWave = 0;
  PlayerData.LastUpgradeId = -1;
  PlayerData.LastOpenedTurretId = -1;
}

}  // namespace mh
