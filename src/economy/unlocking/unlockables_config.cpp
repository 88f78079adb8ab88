/*
 * Loads the unlockables list from content, checking each entry for sign, id range and repetition,
 * and answers lookups by id from the resulting vector. Entries stay in content order and both
 * lookups scan the whole list, so ids may be sparse and unsorted. While the list is empty, Find
 * gives null and MaxUnlockableId gives -1.
 */
#include "economy/unlocking/unlockables_config.h"

#include <algorithm>
#include <set>

#include "platform/content/range_checks.h"

namespace mh {
namespace {
// Ids index the saved costs: a huge one would make an array of that length.
constexpr int kLargestUnlockableId = 1023;
}  // namespace

using engine::content::FieldReader;

const UnlockableParameters* UnlockablesConfig::Find(int unlockableId) const {
  for (const UnlockableParameters& unlockable : unlockableParameters)
    if (unlockable.unlockableId == unlockableId) return &unlockable;
  return nullptr;
}

int UnlockablesConfig::MaxUnlockableId() const {
  // Starts below every id the load check accepts, so id 0 still counts: ids 0, 5 and 2 give 5.
  int max = -1;
  for (const UnlockableParameters& unlockable : unlockableParameters) max = std::max(max, unlockable.unlockableId);
  return max;
}

void UnlockablesConfig::ReadFields(FieldReader& reader) {
  engine::content::checks::ReadNonNegative(reader, "unlockStepDurationInSeconds", unlockStepDurationInSeconds);
  // Cleared so that a repeated read replaces the entries instead of appending to them.
  unlockableParameters.clear();
  std::set<int> seen;
  reader.RecordList("unlockableParameters", [this, &seen](std::size_t, FieldReader& r) {
    UnlockableParameters unlockable;
    engine::content::checks::ReadNonNegative(r, "unlockableId", unlockable.unlockableId);
    if (unlockable.unlockableId > kLargestUnlockableId)
      r.Fail("unlockableId", "must be at most " + std::to_string(kLargestUnlockableId) +
                                 " (ids index the saved costs), got " + std::to_string(unlockable.unlockableId));
    engine::content::checks::ReadNonNegative(r, "unlockCost", unlockable.unlockCost);
    engine::content::checks::ReadNonNegative(r, "numberOfStepsToUnlock", unlockable.numberOfStepsToUnlock);
    // insert reports false in second when the id is already in the set.
    if (!seen.insert(unlockable.unlockableId).second)
      r.Fail("unlockableId", "unlockable " + std::to_string(unlockable.unlockableId) + " is listed twice");
    unlockableParameters.push_back(unlockable);
  });
}

}  // namespace mh
