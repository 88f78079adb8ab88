#pragma once
// "LevelsCollection": the level files, and which one a level number plays. Level numbers grow
// without bound, so past the end of the list the overfill strategy picks an entry:
// - Loop: entry id mod n;
// - PureRandom: a uniformly random entry, drawn anew on every call;
// - Shuffled: shuffled cycles of the entries from _shuffleStartId on (see level_list_rules.h),
//   remembered across launches under the save key "levels_collection_a".
// An empty list is logged as a configuration error and plays nothing (an empty address); an
// empty entry is a content error at load.
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "screens/levels/level_list_rules.h"

namespace mh {

enum class OverfillStrategy : int { Loop = 0, PureRandom = 1, Shuffled = 2 };

class LevelsCollection : public engine::content::Asset {
 public:
  static constexpr const char* kSaveKey = "levels_collection_a";

  std::vector<std::string> Levels;  // level file addresses

  // Makes the shuffle (from the stored state when there is one). Get does it when it was not done.
  void Init();
  // The address level `id` plays; empty when the list is empty.
  [[nodiscard]] std::string Get(int id);
  // A uniformly random entry; empty when the list is empty.
  [[nodiscard]] std::string GetRandom() const;

  [[nodiscard]] OverfillStrategy Strategy() const { return _overfillStrategy; }
  [[nodiscard]] int ShuffleStartId() const { return _shuffleStartId; }
  [[nodiscard]] const ShuffledOverfill& Overfill() const { return _overfill; }
  [[nodiscard]] const RandomIDShuffle* RandomShuffle() const { return _overfill.Shuffle(); }

  void ReadFields(engine::content::FieldReader& reader) override;

 private:
  [[nodiscard]] bool ReportIfEmpty() const;

  OverfillStrategy _overfillStrategy = OverfillStrategy::Loop;
  int _shuffleStartId = 0;
  ShuffledOverfill _overfill{kSaveKey};
};

}  // namespace mh
