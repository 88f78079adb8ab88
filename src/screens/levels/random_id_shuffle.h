#pragma once
// Plays `count` entries in shuffled cycles and remembers its place across launches.
// - IDS is a permutation of 0..count-1; Get(id) returns IDS[id mod count], reshuffling when a new
//   cycle starts (id mod count == 0 and id is not the one last asked for, so asking again for the
//   current id never reshuffles).
// - A new cycle never starts with the entry that ended the previous one.
// - Every Get stores the position and the entry it returned in the preferences store and commits;
//   on the next launch the stored entry is put back at its position, so the same id gives the same
//   entry again. The rest of an interrupted cycle is reshuffled.
// - Random numbers come from the engine's one generator, so a seeded run repeats.
// - count <= 0 gives an empty shuffle: Get logs an error and returns -1, nothing is stored.
#include <string>
#include <vector>

namespace mh {

class RandomIDShuffle {
 public:
  static constexpr const char* kPositionKeyPrefix = "M_LS_SHUFFLE_last_id_value_";
  static constexpr const char* kValueKeyPrefix = "M_LS_SHUFFLE_last_value_";

  // How a shuffle without a stored state starts. InOrder is for lists whose entries have just
  // been played in order: the first cycle is then 0..count-1, so the first reshuffle keeps the
  // last of them from playing twice in a row.
  enum class FirstCycle { Shuffled, InOrder };

  RandomIDShuffle(std::string saveKey, int count, FirstCycle first = FirstCycle::Shuffled);

  // The entry for position `id`; stores the position (see above).
  [[nodiscard]] int Get(int id);
  void Shuffle();
  void Save();
  void Load();

  [[nodiscard]] int Current() const { return _current; }
  [[nodiscard]] const std::vector<int>& IDS() const { return _ids; }
  [[nodiscard]] const std::string& SaveKey() const { return _saveKey; }
  [[nodiscard]] int Count() const { return static_cast<int>(_ids.size()); }
  [[nodiscard]] std::string PositionKey() const { return kPositionKeyPrefix + _saveKey; }
  [[nodiscard]] std::string ValueKey() const { return kValueKeyPrefix + _saveKey; }

 private:
  [[nodiscard]] int Slot(int id) const;

  int _current = 0;
  std::vector<int> _ids;
  std::string _saveKey;
};

}  // namespace mh
