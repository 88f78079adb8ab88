#pragma once
// What the level lists share: how their entries are read and checked, the spawner's log line for
// a list it cannot use, and the Shuffled overfill rule.
//
// Shuffled: level numbers inside the list play their own entry; past its end, levels play
// shuffled cycles of the entries from the shuffle start on (the first entries are tutorials and
// are not replayed). A start that would leave nothing to shuffle counts as 0.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screens/levels/random_id_shuffle.h"

namespace engine::content {
class FieldReader;
}

namespace mh {

inline constexpr std::string_view kLevelSpawnerLogPrefix = "<color=darkblue>LevelSpawner:</color> ";

// Logs a configuration error of a level list (the level spawner then spawns nothing).
void LogLevelListError(std::string_view list, std::string_view message);

// Reads a list of entries; an empty entry (or one containing any of `forbidden`) fails at load.
void ReadLevelEntries(engine::content::FieldReader& reader, std::string_view key, std::vector<std::string>& out,
                      std::string_view forbidden = {});
// Reads a shuffle start, which must be >= 0.
void ReadShuffleStart(engine::content::FieldReader& reader, std::string_view key, int& out);

// Level numbers are never negative; a negative one (a corrupt save) is logged and plays level 0.
[[nodiscard]] int CheckedLevelNumber(int id, std::string_view list);

class ShuffledOverfill {
 public:
  explicit ShuffledOverfill(std::string saveKey) : _saveKey(std::move(saveKey)) {}

  // Makes the shuffle for a list of `count` > 0 entries.
  void Init(int shuffleStartId, int count);
  // True when Init was done for a list of this length.
  [[nodiscard]] bool IsReadyFor(int count) const { return _shuffle && _count == count; }
  // The entry that level `id` >= 0 plays in a list of `count` entries (Init done for it).
  [[nodiscard]] int Entry(int id, int count);

  // The start in use (after the fallback to 0); the shuffle covers count - start entries.
  [[nodiscard]] int Start() const { return _start; }
  [[nodiscard]] const RandomIDShuffle* Shuffle() const { return _shuffle.get(); }
  [[nodiscard]] const std::string& SaveKey() const { return _saveKey; }

 private:
  std::string _saveKey;
  std::unique_ptr<RandomIDShuffle> _shuffle;
  int _start = 0;
  int _count = 0;
};

}  // namespace mh
