#pragma once
// The defence layer's saved progress: the level of every safe zone, turret slot and farm slot, the
// wave counter and two ids for analytics, stored as one compact JSON text.
// - ToJson writes the fields in declaration order, lists padded as the configuration asks:
//   {"LastUpgradeId":-1,"LastOpenedTurretId":-1,"CurrentWave":0,"SafeZonesLevels":{"Levels":[0,-1]},...}
// - FromJson reads such a text. Text that is not JSON, or a field of the wrong type, gives nullopt
//   and `error` says why, so the caller reports it once and starts from the defaults. Absent
//   fields keep their defaults; unknown fields are ignored.
// - GetLevel is checked: an id outside the list reads as -1 (not opened), SetLevel outside it is
//   ignored, so a saved list never becomes an unchecked index.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

struct SavableLevelsList {
  std::vector<int> Levels;  // by id; -1: not opened or not built

  // Pads with defaultValue up to needCount entries; a longer list stays as it is.
  void Init(int needCount, int defaultValue);
  [[nodiscard]] int GetLevel(int id) const;
  void SetLevel(int id, int level);
  // Every entry becomes defaultValue; the length stays.
  void Reset(int defaultValue);
  // Levels of ids below `count` brought into [-1, maxLevel]; true when any changed.
  bool Clamp(int count, int maxLevel);

  bool operator==(const SavableLevelsList&) const = default;
};

struct PlayerData {
  int LastUpgradeId = -1;
  int LastOpenedTurretId = -1;
  int CurrentWave = 0;
  SavableLevelsList SafeZonesLevels;
  SavableLevelsList TurretsLevels;
  SavableLevelsList FarmsLevels;

  bool operator==(const PlayerData&) const = default;
};

[[nodiscard]] std::string ToJson(const PlayerData& data);
[[nodiscard]] std::optional<PlayerData> PlayerDataFromJson(std::string_view text, std::string* error = nullptr);

}  // namespace mh
