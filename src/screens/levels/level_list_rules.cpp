/*
 * Checks level lists as they load and turns level numbers into entry indices. Init must come
 * before Entry, which reads the shuffle, start and save key set up by then.
 */
#include "screens/levels/level_list_rules.h"

#include "platform/content/field_reader.h"
#include "platform/log/log.h"

namespace mh {

void LogLevelListError(std::string_view list, std::string_view message) {
  engine::log::Error(std::string(kLevelSpawnerLogPrefix) + std::string(list) + ": " + std::string(message));
}

void ReadLevelEntries(engine::content::FieldReader& reader, std::string_view key, std::vector<std::string>& out,
                      std::string_view forbidden) {
  reader.StringList(key, out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Names the failing element by its position, such as "SceneNames/2" for the third entry.
    const std::string element = std::string(key) + "/" + std::to_string(i);
    if (out[i].empty()) reader.Fail(element, "an entry may not be empty");
    if (!forbidden.empty() && out[i].find_first_of(forbidden) != std::string::npos)
      reader.Fail(element, "an entry may not contain \"" + std::string(forbidden) + "\": \"" + out[i] + "\"");
  }
}

void ReadShuffleStart(engine::content::FieldReader& reader, std::string_view key, int& out) {
  reader.Int(key, out);
  if (out < 0) reader.Fail(key, "must be >= 0, got " + std::to_string(out));
}

int CheckedLevelNumber(int id, std::string_view list) {
  if (id >= 0) return id;
  LogLevelListError(list, "negative level number " + std::to_string(id) + ", playing level 0");
  return 0;
}

void ShuffledOverfill::Init(int shuffleStartId, int count) {
  // With 5 entries, start 2 leaves 3 to shuffle; start 5 would leave none, so it becomes 0 and the
  // shuffle covers 5.
  _start = shuffleStartId < 0 || count - shuffleStartId <= 0 ? 0 : shuffleStartId;
  _count = count;
  // Levels start..count-1 have just played these entries in order: that is the first cycle.
  _shuffle = std::make_unique<RandomIDShuffle>(_saveKey, count - _start, RandomIDShuffle::FirstCycle::InOrder);
}

int ShuffledOverfill::Entry(int id, int count) {
  if (id < count) return id;
  // With 5 entries and start 2, level 5 asks for position 3, the first after the in-order cycle of
  // positions 0 to 2. A result of 1 then means entry 3.
  const int shuffled = _shuffle->Get(id - _start);
  return (shuffled + _start) % count;
}

}  // namespace mh
