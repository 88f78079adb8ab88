/*
 * Keeps a permutation of list positions and the last position asked for, and saves both the
 * position and its entry on each successful Get. Since the whole order is not stored, Load makes a
 * new shuffle and swaps the saved entry back into its slot.
 */
#include "screens/levels/random_id_shuffle.h"

#include <algorithm>
#include <utility>

#include "platform/log/log.h"
#include "platform/prefs/store.h"
#include "platform/scene/engine.h"
#include "screens/levels/level_list_rules.h"
#include "services/prefs/stored_int.h"

namespace mh {

// Starts from the order 0..count-1. The stored state is used only when both keys exist; one alone
// counts as none.
RandomIDShuffle::RandomIDShuffle(std::string saveKey, int count, FirstCycle first) : _saveKey(std::move(saveKey)) {
  _ids.resize(static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < _ids.size(); ++i) _ids[i] = static_cast<int>(i);
  const engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  if (prefs.HasKey(PositionKey()) && prefs.HasKey(ValueKey()))
    Load();
  else if (first == FirstCycle::Shuffled)
    Shuffle();
}

// Positions wrap into the list (also negative ones, which a corrupt save could hold).
int RandomIDShuffle::Slot(int id) const {
  // The remainder keeps the sign of id: with 5 entries, -1 gives -1 and becomes slot 4. The list
  // must not be empty, or this divides by zero.
  int slot = id % Count();
  return slot < 0 ? slot + Count() : slot;
}

void RandomIDShuffle::Shuffle() {
  if (_ids.empty()) return;
  const int count = Count();
  const int previousLast = _ids.back();
  engine::Random& random = engine::Engine::Instance().GetRandom();
  for (int i = 0; i < count; ++i) std::swap(_ids[i], _ids[random.Range(0, count)]);
  // If 3 ended the last cycle and the new order is 3 0 2 1, the ends trade places: 1 0 2 3. A
  // single entry just repeats.
  if (_ids.front() == previousLast) std::swap(_ids.front(), _ids.back());
}

int RandomIDShuffle::Get(int id) {
  if (_ids.empty()) {
    engine::log::Error(std::string(kLevelSpawnerLogPrefix) + "shuffle \"" + _saveKey + "\" has no entries");
    return -1;
  }
  if (id != _current && Slot(id) == 0) Shuffle();
  _current = id;
  Save();
  return _ids[Slot(_current)];
}

void RandomIDShuffle::Save() {
  if (_ids.empty()) return;
  engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  prefs.SetInt(PositionKey(), _current);
  prefs.SetInt(ValueKey(), _ids[Slot(_current)]);
  prefs.Commit();
}

void RandomIDShuffle::Load() {
  const engine::prefs::Store& prefs = engine::Engine::Instance().Prefs();
  const int position = StoredInt(prefs, PositionKey(), kLevelSpawnerLogPrefix).value_or(0);
  const int value = StoredInt(prefs, ValueKey(), kLevelSpawnerLogPrefix).value_or(0);
  _current = position;
  if (_ids.empty()) return;
  Shuffle();
  // A stored entry the list no longer has (it got shorter) is not restored.
  auto found = std::find(_ids.begin(), _ids.end(), value);
  // A swap keeps the list a permutation, where an overwrite would repeat one entry and lose
  // another.
  if (found != _ids.end()) std::swap(*found, _ids[Slot(position)]);
}

}  // namespace mh
