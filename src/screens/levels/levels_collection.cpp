/*
 * Maps a level number to a level address, in list order or by the overfill strategy, and answers
 * with an empty string when there are no levels.
 */
#include "screens/levels/levels_collection.h"

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace mh {

void LevelsCollection::ReadFields(engine::content::FieldReader& reader) {
  reader.Enum("_overfillStrategy", _overfillStrategy, 3);
  ReadShuffleStart(reader, "_shuffleStartId", _shuffleStartId);
  ReadLevelEntries(reader, "Levels", Levels);
}

bool LevelsCollection::ReportIfEmpty() const {
  if (!Levels.empty()) return false;
  LogLevelListError(DebugName(), "the level list is empty, no level to spawn");
  return true;
}

void LevelsCollection::Init() {
  if (ReportIfEmpty()) return;
  _overfill.Init(_shuffleStartId, static_cast<int>(Levels.size()));
}

// The empty check must come first, since the id is taken modulo the list size. With 5 levels, Loop
// plays entry 2 for id 7, while PureRandom keeps list order for ids 0 to 4 and draws from id 5 on.
std::string LevelsCollection::Get(int id) {
  if (ReportIfEmpty()) return {};
  const int n = static_cast<int>(Levels.size());
  id = CheckedLevelNumber(id, DebugName());
  switch (_overfillStrategy) {
    case OverfillStrategy::Loop: return Levels[id % n];
    case OverfillStrategy::PureRandom: return id < n ? Levels[id] : GetRandom();
    case OverfillStrategy::Shuffled:
      if (!_overfill.IsReadyFor(n)) Init();
      return Levels[_overfill.Entry(id, n)];
  }
  // Reached only if the strategy holds none of the three values.
  return {};
}

std::string LevelsCollection::GetRandom() const {
  if (ReportIfEmpty()) return {};
  return Levels[engine::Engine::Instance().GetRandom().Range(0, static_cast<int>(Levels.size()))];
}

}  // namespace mh
