#pragma once
// "AdditiveSceneModeSpawnConfig": levels that are scenes loaded on top of the main one. A level
// number plays a scene name by the Shuffled rule (see level_list_rules.h), remembered under the
// save key "levels_collection_s".
// The list can be replaced from a text ("a;b;c;", as remote configuration sends it); scene names
// therefore may not contain ';', and may not be empty (a content error at load).
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "screens/levels/level_list_rules.h"

namespace mh {

enum class SceneSwitchMode : int { KeepMainSceneAsActive = 0, SetLevelSceneAsActive = 1 };

class AdditiveSceneModeSpawnConfig : public engine::content::Asset {
 public:
  static constexpr const char* kSaveKey = "levels_collection_s";

  SceneSwitchMode SwitchMode = SceneSwitchMode::KeepMainSceneAsActive;
  std::vector<std::string> SceneNames;

  void Init();
  // The scene level `level` plays; empty when there are no scenes.
  [[nodiscard]] std::string GetCurrentSceneIndex(int level) { return GetWithShuffle(level); }
  [[nodiscard]] std::string GetWithShuffle(int level);

  // Every name followed by ';'.
  [[nodiscard]] std::string ToConfigString() const;
  // Splits at ';', trims the parts and drops empty ones; the names that remain, if any, replace
  // SceneNames (a text with none leaves the list as it is).
  void ApplyConfigFromString(std::string_view text);

  [[nodiscard]] int ShuffleStartId() const { return _shuffleStartId; }
  [[nodiscard]] const ShuffledOverfill& Overfill() const { return _overfill; }
  [[nodiscard]] const RandomIDShuffle* RandomShuffle() const { return _overfill.Shuffle(); }

  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  [[nodiscard]] bool ReportIfEmpty() const;

  int _shuffleStartId = 0;
  ShuffledOverfill _overfill{kSaveKey};
};

}  // namespace mh
