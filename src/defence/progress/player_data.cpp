/*
 * Converts the progress record to and from JSON text and treats its level lists as tables indexed
 * by id. Reading fills a fresh local record field by field and hands it out only when the whole
 * text was accepted, so a caller never receives a half-filled one. The list methods check ids
 * against the current length, so Init must have padded a list before SetLevel can store a level
 * for a new id.
 */
#include "defence/progress/player_data.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/content/json_values.h"

namespace mh {
namespace {

using Json = nlohmann::ordered_json;

using engine::json::ReadInt;
using engine::json::Wrong;

void ReadIntField(const Json& root, const char* key, int& out) {
  auto it = root.find(key);
  if (it != root.end()) out = ReadInt(*it, std::string("/") + key);
}

// An absent key, or an object without "Levels", leaves the list as it was. The path passed along
// names the exact entry in an error, such as /TurretsLevels/Levels/2.
void ReadLevels(const Json& root, const char* key, SavableLevelsList& out) {
  auto it = root.find(key);
  if (it == root.end()) return;
  const std::string path = std::string("/") + key;
  if (!it->is_object()) Wrong(path, "an object");
  auto levels = it->find("Levels");
  if (levels == it->end()) return;
  if (!levels->is_array()) Wrong(path + "/Levels", "an array");
  out.Levels.clear();
  for (std::size_t i = 0; i < levels->size(); ++i)
    out.Levels.push_back(ReadInt((*levels)[i], path + "/Levels/" + std::to_string(i)));
}

Json LevelsJson(const SavableLevelsList& list) {
  Json levels = Json::array();
  for (int level : list.Levels) levels.push_back(level);
  return Json{{"Levels", levels}};
}

}  // namespace

void SavableLevelsList::Init(int needCount, int defaultValue) {
  while (static_cast<int>(Levels.size()) < needCount) Levels.push_back(defaultValue);
}

int SavableLevelsList::GetLevel(int id) const {
  return id >= 0 && id < static_cast<int>(Levels.size()) ? Levels[static_cast<std::size_t>(id)] : -1;
}

void SavableLevelsList::SetLevel(int id, int level) {
  if (id >= 0 && id < static_cast<int>(Levels.size())) Levels[static_cast<std::size_t>(id)] = level;
}

void SavableLevelsList::Reset(int defaultValue) { std::fill(Levels.begin(), Levels.end(), defaultValue); }

// Entries from `count` on are left alone, and a list shorter than `count` is not padded here. With
// maxLevel 2, a stored 5 becomes 2 and a stored -4 becomes -1.
bool SavableLevelsList::Clamp(int count, int maxLevel) {
  bool changed = false;
  const int n = std::min(count, static_cast<int>(Levels.size()));
  for (int i = 0; i < n; ++i) {
    int& level = Levels[static_cast<std::size_t>(i)];
    // std::clamp needs its upper bound to be no lower than its lower one. The inner max ensures
    // that even for a maxLevel below -1, where every level checked becomes -1.
    const int clamped = std::clamp(level, -1, std::max(-1, maxLevel));
    changed |= clamped != level;
    level = clamped;
  }
  return changed;
}

std::string ToJson(const PlayerData& data) {
  // The ordered JSON type keeps insertion order, so the order of these assignments is the order of
  // the fields in the text.
  Json root;
  root["LastUpgradeId"] = data.LastUpgradeId;
  root["LastOpenedTurretId"] = data.LastOpenedTurretId;
  root["CurrentWave"] = data.CurrentWave;
  root["SafeZonesLevels"] = LevelsJson(data.SafeZonesLevels);
  root["TurretsLevels"] = LevelsJson(data.TurretsLevels);
  root["FarmsLevels"] = LevelsJson(data.FarmsLevels);
  return root.dump();
}

std::optional<PlayerData> PlayerDataFromJson(std::string_view text, std::string* error) {
  try {
    // Malformed text makes parse throw, which the handler below turns into nullopt and a message.
    const Json root = Json::parse(text.begin(), text.end());
    if (!root.is_object()) Wrong("", "an object");
    PlayerData data;
    ReadIntField(root, "LastUpgradeId", data.LastUpgradeId);
    ReadIntField(root, "LastOpenedTurretId", data.LastOpenedTurretId);
    ReadIntField(root, "CurrentWave", data.CurrentWave);
    ReadLevels(root, "SafeZonesLevels", data.SafeZonesLevels);
    ReadLevels(root, "TurretsLevels", data.TurretsLevels);
    ReadLevels(root, "FarmsLevels", data.FarmsLevels);
    return data;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace mh
