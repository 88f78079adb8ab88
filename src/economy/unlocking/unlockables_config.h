#pragma once
// "UnlockablesConfig": the price of every unlockable zone and how many slices it is paid in.
// Checked at load: unlockStepDurationInSeconds >= 0; every unlockableId >= 0 and listed once (it
// indexes the saved remaining costs); unlockCost >= 0; numberOfStepsToUnlock >= 0 (the slice is
// the cost divided by it, rounded up; 0 steps is one slice of the whole cost).
#include <vector>

#include "platform/content/asset.h"

namespace mh {

struct UnlockableParameters {
  int unlockableId = 0;
  int unlockCost = 0;  // money
  int numberOfStepsToUnlock = 1;  // 0: paid in one slice
};

class UnlockablesConfig : public engine::content::Asset {
 public:
  // Length of the fill and price animations, and the delay before a paid zone unlocks.
  float unlockStepDurationInSeconds = 0.f;
  std::vector<UnlockableParameters> unlockableParameters;

  // The first entry with this id, or null.
  [[nodiscard]] const UnlockableParameters* Find(int unlockableId) const;
  // The largest unlockableId, or -1 when none is configured.
  [[nodiscard]] int MaxUnlockableId() const;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
